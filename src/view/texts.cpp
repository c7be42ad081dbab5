// The screens' texts computed from a match.
#include "view/texts.h"

#include <algorithm>
#include <cmath>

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

// Six significant digits with the trailing zeros dropped (x0.25, x3, x16), as printf's %.6g
// writes a pace, always with a decimal point: the window runs under the user's locale, which
// may write a comma. Written out here, as a string stream would bring all of iostreams into
// the page's WebAssembly (some 150 KB). A pace is 0.25..16 where it enters; anything outside
// 0.0001..999999 is written as a whole number.
std::string PaceText(double speed) {
    if (!(speed >= 1e-4)) return "x0";
    if (!(speed < 1e6)) return "x" + std::to_string(std::llround(std::min(speed, 1e15)));
    int exponent = static_cast<int>(std::floor(std::log10(speed)));
    long long digits = std::llround(speed * std::pow(10.0, 5 - exponent));
    if (digits >= 1'000'000) {  // 9.999996 rounds up to 10.0000
        digits = (digits + 5) / 10;
        ++exponent;
    } else if (digits < 100'000) {  // log10 a hair below a power of ten
        digits *= 10;
        --exponent;
    }
    const std::string six = std::to_string(digits);
    std::string whole = "0", fraction;
    if (exponent >= 0) {
        whole = six.substr(0, std::size_t(exponent) + 1);
        fraction = six.substr(std::size_t(exponent) + 1);
    } else {
        fraction = std::string(std::size_t(-exponent - 1), '0') + six;
    }
    while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
    return "x" + whole + (fraction.empty() ? "" : "." + fraction);
}

std::string_view SoundText(bool on) { return on ? "Звук вкл" : "Звук выкл"; }

std::string_view ChancesSwitchText(bool on) { return on ? "Шансы вкл" : "Шансы выкл"; }
std::string_view CommentarySwitchText(bool on) { return on ? "Комментарий вкл" : "Комментарий выкл"; }

namespace {

// A count's share of the futures as a whole percent ("41%").
std::string Percent(std::int64_t count, std::int32_t futures) {
    const long long whole = futures > 0 ? std::llround(100.0 * double(count) / double(futures)) : 0;
    return std::to_string(whole) + "%";
}

// The three shares: wins, draws, wins; or in a cup tie through, through, left to the closing.
std::string Shares(const FutureTally& t, bool named) {
    constexpr char dot[] = " · ";
    if (t.cup) {
        const std::string left = std::string(named ? "после 120' " : "") + Percent(t.decidedOnClosing, t.futures);
        return std::string(named ? "проходит 1-я " : "") + Percent(t.through1, t.futures) + dot +
               (named ? "2-я " : "") + Percent(t.through2, t.futures) + dot + left;
    }
    return std::string(named ? "1-я " : "") + Percent(t.wins1, t.futures) + dot + (named ? "ничья " : "") +
           Percent(t.draws, t.futures) + dot + (named ? "2-я " : "") + Percent(t.wins2, t.futures);
}

}  // namespace

std::string ChancesLineText(const FutureTally& now, int team, int tactic, const FutureTally* withTactic) {
    std::string text = "Шансы на " + std::to_string(now.minute) + "': " + Shares(now, true);
    if (tactic >= 0 && withTactic)
        text += " — " + std::to_string(team) + "-я в «" + TacticName(tactic) + "»: " + Shares(*withTactic, false);
    return text;
}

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
        const MemberCard card = PlayerCard(m, team, number - 1);
        return std::to_string(card.number) + " " + card.name;
    };
    SubstitutionRows rows;
    for (const std::int32_t number : m.Sheet.pitch) rows.pitch.push_back(row(number));
    const int bench = std::min<int>(TeamSheet::BenchRows, m.Players.team[std::size_t(team - 1)].benchCount);
    for (int k = 0; k < bench; ++k) rows.bench.push_back(row(m.Sheet.bench[std::size_t(k)]));
    return rows;
}

std::string ChancesHeading(int minute, int futures) {
    const int last2 = futures % 100, last = futures % 10;
    const bool one = last == 1 && last2 != 11, few = last >= 2 && last <= 4 && !(last2 >= 12 && last2 <= 14);
    const char* ending = one ? "" : few ? "а" : "ов";
    return "Шансы с " + std::to_string(minute) + "' · " + std::to_string(futures) + " исход" + ending;
}

}  // namespace kestrava::view
