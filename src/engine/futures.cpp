// A match's futures played on copies of it, on threads; see futures.h.
#include "futures.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <system_error>
#include <thread>
#include <utility>

#include "closing_rule.h"
#include "flow.h"

namespace kestrava {

namespace {

// The future's own closing, as a headless run closes a match (engine/closing_rule.h).
constexpr int FutureClose = 1;
// An hour of the match's own time.
constexpr Millis FutureTimeBound = 3600000;

// Closes a future the way RunToEnd closes a match, with no result provider: the closing's
// decision is counted, not taken. Hears nothing else.
class FutureCloser : public FlowObserver {
public:
    void TickMoved(Match& m) override {
        if (!closing_ && CloseDue(m, 0)) {
            closing_ = true;
            m.Time.RunAt(m.Time.Now(), FutureClose);
        }
    }
    void DriverAction(Match& m, int id) override {
        if (id != FutureClose || m.Flow.closed) return;
        // The close button cannot be reached while a banner is up: wait, as the rule does.
        if (m.Flow.bannerUp) {
            m.Time.RunAt(m.Time.Now() + TickMs, FutureClose);
            return;
        }
        ClickClose(m, *this, {});
    }
    void Idle(Match& m) override { ClickClose(m, *this, {}); }
    void ScriptedClose(Match& m, bool stop) override {
        if (stop)
            StopMatch(m, *this, {});
        else
            ClickClose(m, *this, {});
    }

private:
    bool closing_ = false;
};

// From the walk-off on nobody plays: the score stands.
bool PlayOver(const Match& m) { return m.PlayPhase == ppWalkOff || m.MatchEvent == meEnded; }

// Whether closing the match now would ask the result provider (HandBack's rule): a cup tie not
// yet decided, or decided at 90 and levelled since; a league match before minute 90.
bool ClosingWouldAsk(const Match& m) {
    switch (m.CompetitionMode) {
    case cmCup:
    case cmCupExtra: return true;
    case cmCupDecided: return DisplayedGoals(m, 1) == DisplayedGoals(m, 2);
    default: return m.MatchMinute < 90;
    }
}

void MergeScores(std::vector<ScoreCount>& into, const ScoreCount& s) {
    for (ScoreCount& c : into)
        if (c.goals1 == s.goals1 && c.goals2 == s.goals2) {
            c.futures += s.futures;
            return;
        }
    into.push_back(s);
}

void Merge(FutureTally& into, const FutureTally& part) {
    into.futures += part.futures;
    into.wins1 += part.wins1;
    into.draws += part.draws;
    into.wins2 += part.wins2;
    into.through1 += part.through1;
    into.through2 += part.through2;
    into.extraTime += part.extraTime;
    into.decidedOnClosing += part.decidedOnClosing;
    into.goals1 += part.goals1;
    into.goals2 += part.goals2;
    for (const ScoreCount& s : part.scores) MergeScores(into.scores, s);
}

}  // namespace

std::uint64_t FutureMix(std::uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

std::uint64_t FutureSeed(std::uint64_t matchSeed, Millis time, std::uint64_t copy) {
    return FutureMix(FutureMix(FutureMix(matchSeed) ^ static_cast<std::uint64_t>(time)) ^ copy) >> 1;
}

Match FutureStart(const Match& m) {
    Match f = m;
    // Nothing of a future reads its history (the end of the walk-off, which looks at the
    // last event, comes after the future has ended), and copying it for every future costs.
    f.Events.clear();
    f.Shot = FollowedShot{};
    f.Actions.done.clear();
    f.Actions.script.clear();
    f.Actions.next = 0;
    return f;
}

FutureOutcome PlayToEnd(Match& f) {
    FutureCloser closer;
    // A match comes to its end within a few minutes of its own time (a cup tie at 120 minutes
    // of about a second each, with its banners); the bound only keeps a flow that never ends
    // from holding the thread.
    const Millis bound = f.Time.Now() + FutureTimeBound;
    while (FlowRunning(f) && !PlayOver(f) && f.Time.Now() <= bound) {
        if (f.Time.Empty()) {
            closer.Idle(f);
            if (f.Time.Empty()) break;
            continue;
        }
        RunNext(f, closer);
    }
    FutureOutcome o;
    o.goals1 = DisplayedGoals(f, 1);
    o.goals2 = DisplayedGoals(f, 2);
    o.extraTime = f.CompetitionMode != cmLeague && f.MatchMinute > 90;
    o.decidedOnClosing = f.Flow.closed ? f.Flow.providerRequests > 0 : ClosingWouldAsk(f);
    if (f.CompetitionMode != cmLeague && !o.decidedOnClosing) o.through = o.goals1 > o.goals2 ? 1 : 2;
    return o;
}

FutureOutcome PlayFuture(const Match& start, std::uint64_t matchSeed, std::uint64_t copy) {
    Match f = start;
    SetRandomSeed(f.Rng, FutureSeed(matchSeed, start.Time.Now(), copy));
    return PlayToEnd(f);
}

int FutureThreads(int requested, int futures) {
    int threads = requested;
    if (threads <= 0) threads = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(std::min(threads, futures), 1, MaxFutureThreads);
}

void CountFuture(FutureTally& t, const FutureOutcome& o) {
    ++t.futures;
    if (o.goals1 > o.goals2)
        ++t.wins1;
    else if (o.goals2 > o.goals1)
        ++t.wins2;
    else
        ++t.draws;
    if (o.extraTime) ++t.extraTime;
    if (o.decidedOnClosing) ++t.decidedOnClosing;
    if (o.through == 1) ++t.through1;
    if (o.through == 2) ++t.through2;
    t.goals1 += o.goals1;
    t.goals2 += o.goals2;
    MergeScores(t.scores, {o.goals1, o.goals2, 1});
}

void FinishTally(FutureTally& t) {
    std::sort(t.scores.begin(), t.scores.end(), [](const ScoreCount& a, const ScoreCount& b) {
        if (a.futures != b.futures) return a.futures > b.futures;
        if (a.goals1 + a.goals2 != b.goals1 + b.goals2) return a.goals1 + a.goals2 < b.goals1 + b.goals2;
        return a.goals1 > b.goals1;
    });
}

namespace {

std::optional<FutureTally> Play(const Match& m, std::uint64_t matchSeed, int futures, int threads,
                                const std::atomic<bool>* stop) {
    FutureTally total;
    total.time = m.Time.Now();
    total.minute = m.Flow.shownMinute;
    total.goalsNow1 = DisplayedGoals(m, 1);
    total.goalsNow2 = DisplayedGoals(m, 2);
    total.cup = m.CompetitionMode != cmLeague;
    futures = std::clamp(futures, 0, MaxFutures);
    if (futures == 0) return total;

    const Match start = FutureStart(m);
    const int workers = FutureThreads(threads, futures);
    std::vector<FutureTally> parts(static_cast<std::size_t>(workers));
    std::vector<std::exception_ptr> failures(static_cast<std::size_t>(workers));
    std::atomic<int> next{0};
    // Each worker takes the next future's number until none is left; what a future comes to
    // depends on its number alone, and counts add up the same in any order.
    const auto work = [&](std::size_t w) {
        try {
            for (int k = next.fetch_add(1); k < futures; k = next.fetch_add(1)) {
                if (stop && stop->load(std::memory_order_relaxed)) break;
                CountFuture(parts[w], PlayFuture(start, matchSeed, static_cast<std::uint64_t>(k)));
            }
        } catch (...) {
            failures[w] = std::current_exception();
            next.store(futures);  // the others stop too: the count is lost anyway
        }
    };
    std::vector<std::thread> pool;
    pool.reserve(static_cast<std::size_t>(workers - 1));
    for (std::size_t w = 1; w < parts.size(); ++w) {
        try {
            pool.emplace_back(work, w);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: the ones running and this one share the rest
        }
    }
    work(0);
    for (std::thread& t : pool) t.join();
    for (const std::exception_ptr& e : failures)
        if (e) std::rethrow_exception(e);
    if (stop && stop->load()) return std::nullopt;
    for (const FutureTally& part : parts) Merge(total, part);
    FinishTally(total);
    return total;
}

}  // namespace

FutureTally PlayFutures(const Match& m, std::uint64_t matchSeed, int futures, int threads) {
    return *Play(m, matchSeed, futures, threads, nullptr);
}

std::optional<FutureTally> PlayFutures(const Match& m, std::uint64_t matchSeed, int futures, int threads,
                                       const std::atomic<bool>& stop) {
    return Play(m, matchSeed, futures, threads, &stop);
}

}  // namespace kestrava
