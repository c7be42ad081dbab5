// The built-in (silent, 0:0) host hooks and the ones a host installs.
#include "result_hooks.h"

#include <QtGlobal>
#include <atomic>
#include <mutex>
#include <utility>

#include "engine/closing_rule.h"

namespace kestrava {

namespace {
// Headless matches of a batch play on several threads at once and reach these from each,
// so they are read and written under a lock, and a host's provider is asked by one match
// at a time (it need not be written for threads).
std::mutex hooksMutex;
std::mutex askMutex;  // held while the provider answers, so that it may itself use the hooks
EffectHook effectHook;
ResultProvider resultProvider;
std::atomic<int> resultRequests = 0;
std::atomic<bool> refusalTold = false;

// Said once until ResetResultRequests: a provider that answers nonsense tends to do so every
// time it is asked, and a cup decision asks up to a hundred times.
void TellRefused(int team1Id, int team2Id, int goals1, int goals2) {
    if (refusalTold.exchange(true)) return;
    qWarning("clubs %d and %d: %s; the program counts it as 0:0, and so does any later such answer.", team1Id, team2Id,
             ProviderAnswerProblem(goals1, goals2).c_str());
}
}  // namespace

void SetEffectHook(EffectHook hook) {
    const std::lock_guard lock(hooksMutex);
    effectHook = std::move(hook);
}

void SetResultProvider(ResultProvider provider) {
    const std::lock_guard lock(hooksMutex);
    resultProvider = std::move(provider);
}

EffectHook CurrentEffectHook() {
    const std::lock_guard lock(hooksMutex);
    return effectHook;
}

void SimulateResult(int team1Id, int team2Id, int& goals1, int& goals2) {
    ++resultRequests;
    goals1 = 0;
    goals2 = 0;
    ResultProvider provider;
    {
        const std::lock_guard lock(hooksMutex);
        provider = resultProvider;
    }
    if (!provider) return;
    const std::lock_guard ask(askMutex);
    provider(team1Id, team2Id, goals1, goals2);
    if (ProviderGoalsTaken(goals1, goals2)) return;
    TellRefused(team1Id, team2Id, goals1, goals2);
    goals1 = 0;
    goals2 = 0;
}

int ResultRequests() { return resultRequests; }

void ResetResultRequests() {
    resultRequests = 0;
    refusalTold = false;
}

}  // namespace kestrava
