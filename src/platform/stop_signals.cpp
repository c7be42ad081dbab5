// The stop signals: a handler that only records the signal (and, where the system has pipes,
// wakes the event loop through one), and the way out once the program has closed its match.
#include "stop_signals.h"

#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>

#include <QCoreApplication>
#include <QTimer>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>
#include <QSocketNotifier>
#endif

namespace kestrava::app {

namespace {

// Set by the handler and read by every thread that plays a headless match: an atomic, which
// being lock-free may be written in a signal handler.
std::atomic<int> gSignal = 0;
static_assert(std::atomic<int>::is_always_lock_free);
std::function<void()> gOnStop;

#ifdef Q_OS_UNIX
int gWakePipe[2] = {-1, -1};  // the handler writes a byte; the event loop reads it
#endif

extern "C" void OnStopSignal(int signal) {
    if (gSignal != 0) {
        // The user insists: end now, the way the signal ends a program by default.
        std::signal(signal, SIG_DFL);
        std::raise(signal);
        return;
    }
    gSignal = signal;
#ifdef Q_OS_UNIX
    if (gWakePipe[1] >= 0) {
        const char byte = 1;
        [[maybe_unused]] const auto written = ::write(gWakePipe[1], &byte, 1);
    }
#endif
}

void RunOnStop() {
    if (gOnStop) gOnStop();
}

}  // namespace

void InstallStopSignals(std::function<void()> onStop) {
    gOnStop = std::move(onStop);
#ifdef Q_OS_UNIX
    // A pipe lets the event loop sleep until a signal comes, rather than look every so often.
    // Without an application there is no event loop to wake (a headless run looks for the
    // signal itself).
    if (QCoreApplication::instance() && gWakePipe[0] < 0 && ::pipe(gWakePipe) == 0) {
        for (int fd : gWakePipe) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
            ::fcntl(fd, F_SETFD, FD_CLOEXEC);
        }
        auto* notifier = new QSocketNotifier(gWakePipe[0], QSocketNotifier::Read, QCoreApplication::instance());
        QObject::connect(notifier, &QSocketNotifier::activated, [] {
            char buffer[16];
            while (::read(gWakePipe[0], buffer, sizeof buffer) > 0) {
            }
            RunOnStop();
        });
    }
#else
    // No pipes to wake the loop: look ten times a second.
    if (QCoreApplication::instance()) {
        auto* poll = new QTimer(QCoreApplication::instance());
        QObject::connect(poll, &QTimer::timeout, [] {
            if (gSignal != 0) RunOnStop();
        });
        poll->start(100);
    }
#endif
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
#ifdef Q_OS_UNIX
    // A hang-up (the terminal or the ssh session that ran the program has gone) is a stop as
    // the others are: the batch under a dropped `parallel --sshlogin` ends with its closing.
    std::signal(SIGHUP, OnStopSignal);
    // A reader of an output that has gone (| head) is noticed by the failed write, not by
    // dying: standard output then ends quietly, and a watched match plays on.
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

int StopSignal() { return gSignal; }

void RequestStop(int signal) { OnStopSignal(signal); }

void ClearStopRequest() { gSignal = 0; }

void ExitForStopSignal() {
    const int signal = gSignal;
    std::fflush(nullptr);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);  // where raising does not end the process
}

}  // namespace kestrava::app
