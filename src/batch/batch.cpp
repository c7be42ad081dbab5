// Headless runs: streaming outputs, and the matches played in order on one thread or spread
// over several.
#include "batch.h"

#include <QFileDevice>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

#include "cli/outputs.h"
#include "cli/session.h"
#include "platform/stop_signals.h"
#include "report/result_json.h"

namespace kestrava::app {

namespace {

// A batch notices a reader that has gone (| head) by its failed write, not by dying of
// SIGPIPE, so that it can stop quietly.
void IgnoreBrokenPipe() {
#ifdef Q_OS_UNIX
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

QString SeedText(const std::optional<std::uint64_t>& seed) {
    return seed ? QString::number(*seed) : QStringLiteral("-");
}

// ---- Outputs ---------------------------------------------------------------------------------
// Takes the matches in their order and prints each as it comes; the summary is built on the
// way, so nothing of a printed match is kept.
class BatchOutput {
public:
    enum class WriteOutcome { Ok, ReaderGone, Failed };

    BatchOutput(const CommandLine& line, QTextStream& out) : line_(line), out_(out) {
        // Wide enough for the title "seed" and the largest seed of the run.
        std::uint64_t largest = line.seed ? *line.seed + std::uint64_t(line.matches - 1) : 0;
        for (const Fixture& f : line.fixtures) largest = std::max(largest, f.seed);
        seedWidth_ = std::max(4, line.seed || !line.fixtures.empty() ? int(QString::number(largest).size()) : 0) + 2;
        withResult_ = ResultMayDifferFromGoals(line);
        // A fixture list's matches are a line each, with their clubs, however many there are.
        many_ = line.matches > 1 || !line.fixtures.empty();
        if (!line.fixtures.empty()) {
            int widest = 5;  // "clubs"
            for (const Fixture& f : line.fixtures)
                widest =
                    std::max(widest, int(QStringLiteral("%1 - %2").arg(f.host.team1Id).arg(f.host.team2Id).size()));
            clubsWidth_ = widest + 2;
        }
    }

    WriteOutcome Add(const PlayedMatch& match) {
        const long long index = summary_.Count();
        if (line_.jsonLines) {
            out_ << QString::fromStdString(FormatMatchJsonLine(match, line_.events)) << '\n';
        } else if (line_.json) {
            if (index == 0) out_ << QString::fromUtf8(FormatJsonOpening());
            out_ << QString::fromUtf8(FormatJsonMatch(index, match, line_.events));
        } else if (many_) {
            // The header takes the titles from the first match's statistics screen.
            if (index == 0) out_ << FormatMatchLineHeader(match, seedWidth_, withResult_, clubsWidth_);
            out_ << FormatMatchLine(int(index + 1), match, seedWidth_, withResult_, clubsWidth_);
        } else {
            single_ = match;  // one match: its statistics follow at the end
        }
        summary_.Add(match);
        return Flush();
    }

    WriteOutcome Finish() {
        if (line_.json)
            out_ << QString::fromUtf8(summary_.Count() == 0 ? FormatJsonOpening() + FormatJsonClosing(summary_)
                                                            : FormatJsonClosing(summary_));
        else if (line_.jsonLines)
            ;  // nothing but the matches
        else if (!many_)
            out_ << FormatMatchText(single_, line_.events);
        else
            out_ << '\n' << FormatSummaryText(summary_);
        return Flush();
    }

    // What went wrong with the last write that failed.
    QString Failure() const {
        const auto* file = qobject_cast<const QFileDevice*>(out_.device());
        return file ? file->errorString() : QStringLiteral("the output refused the data");
    }

private:
    WriteOutcome Flush() {
        out_.flush();
        if (out_.status() == QTextStream::Ok) return WriteOutcome::Ok;
        // A pipe whose reader has closed it (| head): the reader has all it wanted.
        const auto* file = qobject_cast<const QFileDevice*>(out_.device());
        if (file && file->errorString() == qt_error_string(EPIPE)) return WriteOutcome::ReaderGone;
        return WriteOutcome::Failed;
    }

    const CommandLine& line_;
    QTextStream& out_;
    int seedWidth_ = 0;
    bool withResult_ = false;
    bool many_ = false;
    int clubsWidth_ = 0;  // 0: no clubs column
    SummaryBuilder summary_;
    PlayedMatch single_;
};

// The exit of a run whose output could not take a match (or its end).
int WriteFailure(const BatchOutput& output, BatchOutput::WriteOutcome result, const QString& program,
                 QTextStream& err) {
    if (result == BatchOutput::WriteOutcome::ReaderGone) return kExitOk;
    PrintError(err, program, QStringLiteral("writing the results to standard output failed: ") + output.Failure());
    return kExitFailure;
}

std::optional<std::uint64_t> SeedOf(const CommandLine& line, long long index) {
    if (!line.seed) return std::nullopt;
    return *line.seed + std::uint64_t(index);
}

// A played match and how its session went.
struct PoolResult {
    PlayedMatch match;
    bool ok = false;
    QString error;
};

PoolResult Play(const CommandLine& line, SessionOptions options, long long index) {
    PoolResult r;
    if (line.fixtures.empty()) {
        r.match.seed = SeedOf(line, index);
    } else {
        // A fixture list's match: its own seed and host values.
        const Fixture& fixture = line.fixtures[std::size_t(index)];
        r.match.seed = fixture.seed;
        options.host = fixture.host;
        options.provider = fixture.provider;
        options.closeAt = fixture.closeAt;
        if (fixture.squads) options.squads = *fixture.squads;
    }
    options.seed = r.match.seed;
    r.ok = RunMatchSession(options, &r.match.report, &r.error);
    // Kept until printed only when printed: a lean line leaves them out.
    if (!line.events) r.match.report.events.clear();
    return r;
}

// Prints a played match the way every path does, so that the messages are the same. Returns
// the exit code when the run must end here.
std::optional<int> Print(const PoolResult& r, BatchOutput& output, const QString& program, QTextStream& err) {
    if (!r.ok) {
        PrintError(err, program, r.error);
        return kExitFailure;
    }
    if (!r.match.report.complete) {
        err << program << ": the match with seed " << SeedText(r.match.seed) << " did not reach its end.\n"
            << Qt::flush;
        return kExitFailure;
    }
    const BatchOutput::WriteOutcome written = output.Add(r.match);
    if (written != BatchOutput::WriteOutcome::Ok) return WriteFailure(output, written, program, err);
    return std::nullopt;
}

// ---- Many threads ----------------------------------------------------------------------------
// Each thread takes the next match to play, plays it on an engine object of its own and puts
// the result in the slot of its index; the calling thread prints the slots in seed order. A
// thread may run only so far ahead of the printing (a slow match holds the printing back
// while the others go on), so the results waiting are bounded and so is the memory.
class MatchPool {
public:
    MatchPool(const CommandLine& line, const SessionOptions& options, int jobs)
        : line_(line), options_(options), total_(line.matches), slots_(std::size_t(jobs) * 4) {
        options_.sound = false;  // many matches at once: live sound belongs to a single one
        threads_.reserve(std::size_t(jobs));
        for (int j = 0; j < jobs; ++j) threads_.emplace_back([this] { Work(); });
    }

    ~MatchPool() {
        {
            const std::lock_guard lock(mutex_);
            ending_ = true;
        }
        changed_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    // Prints every match in order until all are printed, the output fails or a stop signal
    // comes (the matches printed by then are the run). Returns the exit code when the run
    // must end without its closing.
    std::optional<int> PrintAll(BatchOutput& output, const QString& program, QTextStream& err) {
        for (long long next = 0; next < total_; ++next) {
            std::optional<PoolResult> result;
            {
                std::unique_lock lock(mutex_);
                auto& slot = slots_[std::size_t(next % static_cast<long long>(slots_.size()))];
                // A stop signal reaches whichever thread the system picks, and waits on none:
                // it is looked for every so often.
                while (!slot && !StopRequested()) changed_.wait_for(lock, std::chrono::milliseconds(50));
                if (StopRequested()) return std::nullopt;
                result = std::move(slot);
                slot.reset();
                printed_ = next + 1;
            }
            changed_.notify_all();  // a thread waiting for room goes on
            if (const auto code = Print(*result, output, program, err)) return code;
        }
        return std::nullopt;
    }

private:
    void Work() {
        for (;;) {
            long long index = 0;
            {
                std::unique_lock lock(mutex_);
                changed_.wait(lock, [&] {
                    return ending_ || taken_ >= total_ || taken_ < printed_ + static_cast<long long>(slots_.size());
                });
                if (ending_ || taken_ >= total_) return;
                index = taken_++;
            }
            PoolResult result = Play(line_, options_, index);
            {
                const std::lock_guard lock(mutex_);
                slots_[std::size_t(index % static_cast<long long>(slots_.size()))] = std::move(result);
            }
            changed_.notify_all();
        }
    }

    const CommandLine& line_;
    SessionOptions options_;
    const long long total_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::optional<PoolResult>> slots_;  // by index modulo their number
    long long taken_ = 0;                           // matches handed to a thread
    long long printed_ = 0;                         // matches taken off their slots by the printing
    bool ending_ = false;
    std::vector<std::thread> threads_;  // last: started once everything above exists
};

}  // namespace

int RunHeadless(const CommandLine& line, const SessionOptions& options, const QString& program, QTextStream& out,
                QTextStream& err) {
    IgnoreBrokenPipe();
    BatchOutput output(line, out);
    const int jobs = std::min(line.jobs > 0 ? line.jobs : std::max(1, QThread::idealThreadCount()), line.matches);
    if (jobs > 1) {
        MatchPool pool(line, options, jobs);
        if (const auto code = pool.PrintAll(output, program, err)) return *code;
    } else {
        for (long long k = 0; k < line.matches; ++k) {
            const PoolResult result = Play(line, options, k);
            // Stopped from outside, the match was closed as by the user: one match still shows
            // its result; of several, only the finished ones count.
            if (result.ok && StopRequested()) {
                if (line.matches == 1) output.Add(result.match);
                break;
            }
            if (const auto code = Print(result, output, program, err)) return *code;
        }
    }
    const BatchOutput::WriteOutcome written = output.Finish();
    return written == BatchOutput::WriteOutcome::Ok ? kExitOk : WriteFailure(output, written, program, err);
}

}  // namespace kestrava::app
