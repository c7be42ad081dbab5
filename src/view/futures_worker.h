// Working a match's chances out away from the face's thread: a worker thread plays the
// futures of a copy of the match (engine/futures.h) and hands the figures over when they are
// done, so a window never waits for them and the live match is never touched (the copy is
// made on the face's thread, before the worker starts, and the worker reads nothing else).
//
// One job at a time: a face asks for the next figures once it has taken the last ones. A job
// can be called off (the line switched off, the window closed): it stops between futures and
// its figures are never handed over.
//
// Standard library only (<thread>, <atomic>).
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/futures.h"
#include "engine/match.h"

namespace kestrava::view {

// What a job comes to: the futures from the moment of the copy and, for a what-if, the same
// count for the copy on which the user's team plays `tactic` from the next tick on.
struct FuturesFigures {
    FutureTally now;
    int team = 0;     // the user's team, whose tactic the what-if changes
    int tactic = -1;  // -1: no what-if
    std::optional<FutureTally> withTactic;
};

class FuturesWorker {
public:
    FuturesWorker() = default;
    FuturesWorker(const FuturesWorker&) = delete;
    FuturesWorker& operator=(const FuturesWorker&) = delete;
    // Calls off a job still running and waits for it: its threads only read what the job
    // owns, but the program must not end under them. A called-off job stops before its next
    // future, so this waits for one future at most on each thread.
    ~FuturesWorker();

    // Starts working out `futures` futures of `m` (copied now) on `threads` threads, with a
    // what-if of `tactic` for the user's team when it is 0..3. False, and nothing started, while
    // a job runs or its figures wait to be taken, or when no thread can be had.
    bool Start(const Match& m, std::uint64_t seed, int futures, int threads, int tactic = -1);
    // Whether a job was started and its figures are not taken yet.
    bool Busy() const { return thread_.joinable(); }
    // The figures of the job once it is done (nullopt while it runs, with none started, or
    // when playing the futures failed); taking them lets the next job start.
    std::optional<FuturesFigures> Take();
    // Blocks until the job running is done (for the tests).
    void Wait();
    // Calls the job running off (its figures are dropped: Take gives nullopt) without waiting;
    // it stays Busy until taken, and the next Start runs a job of its own.
    void CallOff() { stop_.store(true); }

private:
    struct Shared {
        std::mutex lock;
        std::condition_variable finished;
        bool done = false;
        std::optional<FuturesFigures> figures;
    };
    Shared shared_;
    std::atomic<bool> stop_{false};  // the job running is called off
    std::thread thread_;
};

// The threads a window's chances are worked out on: every core but one, which is left to the
// face's own thread (at least one).
int WindowFutureThreads();

}  // namespace kestrava::view
