// The statistics rows from a match.
#include "view/figures.h"

#include "engine/steering.h"
#include "view/texts.h"

namespace kestrava::view {

// Divided first, then times 100, in floating point, halves to even: 1 of 8 minutes is 12.5,
// shown as 12.
int PossessionPercent(int possession, int minute) {
    // Without this guard a minute of 0 would divide by zero in floating point, and Round would be
    // handed a NaN or an infinity.
    if (minute <= 0) return 0;
    // The cast keeps the division out of integers, where 3 / 8 would already be 0; here it gives
    // 0.375, then 37.5, shown as 38.
    return Round(static_cast<double>(possession) / minute * 100.0);
}

std::string PenaltyText(int awarded, int scored) {
    return std::to_string(awarded) + " (" + std::to_string(scored) + ")";
}

// The header takes the fixed captions even when a squad has a name of its own.
MatchFigures FiguresOf(const Match& m) {
    MatchFigures f;
    f.header = {TeamsTitle, Team1Caption, Team2Caption};
    f.rows = {
        {GoalsTitle, ScoreText(m, 1), ScoreText(m, 2)},
        {PenaltiesTitle, PenaltyText(m.Penalties1, m.PenaltyGoals1), PenaltyText(m.Penalties2, m.PenaltyGoals2)},
        {ShotsTitle, std::to_string(m.Shots1), std::to_string(m.Shots2)},
        {FreeKicksTitle, std::to_string(m.FreeKicks1), std::to_string(m.FreeKicks2)},
        {CornersTitle, std::to_string(m.Corners1), std::to_string(m.Corners2)},
        {PossessionTitle, std::to_string(PossessionPercent(m.Possession1, m.MatchMinute)),
         std::to_string(PossessionPercent(m.Possession2, m.MatchMinute))},
        {TacticsTitle, TacticName(m.Tactic1), TacticName(m.Tactic2)},
    };
    f.timeTitle = MatchTimeTitle;
    f.time = ClockText(m.MatchMinute);
    return f;
}

// Row positions differ from FiguresOf, so match rows by title: scored penalties get their own row,
// which puts shots at index 3 instead of 2, and tactics, being names, are left out. Possession is
// the same rounded per cent as the text.
std::vector<FigureNumber> FigureNumbers(const Match& m) {
    // The explicit double casts are needed because brace initialisation rejects narrowing a
    // non-constant int to double.
    return {
        {GoalsTitle, double(DisplayedGoals(m, 1)), double(DisplayedGoals(m, 2))},
        {PenaltiesTitle, double(m.Penalties1), double(m.Penalties2)},
        {PenaltyGoalsTitle, double(m.PenaltyGoals1), double(m.PenaltyGoals2)},
        {ShotsTitle, double(m.Shots1), double(m.Shots2)},
        {FreeKicksTitle, double(m.FreeKicks1), double(m.FreeKicks2)},
        {CornersTitle, double(m.Corners1), double(m.Corners2)},
        {PossessionTitle, double(PossessionPercent(m.Possession1, m.MatchMinute)),
         double(PossessionPercent(m.Possession2, m.MatchMinute))},
    };
}

}  // namespace kestrava::view
