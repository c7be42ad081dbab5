// The screens' texts computed from a match.
#include "view/texts.h"

#include <algorithm>
#include <locale>
#include <sstream>

#include "engine/flow.h"
#include "engine/players.h"

namespace kestrava::view {

std::string DesignCompetitionHeader() { return "Чемпионат России :  0 тур"; }

// Only the cup mode shows the cup's header: a cup match found decided or in extra time keeps
// the header it was shown with, and so does any other mode a host might set.
std::string CompetitionHeader(const Match& m, std::string_view current) {
    if (m.CompetitionMode == cmCup) {
        std::string_view stage;
        switch (m.RoundCode) {
        case 6: stage = "1/16 финала"; break;
        case 11: stage = "1/8 финала"; break;
        case 16: stage = "1/4 финала"; break;
        case 21: stage = "1/2 финала"; break;
        case 26: stage = "финал"; break;
        default: break;
        }
        return "Кубок России :  " + std::string(stage);
    }
    if (m.CompetitionMode == cmLeague) return "Чемпионат России :  " + std::to_string(m.RoundCode) + " тур";
    return std::string(current);
}

std::string ClockText(int minute) { return ClockCaption(minute); }

std::string ScoreText(const Match& m, int team) { return std::to_string(DisplayedGoals(m, team)); }

std::string WalkCounterText(int walking) { return std::to_string(walking); }

std::string ReplayCaption(const Match& shown) {
    std::string text = ReplayWord;
    if (shown.Flow.bannerUp) text += ": " + shown.Flow.bannerWord;
    return text;
}

std::string_view OverlayText(bool paused, bool escArmed) {
    if (escArmed) return SecondEscOverlay;
    if (paused) return PauseOverlay;
    return {};
}

// The shortest decimal that reads back as the pace (0.25, 0.5, 1, 16), as the steps are
// written in the help.
std::string PaceText(double speed) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text.precision(6);
    text << 'x' << speed;
    return text.str();
}

std::string_view SoundText(bool on) { return on ? "Звук вкл" : "Звук выкл"; }

// A switch rather than a table of views: a table of pointers is data the loader writes, and
// these layers keep no such data.
std::string TacticName(int tactic) {
    switch (tactic) {
    case tcStorm: return "Штурм";
    case tcAttack: return "Атака";
    case tcDefence: return "Защита";
    case tcFortress: return "Крепость";
    default: return std::to_string(tactic);
    }
}

std::string PlayerRowText(int number) { return "Игрок " + std::to_string(number); }

SubstitutionRows SubstitutionListRows(const Match& m) {
    const int team = UserTeam(m);
    const bool host = HostSquad(m, team) != nullptr;
    // A sheet number k stands for the squad's member k - 1 (the pitch list, then the bench).
    const auto row = [&](int number) {
        if (!host) return PlayerRowText(number);
        const TPlayerCard card = PlayerCard(m, team, number - 1);
        return std::to_string(card.number) + " " + card.name;
    };
    SubstitutionRows rows;
    for (const std::int32_t number : m.Sheet.pitch) rows.pitch.push_back(row(number));
    const int bench = std::min<int>(TeamSheet::BenchRows, m.Players.team[std::size_t(team - 1)].benchCount);
    for (int k = 0; k < bench; ++k) rows.bench.push_back(row(m.Sheet.bench[std::size_t(k)]));
    return rows;
}

}  // namespace kestrava::view
