// The statistics screen's figures as text, from the match alone: one row per figure (goals,
// penalties with penalties scored, shots, free kicks, corners, possession per cent, tactics),
// one column per team, under the header "Команды", then the match time. The window fills its
// captions from these, a headless run's report takes the same rows, and the report's figures
// as numbers carry the same titles, so none of them can differ.
//
// Standard library only.
#pragma once

#include <string>
#include <vector>

#include "engine/match.h"

namespace kestrava::view {

// The header row and the titles of the figures, as the screen shows them.
constexpr char TeamsTitle[] = "Команды";
constexpr char GoalsTitle[] = "Голы";
constexpr char PenaltiesTitle[] = "Пенальти";
constexpr char PenaltyGoalsTitle[] = "Забитые пенальти";  // the report's numbers only
constexpr char ShotsTitle[] = "Удары по воротам";
constexpr char FreeKicksTitle[] = "Штрафные";
constexpr char CornersTitle[] = "Угловые";
constexpr char PossessionTitle[] = "Владение мячем (%)";
constexpr char TacticsTitle[] = "Тактика";
constexpr char MatchTimeTitle[] = "Время матча (мин)";

struct FigureRow {
    std::string title;
    std::string team1;
    std::string team2;
};

struct MatchFigures {
    FigureRow header;  // "Команды" over the titles, then the two teams
    // Goals, penalties, shots, free kicks, corners, possession, tactics: as the screen
    // lists them.
    std::vector<FigureRow> rows;
    std::string timeTitle;  // "Время матча (мин)"
    std::string time;       // the clock's minute as the clock shows it
};

MatchFigures FiguresOf(const Match& m);

// A side's share of the minutes played, per cent, halves to even (1 of 8 minutes: 12); 0
// before the first minute. The two sides need not add up to 100.
int PossessionPercent(int possession, int minute);
// Penalties awarded, then the ones scored in parentheses: "2 (1)".
std::string PenaltyText(int awarded, int scored);

// The figures as numbers per team, for summaries: goals, penalties, penalty goals, shots, free
// kicks, corners, possession per cent; each with its title.
struct FigureNumber {
    std::string title;
    double team1 = 0;
    double team2 = 0;
};
std::vector<FigureNumber> FigureNumbers(const Match& m);

}  // namespace kestrava::view
