// The tick log, the recorded frame and the headless closing rule.
#include "session_parts.h"

#include <QPainter>
#include <charconv>
#include <string>

#include "cli/session.h"
#include "engine/closing_rule.h"
#include "screens/match_figures.h"
#include "widgets/colours.h"
#include "widgets/controls.h"

namespace kestrava::app {

namespace {

// std::to_chars: the C locale whatever the process locale is (QApplication sets the user's,
// where printf would write "0,5"), and for a double the shortest text that reads back to the
// same bits, so the log keeps full precision.
template <class T>
void Append(std::string& line, T value) {
    char buf[32];
    const auto result = std::to_chars(buf, buf + sizeof buf, value);
    line.append(buf, result.ptr);
}

}  // namespace

bool TTraceWriter::Open(const QString& path, QString* error) {
    file_.setFileName(path);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        if (error) *error = QStringLiteral("cannot write %1: %2").arg(path, file_.errorString());
        return false;
    }
    QString header = QStringLiteral("tick,MatchEvent,PlayPhase,BallHolder,MatchMinute");
    for (int i = 1; i <= EntityCount; ++i) header += QStringLiteral(",X%1,Y%1,VX%1,VY%1,HasBall%1").arg(i);
    file_.write(header.toUtf8() + '\n');
    return true;
}

void TTraceWriter::Write(const Match& m, long tick) {
    std::string line;
    Append(line, tick);
    for (long v : {long(m.MatchEvent), long(m.PlayPhase), long(m.BallHolder), long(m.MatchMinute)})
        Append(line += ',', v);
    for (int i = 1; i <= EntityCount; ++i) {
        const TEntity& e = m.Entities[i];
        Append(line += ',', long(e.X));
        Append(line += ',', long(e.Y));
        Append(line += ',', e.VX);
        Append(line += ',', e.VY);
        Append(line += ',', long(e.HasBall ? 1 : 0));
    }
    line += '\n';
    file_.write(line.data(), qint64(line.size()));
}

bool TTraceWriter::Close(QString* error) {
    const bool ok = file_.flush() && file_.error() == QFileDevice::NoError;
    file_.close();
    if (!ok && error) *error = QStringLiteral("writing %1 failed: %2").arg(file_.fileName(), file_.errorString());
    return ok;
}

QImage ComposeFrame(const QImage& pitch, const QString& score1, const QString& score2, const QString& clock,
                    const QString& bannerWord) {
    QImage frame(pitch.width(), pitch.height() + kStripHeight, QImage::Format_RGB32);
    frame.fill(Qt::black);
    QPainter p(&frame);
    QFont font = widgets::ScreenFont(15, true);
    font.setStyleStrategy(QFont::NoAntialias);  // palette colours only
    p.setFont(font);
    const QRect strip(0, 0, frame.width(), kStripHeight);
    p.setPen(widgets::clYellow);
    p.drawText(strip, Qt::AlignCenter, score1 + QStringLiteral(" - ") + score2);
    p.setPen(Qt::white);
    p.drawText(strip.adjusted(0, 0, -6, 0), Qt::AlignVCenter | Qt::AlignRight, clock);
    if (!bannerWord.isEmpty()) {
        const QRect box(6, 3, 140, kStripHeight - 6);
        p.fillRect(box, Qt::white);
        p.setPen(widgets::clBlue);
        p.drawText(box, Qt::AlignCenter, bannerWord);
    }
    p.drawImage(0, kStripHeight, pitch);
    return frame;
}

static_assert(CupCloseMinute == kestrava::CupCloseMinute, "the program and the engine close a cup match alike");

bool CloseDue(const Match& m, int closeAt) { return kestrava::CloseDue(m, closeAt); }

}  // namespace kestrava::app

namespace kestrava::app {

void FillReport(const Match& m, const QString& header, int providerRequests, TMatchReport* report) {
    report->competitionHeader = header;
    report->competition = m.CompetitionMode == cmLeague ? 0 : 1;
    report->roundCode = m.RoundCode;
    report->team1Id = m.Team1Id;
    report->team2Id = m.Team2Id;
    report->userClubId = m.UserClubId;
    report->userTeam = UserTeam(m);
    report->watched = m.WatchMatch;
    report->decidedGoals1 = m.Goals1;
    report->decidedGoals2 = m.Goals2;
    report->competitionMode = m.CompetitionMode;
    report->providerRequests = providerRequests;
    // The closing asks the provider only for a league match closed before minute 90 and for
    // a cup match not yet decided, so its requests tell the three endings apart.
    report->endedBy = report->providerRequests == 0 ? TMatchEnd::Finished
                      : report->competition == 1    ? TMatchEnd::DecidedOnClosing
                                                    : TMatchEnd::ClosedEarly;
    report->minute = m.MatchMinute;
    report->tactic1 = m.Tactic1;
    report->tactic2 = m.Tactic2;
    report->events = m.Events;

    report->finalGoals1 = m.FinalGoals1;
    report->finalGoals2 = m.FinalGoals2;
    const TMatchFigures f = MatchFigures(m);
    report->time = f.time;
    report->figures.clear();
    for (const TFigureRow& row : f.rows) report->figures.push_back({row.title, row.team1, row.team2});
    report->figures.push_back({f.timeTitle, report->time, QString()});
    report->header = {f.header.title, f.header.team1, f.header.team2};
    report->numbers = {
        {QStringLiteral("Голы"), {double(DisplayedGoals(m, 1)), double(DisplayedGoals(m, 2))}},
        {QStringLiteral("Пенальти"), {double(m.Penalties1), double(m.Penalties2)}},
        {QStringLiteral("Забитые пенальти"), {double(m.PenaltyGoals1), double(m.PenaltyGoals2)}},
        {QStringLiteral("Удары по воротам"), {double(m.Shots1), double(m.Shots2)}},
        {QStringLiteral("Штрафные"), {double(m.FreeKicks1), double(m.FreeKicks2)}},
        {QStringLiteral("Угловые"), {double(m.Corners1), double(m.Corners2)}},
        {QStringLiteral("Владение мячем (%)"), {f.rows[5].team1.toDouble(), f.rows[5].team2.toDouble()}},
    };
}

}  // namespace kestrava::app
