// The worker thread that plays a copy's futures.
#include "view/futures_worker.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "engine/flow.h"
#include "engine/match.h"

namespace kestrava::view {

FuturesWorker::~FuturesWorker() {
    CallOff();
    if (thread_.joinable()) thread_.join();
}

bool FuturesWorker::Start(const Match& m, std::uint64_t seed, int futures, int threads, int tactic) {
    if (thread_.joinable()) return false;
    // The copies are made here, on the caller's thread: the worker never sees the live match.
    Match now = FutureStart(m);
    const int team = UserTeam(m);
    std::optional<Match> moved;
    if (tactic >= tcStorm && tactic <= tcFortress) {
        moved = now;
        kestrava::ChangeTactic(*moved, team, tactic);
    }
    {
        std::lock_guard<std::mutex> hold(shared_.lock);
        shared_.done = false;
        shared_.figures.reset();
    }
    stop_.store(false);
    try {
        thread_ = std::thread([this, now = std::move(now), moved = std::move(moved), seed, futures, threads, team, tactic] {
            std::optional<FuturesFigures> figures;
            try {
                std::optional<FutureTally> played = PlayFutures(now, seed, futures, threads, stop_);
                if (played) {
                    FuturesFigures f;
                    f.now = std::move(*played);
                    if (moved) {
                        f.team = team;
                        f.tactic = tactic;
                        f.withTactic = PlayFutures(*moved, seed, futures, threads, stop_);
                    }
                    if (!moved || f.withTactic) figures = std::move(f);
                }
            } catch (...) {
                // No figures (failed or called off): the line keeps the last ones it had.
            }
            {
                std::lock_guard<std::mutex> hold(shared_.lock);
                shared_.figures = std::move(figures);
                shared_.done = true;
            }
            shared_.finished.notify_all();
        });
    } catch (const std::system_error&) {
        return false;  // no thread to be had (a page without threads): no figures
    }
    return true;
}

std::optional<FuturesFigures> FuturesWorker::Take() {
    if (!thread_.joinable()) return std::nullopt;
    {
        std::lock_guard<std::mutex> hold(shared_.lock);
        if (!shared_.done) return std::nullopt;
    }
    thread_.join();
    std::lock_guard<std::mutex> hold(shared_.lock);
    std::optional<FuturesFigures> figures = std::exchange(shared_.figures, std::nullopt);
    if (stop_.load()) return std::nullopt;  // called off, even after its last future
    return figures;
}

void FuturesWorker::Wait() {
    if (!thread_.joinable()) return;
    std::unique_lock<std::mutex> hold(shared_.lock);
    shared_.finished.wait(hold, [this] { return shared_.done; });
}

int WindowFutureThreads() {
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::max(1, cores - 1);
}

}  // namespace kestrava::view
