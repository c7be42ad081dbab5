// The text of one match, of a line per match and of the summary.
#include "report/result_text.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "view/texts.h"

namespace kestrava::app {

namespace {

// The statistics screen's rows shown on a per-match line: goals, penalties, shots, free
// kicks, corners, possession (the report lists them first, in this order; tactics and the
// match time are the same in every match of a run).
constexpr int kLineFigures = 6;
constexpr int kNumberWidth = 6;  // the match number column of a per-match line
constexpr int kResultWidth = 9;  // "result", and two-digit results either side

// Characters, not bytes: every byte of UTF-8 but a continuation byte begins one.
int Width(const std::string& text) {
    return int(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

std::string Spaces(int n) { return n > 0 ? std::string(std::size_t(n), ' ') : std::string(); }

// A cell of `width` characters; a longer text keeps one space before the next cell.
std::string Pad(const std::string& text, int width) {
    const int w = Width(text);
    return w < width ? text + Spaces(width - w) : text + ' ';
}

std::string RightJustified(const std::string& text, int width) { return Spaces(width - Width(text)) + text; }

// Lines end at their last cell, not in padding.
std::string TrimEnd(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string N(long long value) { return std::to_string(value); }

std::string SeedText(const std::optional<std::uint64_t>& seed) { return seed ? std::to_string(*seed) : "-"; }

std::string PairText(const view::FigureRow& figure) { return figure.team1 + " - " + figure.team2; }

std::string ScoreLine(const MatchReport& report) {
    return report.header.team1 + ' ' + N(report.result.finalGoals1) + " - " + N(report.result.finalGoals2) + ' ' +
           report.header.team2;
}

// The per-match line's column widths: each main figure's title, and room for two-digit
// values either side (a penalty cell, "1 (1) - 2 (1)", is the widest).
int LineColumnWidth(const std::string& title, int index) {
    const int values = index == 1 ? 13 : 7;
    return std::max(Width(title), values) + 2;
}

// The match screen's header, how the match ended, and a cup match's decided result.
std::string OutcomeText(const MatchReport& r) {
    const std::string answers = r.result.providerRequests == 1 ? std::string("1 provider answer")
                                                               : N(r.result.providerRequests) + " provider answers";
    std::string text = r.competitionHeader + '\n';
    switch (r.result.endedBy) {
    case MatchEnd::Finished: text += "ended: finished at minute " + N(r.result.minute); break;
    case MatchEnd::ClosedEarly: text += "ended: closed early at minute " + N(r.result.minute) + ", " + answers; break;
    case MatchEnd::DecidedOnClosing:
        text += "ended: decided on closing at minute " + N(r.result.minute) + ", " + answers;
        break;
    }
    text += '\n';
    if (r.competition == 1)
        text += "cup result: " + r.header.team1 + ' ' + N(r.result.decidedGoals1) + " - " + N(r.result.decidedGoals2) +
                ' ' + r.header.team2 + '\n';
    return text;
}

bool OwnGoal(const MatchEventRecord& e) { return e.player != 0 && TeamOf(e.player) != e.team; }

// A number as printf's %g and %.2f write it.
std::string Printed(const char* format, double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

}  // namespace

std::string EventReport(const std::vector<MatchEventRecord>& events, const std::string& team1,
                        const std::string& team2) {
    std::string lines;
    for (const MatchEventRecord& e : events) {
        const std::string& team = e.team == 2 ? team2 : team1;
        std::string text;
        switch (e.kind) {
        case MatchEventKind::Goal:
            text = (e.penalty ? "Гол с пенальти: " : "Гол: ") + team;
            if (e.player != 0)
                text += ", Игрок " + N(e.number) +
                        (OwnGoal(e) ? " (в свои ворота, " + (e.team == 2 ? team1 : team2) + ')' : std::string());
            text += ", " + N(e.goals1) + ':' + N(e.goals2);
            break;
        case MatchEventKind::Penalty: text = "Пенальти: " + team; break;
        case MatchEventKind::Tactic: text = "Тактика: " + team + ", " + view::TacticName(e.tactic); break;
        case MatchEventKind::Substitution:
            text = "Замена: " + team + ", уходит Игрок " + N(e.off) + ", выходит Игрок " + N(e.on);
            break;
        default: continue;
        }
        lines += RightJustified(N(e.minute) + "'", 5) + "  " + text + '\n';
    }
    return lines.empty() ? std::string() : "Ход матча:\n" + lines;
}

std::string MatchText(const PlayedMatch& match, bool withEvents) {
    const MatchReport& r = match.report;
    int titleWidth = Width(r.header.title), width1 = Width(r.header.team1);
    for (const view::FigureRow& f : r.figures) {
        titleWidth = std::max(titleWidth, Width(f.title));
        width1 = std::max(width1, Width(f.team1));
    }
    titleWidth += 2;
    width1 += 2;
    std::string text = ScoreLine(r) + '\n';
    text += "seed: " + SeedText(match.seed) + '\n';
    text += OutcomeText(r) + '\n';
    const auto row = [&](const std::string& title, const std::string& team1, const std::string& team2) {
        // No padding after the last cell: a row with one value ends at the value.
        text += Pad(title, titleWidth) + (team2.empty() ? team1 : Pad(team1, width1) + team2) + '\n';
    };
    row(r.header.title, r.header.team1, r.header.team2);
    for (const view::FigureRow& f : r.figures) row(f.title, f.team1, f.team2);
    const std::string events = withEvents ? EventReport(r.events, r.header.team1, r.header.team2) : std::string();
    if (!events.empty()) text += '\n' + events;
    return text;
}

std::string MatchLineHeaderText(const PlayedMatch& first, int seedWidth, bool withResult, int clubsWidth) {
    std::string text = Pad("#", kNumberWidth) + Pad("seed", seedWidth);
    if (clubsWidth > 0) text += Pad("clubs", clubsWidth);
    if (withResult) text += Pad("result", kResultWidth);
    const auto& figures = first.report.figures;
    for (int i = 0; i < kLineFigures && i < int(figures.size()); ++i)
        text += Pad(figures[std::size_t(i)].title, LineColumnWidth(figures[std::size_t(i)].title, i));
    return TrimEnd(text) + '\n';
}

std::string MatchLineText(int number, const PlayedMatch& match, int seedWidth, bool withResult, int clubsWidth) {
    std::string text = Pad(N(number), kNumberWidth) + Pad(SeedText(match.seed), seedWidth);
    if (clubsWidth > 0) text += Pad(N(match.report.team1Id) + " - " + N(match.report.team2Id), clubsWidth);
    if (withResult) {
        const MatchReport& r = match.report;
        const bool cup = r.competition == 1;
        text += Pad(N(cup ? r.result.decidedGoals1 : r.result.finalGoals1) + " - " +
                        N(cup ? r.result.decidedGoals2 : r.result.finalGoals2),
                    kResultWidth);
    }
    const auto& figures = match.report.figures;
    for (int i = 0; i < kLineFigures && i < int(figures.size()); ++i)
        text += Pad(PairText(figures[std::size_t(i)]), LineColumnWidth(figures[std::size_t(i)].title, i));
    return TrimEnd(text) + '\n';
}

std::string SummaryText(const SummaryBuilder& builder) {
    if (builder.Count() == 0) return {};
    const std::vector<FigureSummary> summary = builder.Figures();
    const std::string& team1 = builder.Header().team1;
    const std::string& team2 = builder.Header().team2;
    int titleWidth = 0;
    for (const FigureSummary& s : summary) titleWidth = std::max(titleWidth, Width(s.title));
    titleWidth += 2;
    constexpr int kCell = 8;  // "mean", "min", "max" columns, right-aligned numbers
    const int teamWidth = std::max(3 * kCell, std::max(Width(team1), Width(team2))) + 3;

    std::string text = "summary of " + N(builder.Count()) + " matches";
    if (builder.FirstSeed() && builder.LastSeed() && builder.SeedsInARow())
        text += ", seeds " + std::to_string(*builder.FirstSeed()) + " to " + std::to_string(*builder.LastSeed());
    text += '\n';
    // Team names centred over their three columns.
    const auto over = [&](const std::string& name) {
        const int cells = 3 * kCell;
        return Pad(Spaces((cells - Width(name)) / 2 + 2) + name, teamWidth);
    };
    text += Pad(std::string(), titleWidth) + over(team1) + TrimEnd(over(team2)) + '\n';
    std::string names;
    for (int team = 0; team < 2; ++team) {
        std::string cells;
        for (const char* name : {"mean", "min", "max"}) cells += RightJustified(name, kCell);
        names += team == 0 ? Pad(cells, teamWidth) : cells;
    }
    text += Pad(std::string(), titleWidth) + TrimEnd(names) + '\n';
    for (const FigureSummary& s : summary) {
        std::string line = Pad(s.title, titleWidth);
        for (int team = 0; team < 2; ++team) {
            const std::string cells = RightJustified(Printed("%.2f", s.mean[team]), kCell) +
                                      RightJustified(Printed("%g", s.min[team]), kCell) +
                                      RightJustified(Printed("%g", s.max[team]), kCell);
            line += team == 0 ? Pad(cells, teamWidth) : cells;
        }
        text += line + '\n';
    }
    return text;
}

}  // namespace kestrava::app
