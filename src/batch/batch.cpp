// Headless runs: streaming outputs, the in-process loop, the worker pool and its protocol.
#include "batch.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QEventLoop>
#include <QFile>
#include <QFileDevice>
#include <QIODevice>
#include <QProcess>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <deque>
#include <map>
#include <memory>

#ifdef Q_OS_UNIX
#include <csignal>
#endif

#include "cli/result_json.h"
#include "platform/stop_signals.h"

namespace kestrava::app {

namespace {

// ---- The few POSIX signal settings a batch needs ---------------------------------------------
// A batch notices a reader that has gone (| head) by its failed write, not by dying of
// SIGPIPE, so it can end its workers and stop quietly. A worker ignores the terminal's
// interrupt, which reaches the whole process group: the run that started it decides, and
// closes the worker's input or ends it.
void IgnoreBrokenPipe() {
#ifdef Q_OS_UNIX
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

void IgnoreInterrupt() {
#ifdef Q_OS_UNIX
    std::signal(SIGINT, SIG_IGN);
#endif
}

// A headless match runs no event loop, so what the window system queued for its screens
// (exposures and hides of every window and banner shown) and the objects Qt deletes later
// stay queued. Handled after every match of a batch, so that its memory does not grow with
// the number of matches; by then the match's screens are gone.
void ReleaseLeftovers() {
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QString& WorkerProgramPath() {
    static QString path;
    return path;
}

QString SeedText(const std::optional<std::uint64_t>& seed) {
    return seed ? QString::number(*seed) : QStringLiteral("-");
}

// ---- Outputs ---------------------------------------------------------------------------------
// Takes the matches in their order and prints each as it comes; the summary is built on the
// way, so nothing of a printed match is kept.
class TOutput {
public:
    enum class TWrite { Ok, ReaderGone, Failed };

    TOutput(const TCommandLine& line, QTextStream& out) : line_(line), out_(out) {
        // Wide enough for the title "seed" and the last seed of the run.
        seedWidth_ =
            std::max(4, line.seed ? int(QString::number(*line.seed + std::uint64_t(line.matches - 1)).size()) : 0) + 2;
        withResult_ = ResultMayDifferFromGoals(line);
    }

    TWrite Add(const TPlayedMatch& match) {
        const long long index = summary_.Count();
        if (line_.jsonLines) {
            out_ << QString::fromUtf8(FormatMatchJsonLine(match)) << '\n';
        } else if (line_.json) {
            if (index == 0) out_ << QString::fromUtf8(FormatJsonOpening());
            out_ << QString::fromUtf8(FormatJsonMatch(index, match));
        } else if (line_.matches > 1) {
            // The header takes the titles from the first match's statistics screen.
            if (index == 0) out_ << FormatMatchLineHeader(match, seedWidth_, withResult_);
            out_ << FormatMatchLine(int(index + 1), match, seedWidth_, withResult_);
        } else {
            single_ = match;  // one match: its statistics follow at the end
        }
        summary_.Add(match);
        return Flush();
    }

    TWrite Finish() {
        if (line_.json)
            out_ << QString::fromUtf8(summary_.Count() == 0 ? FormatJsonOpening() + FormatJsonClosing(summary_)
                                                            : FormatJsonClosing(summary_));
        else if (line_.jsonLines)
            ;  // nothing but the matches
        else if (line_.matches == 1)
            out_ << FormatMatchText(single_);
        else
            out_ << '\n' << FormatSummaryText(summary_);
        return Flush();
    }

    // What went wrong with the last write that failed.
    QString Failure() const {
        const auto* file = qobject_cast<const QFileDevice*>(out_.device());
        return file ? file->errorString() : QStringLiteral("the output refused the data");
    }

    long long Printed() const { return summary_.Count(); }

private:
    TWrite Flush() {
        out_.flush();
        if (out_.status() == QTextStream::Ok) return TWrite::Ok;
        // A pipe whose reader has closed it (| head): the reader has all it wanted.
        const auto* file = qobject_cast<const QFileDevice*>(out_.device());
        if (file && file->errorString() == qt_error_string(EPIPE)) return TWrite::ReaderGone;
        return TWrite::Failed;
    }

    const TCommandLine& line_;
    QTextStream& out_;
    int seedWidth_ = 0;
    bool withResult_ = false;
    TSummaryBuilder summary_;
    TPlayedMatch single_;
};

// The exit of a run whose output could not take a match (or its end).
int WriteFailure(const TOutput& output, TOutput::TWrite result, const QString& program, QTextStream& err) {
    if (result == TOutput::TWrite::ReaderGone) return kExitOk;
    PrintError(err, program, QStringLiteral("writing the results to standard output failed: ") + output.Failure());
    return kExitFailure;
}

// Checks a played match the way every path does, so that the messages are the same.
bool CheckPlayed(const TPlayedMatch& match, bool ok, const QString& error, const QString& program, QTextStream& err) {
    if (!ok) {
        PrintError(err, program, error);
        return false;
    }
    if (!match.report.complete) {
        err << program << ": the match with seed " << SeedText(match.seed) << " did not reach its end.\n" << Qt::flush;
        return false;
    }
    return true;
}

std::optional<std::uint64_t> SeedOf(const TCommandLine& line, long long index) {
    if (!line.seed) return std::nullopt;
    return *line.seed + std::uint64_t(index);
}

// ---- Worker protocol ---------------------------------------------------------------------------
// Text lines both ways, so that a platform's text-mode pipes cannot damage them:
//   run to worker:  "<index> <seed or ->"
//   worker to run:  "<index> ok <base64 of the encoded match>" or "<index> error <base64 of the message>"
constexpr quint32 kMatchFormat = 0x4B4D0003;  // "KM", version 3

QByteArray RequestLine(long long index, const std::optional<std::uint64_t>& seed) {
    return QByteArray::number(index) + ' ' + (seed ? QByteArray::number(quint64(*seed)) : QByteArray("-")) + '\n';
}

// ---- The worker pool ---------------------------------------------------------------------------
class TWorkerPool {
public:
    TWorkerPool(const TCommandLine& line, const QStringList& arguments, int workers, TOutput& output,
                const QString& program, QTextStream& err)
        : line_(line), arguments_(arguments), output_(output), program_(program), err_(err), total_(line.matches) {
        // How far results may run ahead of the printing: a slow match holds back the printing
        // while the other workers go on, and their results wait here, a bounded number.
        window_ = (long long)workers * kInFlight * 4;
        workers_.resize(size_t(workers));
    }

    int Run() {
        const QString path =
            WorkerProgramPath().isEmpty() ? QCoreApplication::applicationFilePath() : WorkerProgramPath();
        for (auto& w : workers_) {
            w = std::make_unique<TWorker>();
            TWorker* worker = w.get();
            worker->process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            QObject::connect(&worker->process, &QProcess::readyReadStandardOutput, [this, worker] { Read(*worker); });
            QObject::connect(&worker->process, &QProcess::finished,
                             [this, worker](int code, QProcess::ExitStatus status) { Ended(*worker, code, status); });
            worker->process.start(path, arguments_ + QStringList{QString::fromLatin1(kWorkerOption)});
            if (!worker->process.waitForStarted(-1)) {
                err_ << program_ << ": cannot start a worker process (" << path
                     << "): " << worker->process.errorString() << '\n'
                     << Qt::flush;
                Stop(kExitFailure);
                break;
            }
        }
        // A stop signal cuts the run short after the matches printed so far.
        QTimer stopWatch;
        QObject::connect(&stopWatch, &QTimer::timeout, [this] {
            if (StopRequested()) Stop(kExitOk);
        });
        stopWatch.start(50);
        if (exitCode_ < 0) Feed();
        if (exitCode_ < 0) loop_.exec();
        const bool clean = exitCode_ == kExitOk && nextPrint_ == total_;
        for (auto& w : workers_) {
            if (!w) continue;
            w->closing = true;
            if (w->process.state() == QProcess::NotRunning) continue;
            // A finished run lets its workers see the end of their input and leave; any other
            // end (a failure, the reader gone, the loop ended from outside) ends them now.
            if (clean) {
                w->process.closeWriteChannel();
                if (w->process.waitForFinished(10000)) continue;
            }
            w->process.kill();
            w->process.waitForFinished(-1);
        }
        // The event loop ended from outside (the program is being stopped): the run is cut short.
        return exitCode_ < 0 ? kExitFailure : exitCode_;
    }

private:
    static constexpr int kInFlight = 2;  // matches a worker holds, so it never waits for the next

    struct TWorker {
        QProcess process;
        QByteArray buffer;
        std::deque<long long> inFlight;
        bool closing = false;
    };
    struct TResult {
        bool ok = true;
        QString error;
        TPlayedMatch match;
    };

    void Stop(int code) {
        if (exitCode_ >= 0) return;
        exitCode_ = code;
        loop_.quit();
    }

    void Feed() {
        for (auto& w : workers_) {
            while (exitCode_ < 0 && w->inFlight.size() < size_t(kInFlight) && nextSend_ < total_ &&
                   nextSend_ < nextPrint_ + window_) {
                w->inFlight.push_back(nextSend_);
                w->process.write(RequestLine(nextSend_, SeedOf(line_, nextSend_)));
                ++nextSend_;
            }
        }
    }

    void Read(TWorker& w) {
        if (exitCode_ >= 0) return;
        w.buffer += w.process.readAllStandardOutput();
        qsizetype end;
        while ((end = w.buffer.indexOf('\n')) >= 0) {
            const QByteArray text = w.buffer.left(end).trimmed();
            w.buffer.remove(0, end + 1);
            const QList<QByteArray> parts = text.split(' ');
            bool indexOk = false;
            const long long index = parts.value(0).toLongLong(&indexOk);
            TResult result;
            const bool known = parts.size() == 3 && indexOk && !w.inFlight.empty() && w.inFlight.front() == index;
            const QByteArray payload = QByteArray::fromBase64(parts.value(2));
            if (known && parts[1] == "ok" && DecodePlayedMatch(payload, &result.match) &&
                result.match.seed == SeedOf(line_, index)) {
            } else if (known && parts[1] == "error") {
                result.ok = false;
                result.error = QString::fromUtf8(payload);
            } else {
                err_ << program_ << ": a worker process sent a damaged answer; the match with seed "
                     << SeedText(SeedOf(line_, w.inFlight.empty() ? nextPrint_ : w.inFlight.front())) << " was lost.\n"
                     << Qt::flush;
                Stop(kExitFailure);
                return;
            }
            w.inFlight.pop_front();
            ready_.emplace(index, std::move(result));
        }
        Print();
        Feed();
    }

    void Print() {
        for (auto it = ready_.find(nextPrint_); exitCode_ < 0 && it != ready_.end(); it = ready_.find(nextPrint_)) {
            const TResult result = std::move(it->second);
            ready_.erase(it);
            if (!CheckPlayed(result.match, result.ok, result.error, program_, err_)) return Stop(kExitFailure);
            const TOutput::TWrite written = output_.Add(result.match);
            if (written != TOutput::TWrite::Ok) return Stop(WriteFailure(output_, written, program_, err_));
            ++nextPrint_;
        }
        if (nextPrint_ == total_) Stop(kExitOk);
    }

    void Ended(TWorker& w, int code, QProcess::ExitStatus status) {
        if (w.closing || exitCode_ >= 0) return;
        // The same stop (a host's SIGTERM to the whole group) may reach a worker first.
        if (StopRequested()) return Stop(kExitOk);
        Read(w);  // what it wrote before it ended
        if (exitCode_ >= 0) return;
        QStringList lost;
        for (const long long index : w.inFlight) {
            const auto seed = SeedOf(line_, index);
            lost << (seed ? QString::number(*seed) : QStringLiteral("#%1 (clock-seeded)").arg(index + 1));
        }
        const QString how = status == QProcess::CrashExit ? QStringLiteral("crashed or was killed")
                                                          : QStringLiteral("ended with exit code %1").arg(code);
        err_ << program_ << ": a worker process " << how;
        if (lost.isEmpty())
            err_ << " between matches";
        else
            err_ << "; lost the " << (lost.size() == 1 ? "match" : "matches") << " with seed"
                 << (lost.size() == 1 ? " " : "s ") << lost.join(QStringLiteral(", "));
        err_ << ". Stopped after " << nextPrint_ << " of " << total_ << " matches.\n" << Qt::flush;
        Stop(kExitFailure);
    }

    const TCommandLine& line_;
    const QStringList arguments_;
    TOutput& output_;
    const QString program_;
    QTextStream& err_;
    const long long total_;
    long long window_ = 0;
    long long nextSend_ = 0, nextPrint_ = 0;
    std::vector<std::unique_ptr<TWorker>> workers_;
    std::map<long long, TResult> ready_;
    QEventLoop loop_;
    int exitCode_ = -1;
};

}  // namespace

void SetWorkerProgram(const QString& path) { WorkerProgramPath() = path; }

QByteArray EncodePlayedMatch(const TPlayedMatch& match) {
    QByteArray data;
    QDataStream s(&data, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    const TMatchReport& r = match.report;
    s << kMatchFormat << bool(match.seed) << quint64(match.seed.value_or(0));
    s << r.ended << qint32(r.finalGoals1) << qint32(r.finalGoals2) << r.time;
    s << r.header.title << r.header.team1 << r.header.team2;
    s << quint32(r.figures.size());
    for (const TFigure& f : r.figures) s << f.title << f.team1 << f.team2;
    s << quint32(r.numbers.size());
    for (const auto& [title, values] : r.numbers) s << title << values.first << values.second;
    s << qint64(r.ticks);
    s << r.competitionHeader << qint32(r.competition) << qint32(r.roundCode) << qint32(r.team1Id) << qint32(r.team2Id)
      << qint32(r.userClubId) << qint32(r.userTeam) << r.watched << qint32(r.provider) << qint32(r.decidedGoals1)
      << qint32(r.decidedGoals2) << qint32(r.competitionMode) << qint32(r.endedBy) << qint32(r.providerRequests)
      << qint32(r.minute) << qint32(r.tactic1) << qint32(r.tactic2) << r.complete;
    s << quint32(r.events.size());
    for (const MatchEventRecord& e : r.events)
        s << qint32(e.kind) << qint64(e.tick) << qint32(e.minute) << qint64(e.time) << qint32(e.team)
          << qint32(e.player) << qint32(e.number) << qint32(e.off) << qint32(e.on) << e.penalty << qint32(e.goals1)
          << qint32(e.goals2);
    return data;
}

bool DecodePlayedMatch(const QByteArray& data, TPlayedMatch* match) {
    QDataStream s(data);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 format = 0;
    s >> format;
    if (format != kMatchFormat) return false;
    TPlayedMatch m;
    TMatchReport& r = m.report;
    bool hasSeed = false;
    quint64 seed = 0;
    qint32 goals1 = 0, goals2 = 0;
    s >> hasSeed >> seed >> r.ended >> goals1 >> goals2 >> r.time;
    if (hasSeed) m.seed = seed;
    r.finalGoals1 = goals1;
    r.finalGoals2 = goals2;
    s >> r.header.title >> r.header.team1 >> r.header.team2;
    quint32 count = 0;
    s >> count;
    for (quint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
        TFigure f;
        s >> f.title >> f.team1 >> f.team2;
        r.figures.push_back(f);
    }
    s >> count;
    for (quint32 i = 0; i < count && s.status() == QDataStream::Ok; ++i) {
        QString title;
        double a = 0, b = 0;
        s >> title >> a >> b;
        r.numbers.push_back({title, {a, b}});
    }
    qint64 ticks = 0;
    s >> ticks;
    r.ticks = long(ticks);
    qint32 v[16] = {};
    s >> r.competitionHeader >> v[0] >> v[1] >> v[2] >> v[3] >> v[4] >> v[5] >> r.watched >> v[6] >> v[7] >> v[8] >>
        v[9] >> v[10] >> v[11] >> v[12] >> v[13] >> v[14] >> r.complete;
    r.competition = v[0];
    r.roundCode = v[1];
    r.team1Id = v[2];
    r.team2Id = v[3];
    r.userClubId = v[4];
    r.userTeam = v[5];
    r.provider = TProviderKind(v[6]);
    r.decidedGoals1 = v[7];
    r.decidedGoals2 = v[8];
    r.competitionMode = v[9];
    r.endedBy = TMatchEnd(v[10]);
    r.providerRequests = v[11];
    r.minute = v[12];
    r.tactic1 = v[13];
    r.tactic2 = v[14];
    quint32 events = 0;
    s >> events;
    for (quint32 i = 0; i < events && s.status() == QDataStream::Ok; ++i) {
        MatchEventRecord e;
        qint32 kind = 0;
        qint64 tick = 0, time = 0;
        s >> kind >> tick >> e.minute >> time >> e.team >> e.player >> e.number >> e.off >> e.on >> e.penalty >>
            e.goals1 >> e.goals2;
        e.kind = MatchEventKind(kind);
        e.tick = tick;
        e.time = time;
        r.events.push_back(e);
    }
    if (s.status() != QDataStream::Ok || !s.atEnd()) return false;
    *match = std::move(m);
    return true;
}

int RunHeadless(const TCommandLine& line, const TSessionOptions& shared, const QStringList& arguments,
                const QString& program, QTextStream& out, QTextStream& err) {
    IgnoreBrokenPipe();
    TOutput output(line, out);
    const int jobs = std::min(line.jobs > 0 ? line.jobs : std::max(1, QThread::idealThreadCount()), line.matches);
    if (jobs > 1) {
        TWorkerPool pool(line, arguments, jobs, output, program, err);
        const int code = pool.Run();
        if (code != kExitOk || (output.Printed() < line.matches && !StopRequested())) return code;
    } else {
        TSessionOptions options = shared;
        QString error;
        for (long long k = 0; k < line.matches; ++k) {
            TPlayedMatch match;
            match.seed = SeedOf(line, k);
            options.seed = match.seed;
            const bool ok = RunMatchSession(options, &match.report, &error);
            ReleaseLeftovers();
            // Stopped from outside, the match was closed as by the user: one match still shows
            // its result; of several, only the finished ones count.
            if (ok && StopRequested()) {
                if (line.matches == 1) output.Add(match);
                break;
            }
            if (!CheckPlayed(match, ok, error, program, err)) return kExitFailure;
            const TOutput::TWrite written = output.Add(match);
            if (written != TOutput::TWrite::Ok) return WriteFailure(output, written, program, err);
        }
    }
    const TOutput::TWrite written = output.Finish();
    return written == TOutput::TWrite::Ok ? kExitOk : WriteFailure(output, written, program, err);
}

int RunBatchWorker(TSessionOptions options, QTextStream& out) {
    IgnoreInterrupt();
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly)) return kExitFailure;
    options.headless = true;
    for (;;) {
        const QByteArray request = in.readLine().trimmed();
        if (request.isEmpty()) return kExitOk;  // the run has closed our input: all done
        const QList<QByteArray> parts = request.split(' ');
        bool indexOk = false, seedOk = parts.value(1) == "-";
        const long long index = parts.value(0).toLongLong(&indexOk);
        TPlayedMatch match;
        if (!seedOk) match.seed = parts.value(1).toULongLong(&seedOk);
        if (parts.size() != 2 || !indexOk || !seedOk) return kExitFailure;
        options.seed = match.seed;
        QString error;
        const bool ok = RunMatchSession(options, &match.report, &error);
        ReleaseLeftovers();
        if (StopRequested()) return kExitOk;  // the match was cut short: the run is being stopped
        out << index << (ok ? " ok " : " error ")
            << QString::fromLatin1((ok ? EncodePlayedMatch(match) : error.toUtf8()).toBase64()) << '\n'
            << Qt::flush;
        if (out.status() != QTextStream::Ok) return kExitFailure;
    }
}

}  // namespace kestrava::app
