// A match session: seeds, clock mode, the tick log, the recorder, and reading the final
// figures back from the statistics screen.
#include "session.h"

#include <QFile>
#include <QFont>
#include <QPainter>
#include <QTextStream>
#include <charconv>
#include <memory>
#include <string>

#include "Unit1/startup.h"
#include "Var_3D/match_state.h"
#include "Var_3D/random.h"
#include "app/gif_writer.h"
#include "uResults/banner.h"
#include "uStatistics/stat_screen.h"
#include "uVisual2/match_screen.h"
#include "uVisual2/pictures.h"
#include "uVisual2/watching.h"
#include "ui/colours.h"
#include "ui/controls.h"
#include "ui/timeline.h"

namespace kestrava::app {

namespace {

// ---- Tick log -----------------------------------------------------------------------------
class TTraceWriter {
public:
    bool Open(const QString& path, QString* error) {
        file_.setFileName(path);
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
            if (error) *error = QStringLiteral("cannot write %1: %2").arg(path, file_.errorString());
            return false;
        }
        QString header = QStringLiteral("tick,MatchEvent,PlayPhase,BallHolder,MatchMinute");
        for (int i = 1; i <= EntityCount; ++i)
            header += QStringLiteral(",X%1,Y%1,VX%1,VY%1,HasBall%1").arg(i);
        file_.write(header.toUtf8() + '\n');
        return true;
    }
    // Taken after the tick's movement and before its dispatch.
    void Write(long tick) {
        std::string line;
        Append(line, tick);
        for (long v : {long(MatchEvent), long(PlayPhase), long(BallHolder), long(MatchMinute)}) Append(line += ',', v);
        for (int i = 1; i <= EntityCount; ++i) {
            const TEntity& e = Entities[i];
            Append(line += ',', long(e.X));
            Append(line += ',', long(e.Y));
            Append(line += ',', e.VX);
            Append(line += ',', e.VY);
            Append(line += ',', long(e.HasBall ? 1 : 0));
        }
        line += '\n';
        file_.write(line.data(), qint64(line.size()));
    }
    bool IsOpen() const { return file_.isOpen(); }
    bool Close(QString* error) {
        // A full disk shows up on the last flush, so that is checked too.
        const bool ok = file_.flush() && file_.error() == QFileDevice::NoError;
        file_.close();
        if (!ok && error) *error = QStringLiteral("writing %1 failed: %2").arg(file_.fileName(), file_.errorString());
        return ok;
    }

private:
    // std::to_chars: the C locale whatever the process locale is (QApplication sets the
    // user's, where printf would write "0,5"), and for a double the shortest text that
    // reads back to the same bits, so the log keeps full precision.
    template <class T>
    static void Append(std::string& line, T value) {
        char buf[32];
        const auto result = std::to_chars(buf, buf + sizeof buf, value);
        line.append(buf, result.ptr);
    }

    QFile file_;
};

// ---- Recording ----------------------------------------------------------------------------
// Each recorded frame: a caption strip with the score, the clock and the banner word while a
// banner is up, above the pitch as the match screen last drew it.
constexpr int kStripHeight = 24;

QImage ComposeFrame() {
    const QImage& pitch = Form10->pb->Image();
    QImage frame(pitch.width(), pitch.height() + kStripHeight, QImage::Format_RGB32);
    frame.fill(Qt::black);
    QPainter p(&frame);
    QFont font = ui::ScreenFont(15, true);
    font.setStyleStrategy(QFont::NoAntialias);  // palette colours only
    p.setFont(font);
    const QRect strip(0, 0, frame.width(), kStripHeight);
    p.setPen(ui::clYellow);
    p.drawText(strip, Qt::AlignCenter, Form10->D1->Caption() + QStringLiteral(" - ") + Form10->D2->Caption());
    p.setPen(Qt::white);
    p.drawText(strip.adjusted(0, 0, -6, 0), Qt::AlignVCenter | Qt::AlignRight, Form10->LblTimer->Caption());
    if (fmResults && fmResults->Showing()) {
        const QString word = fmResults->Label1->Caption();
        const QRect box(6, 3, 140, kStripHeight - 6);
        p.fillRect(box, Qt::white);
        p.setPen(ui::clBlue);
        p.drawText(box, Qt::AlignCenter, word);
    }
    p.drawImage(0, kStripHeight, pitch);
    return frame;
}

void FillReport(TMatchReport* report) {
    report->finalGoals1 = FinalGoals1;
    report->finalGoals2 = FinalGoals2;
    // The statistics screen's own figures, filled by its own show handler.
    fmStat->Show();
    report->time = fmStat->Label24->Caption();
    const std::pair<ui::TLabel*, std::pair<ui::TLabel*, ui::TLabel*>> rows[] = {
        {fmStat->Label5, {fmStat->Label6, fmStat->Label7}},    {fmStat->Label8, {fmStat->Label9, fmStat->Label10}},
        {fmStat->Label11, {fmStat->Label12, fmStat->Label13}}, {fmStat->Label14, {fmStat->Label15, fmStat->Label16}},
        {fmStat->Label17, {fmStat->Label18, fmStat->Label19}}, {fmStat->Label20, {fmStat->Label21, fmStat->Label22}},
        {fmStat->Label25, {fmStat->Label26, fmStat->Label27}},
    };
    report->figures.clear();
    for (const auto& [title, values] : rows)
        report->figures.push_back({title->Caption(), values.first->Caption(), values.second->Caption()});
    report->figures.push_back({fmStat->Label23->Caption(), report->time, QString()});
    report->header = {fmStat->Label1->Caption(), fmStat->Label2->Caption(), fmStat->Label3->Caption()};
    fmStat->Close();

    report->numbers = {
        {QStringLiteral("Голы"), {Form10->D1->Caption().toDouble(), Form10->D2->Caption().toDouble()}},
        {QStringLiteral("Пенальти"), {double(Penalties1), double(Penalties2)}},
        {QStringLiteral("Забитые пенальти"), {double(PenaltyGoals1), double(PenaltyGoals2)}},
        {QStringLiteral("Удары по воротам"), {double(Shots1), double(Shots2)}},
        {QStringLiteral("Штрафные"), {double(FreeKicks1), double(FreeKicks2)}},
        {QStringLiteral("Угловые"), {double(Corners1), double(Corners2)}},
        {QStringLiteral("Владение мячем (%)"),
         {fmStat->Label21->Caption().toDouble(), fmStat->Label22->Caption().toDouble()}},
    };
}

}  // namespace

bool RunMatchSession(const TSessionOptions& options, TMatchReport* report, QString* error) {
    ClearMatchState();
    if (options.seed)
        SetRandomSeed(*options.seed);
    else
        UseClockSeed();
    ui::SetClockMode(options.headless ? ui::TClockMode::Drained : ui::TClockMode::Paced, options.speed);
    ui::ResetTimeline();
    ui::SetScreenZoom(ui::kMinZoom);  // a headless match is always drawn at its own size

    TTraceWriter trace;
    TGifWriter gif;
    std::unique_ptr<ui::TTimer> recorder;
    long ticks = 0;
    if (!options.tracePath.isEmpty() && !trace.Open(options.tracePath, error)) return false;
    if (!options.recordPath.isEmpty()) {
        const QImage pitch = PitchPicture();
        if (!gif.Open(options.recordPath, pitch.width(), pitch.height() + kStripHeight, error)) return false;
    }

    const auto afterCreate = [&] {
        if (!options.headless) ui::SetScreenZoom(WindowStartZoom(options.zoom));
        if (options.onWindowsCreated) options.onWindowsCreated();
        Form10->OnTickMoved = [&] {
            ++ticks;
            if (!options.tracePath.isEmpty()) trace.Write(ticks);
        };
        if (gif.IsOpen()) {
            // The recorder samples the screen on its own 50 ms timer, so banners (during which
            // the match tick stands still) are recorded at their full length too.
            recorder = std::make_unique<ui::TTimer>(
                [&] {
                    gif.AddFrame(ComposeFrame());
                    // The match has ended and its tick has stopped: nothing will change any more,
                    // and a running recorder would keep the timeline from ever running dry.
                    if (MatchEvent == meEnded && !Form10->Timer1.Enabled()) recorder->SetEnabled(false);
                },
                50);
            ui::RunAt(0, [&] {
                gif.AddFrame(ComposeFrame());
                recorder->SetEnabled(true);
            });
        }
        // Once nothing is left to happen (the walk-off has ended and every timer has
        // stopped), do what the user would do: close the match screen with its close picture.
        // Only the drained timeline ever runs dry; a watched window waits for the user.
        ui::SetIdleHandler([&] {
            if (recorder) recorder->SetEnabled(false);
            if (Form10->Showing()) Form10->Image1Click();
        });
    };
    const auto beforeDestroy = [&] {
        ui::SetIdleHandler({});
        if (recorder) recorder->SetEnabled(false);
        if (report) {
            report->ended = MatchEvent == meEnded;  // closing the screen leaves the code alone
            report->ticks = ticks;
            FillReport(report);
        }
    };

    RunProgram(afterCreate, beforeDestroy);

    recorder.reset();
    bool ok = true;
    if (trace.IsOpen()) ok = trace.Close(error) && ok;
    if (gif.IsOpen()) ok = gif.Close(error) && ok;
    return ok;
}

}  // namespace kestrava::app
