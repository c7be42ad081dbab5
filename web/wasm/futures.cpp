// The page's chances, what-ifs and commentary: a match's futures counted (engine/futures.h) and
// its commentary lines (view/commentary.h), handed to the page as JSON. The page plays these in
// a worker of its own, over a copy of the match made from its match file, so its live match
// never waits and is never touched; the futures are the command line's and the library's, one
// thread here, so the same match, moment and number of futures give the same figures as there.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/flow.h"
#include "engine/futures.h"
#include "engine/match.h"
#include "view/commentary.h"
#include "view/offers.h"
#include "view/texts.h"
#include "web_match.h"

namespace kestrava::web {

namespace {

// The most futures one call plays: a page's worker gives an answer within seconds.
constexpr int MaxPageFutures = 100000;

std::string Counts(const FutureTally& t) {
    std::string s = "{\"futures\":" + std::to_string(t.futures) + ",\"time\":" + std::to_string(t.time) +
                    ",\"minute\":" + std::to_string(t.minute) + ",\"score\":[" + std::to_string(t.goalsNow1) + ',' +
                    std::to_string(t.goalsNow2) + "],\"cup\":" + JsonBool(t.cup) +
                    ",\"wins1\":" + std::to_string(t.wins1) + ",\"draws\":" + std::to_string(t.draws) +
                    ",\"wins2\":" + std::to_string(t.wins2) + ",\"through1\":" + std::to_string(t.through1) +
                    ",\"through2\":" + std::to_string(t.through2) +
                    ",\"decidedOnClosing\":" + std::to_string(t.decidedOnClosing) +
                    ",\"extraTime\":" + std::to_string(t.extraTime) + ",\"goals\":[" + std::to_string(t.goals1) + ',' +
                    std::to_string(t.goals2) + "],\"heading\":" + JsonText(view::ChancesHeading(t.minute, t.futures)) +
                    ",\"scores\":[";
    for (std::size_t i = 0; i < t.scores.size(); ++i) {
        const ScoreCount& c = t.scores[i];
        if (i) s += ',';
        s += '[' + std::to_string(c.goals1) + ',' + std::to_string(c.goals2) + ',' + std::to_string(c.futures) + ']';
    }
    return s + "]}";
}

bool FuturesOk(double futures) {
    if (futures >= 1 && futures <= MaxPageFutures && futures == double(int(futures))) return true;
    SetError("futures are 1.." + std::to_string(MaxPageFutures) + ", not " + NumberText(futures));
    return false;
}

}  // namespace

void CountChartPoint(WebMatch& w, const Match& m) {
    if (w.chartFutures <= 0 || m.Flow.closed || m.Flow.shownMinute == w.chartMinute) return;
    w.chartMinute = m.Flow.shownMinute;
    if (!w.chartPoints.empty()) w.chartPoints += ',';
    w.chartPoints += Counts(PlayFutures(m, m.Rng.SeedValue, w.chartFutures, 1));
}

void PageObserver::EntryRun(Match& m) {
    CountChartPoint(w_, m);
    MatchDriver::EntryRun(m);
}

}  // namespace kestrava::web

using namespace kestrava;
using namespace kestrava::web;

// The futures of the live match as it stands now: JSON counts (futures, the moment and score
// they start from, wins1/draws/wins2, a cup tie's through1/through2/decidedOnClosing, extraTime,
// each team's final goals summed, the final scores as [goals1, goals2, futures] the most
// frequent first, and the heading). "" (kw_error says why) for a number out of range.
KW_EXPORT const char* kw_chances(int handle, double futures) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "");
    if (!FuturesOk(futures)) return Hand(w, "");
    return Hand(w, Counts(PlayFutures(w->m, w->m.Rng.SeedValue, int(futures), 1)));
}

namespace {

// The futures without a move and with it, the move made on a copy at the same moment as the
// page's own call makes it on the match, so both sides' futures have the same numbers and
// start with the same streams. A move the match would not take now leaves "with" equal to
// "without".
template <typename Move>
const char* WhatIf(WebMatch* w, double futures, Move move) {
    const std::uint64_t seed = w->m.Rng.SeedValue;
    const std::string without = Counts(PlayFutures(w->m, seed, int(futures), 1));
    Match moved = w->m;
    const bool taken = move(moved);
    const std::string with = taken ? Counts(PlayFutures(moved, seed, int(futures), 1)) : without;
    return Hand(w, "{\"taken\":" + JsonBool(taken) + ",\"without\":" + without + ",\"with\":" + with + '}');
}

}  // namespace

// What-ifs: {"taken": whether the match takes the move now, "without": counts, "with": counts}
// ("" and kw_error for an argument out of range). The user's team plays `tactic` (0..3) from
// now on, as kw_tactic changes it ...
KW_EXPORT const char* kw_what_if_tactic(int handle, int tactic, double futures) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "");
    if (!FuturesOk(futures)) return Hand(w, "");
    if (tactic < 0 || tactic > 3) return Refuse(Hand(w, ""), "tactic is 0..3, not " + std::to_string(tactic));
    return WhatIf(w, futures, [tactic](Match& m) {
        return view::TacticKeysWork(m) && ChangeTactic(m, UserTeam(m), tactic);
    });
}

// ... or makes the substitution of pitch row 1..11 for bench row 1..4, as kw_substitute raises it.
KW_EXPORT const char* kw_what_if_substitution(int handle, int pitchRow, int benchRow, double futures) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "");
    if (!FuturesOk(futures)) return Hand(w, "");
    if (pitchRow < 1 || pitchRow > TeamSheet::PitchRows || benchRow < 1 || benchRow > TeamSheet::BenchRows)
        return Refuse(Hand(w, ""), "a substitution takes pitch row 1.." + std::to_string(TeamSheet::PitchRows) +
                                       " and bench row 1.." + std::to_string(TeamSheet::BenchRows) + ", not " +
                                       std::to_string(pitchRow) + " and " + std::to_string(benchRow));
    return WhatIf(w, futures, [pitchRow, benchRow](Match& m) {
        return !m.Flow.closed && m.WatchMatch && RaiseSubstitution(m, pitchRow, benchRow);
    });
}

// From now on the chart's futures (1..100000 a minute; 0 turns it off) are played at each new
// minute the match's clock shows, between two of its steps, starting with the minute now.
KW_EXPORT int kw_chart_on(int handle, double futures) {
    WebMatch* w = Find(handle);
    if (!w) return 0;
    if (futures != 0 && !FuturesOk(futures)) return 0;
    w->chartFutures = int(futures);
    w->chartMinute = -1;
    CountChartPoint(*w, w->m);
    return 1;
}

// The chart's points counted since the last call, a JSON array of counts as kw_chances gives.
KW_EXPORT const char* kw_take_chart(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "[]");
    std::string s = '[' + w->chartPoints + ']';
    w->chartPoints.clear();
    return Hand(w, std::move(s));
}

// The live match's commentary from line `firstLine` on: [{"minute", "text", "event" (its index
// among the match's events, null for a milestone of the clock), "line" ("12'  text")}].
KW_EXPORT const char* kw_commentary(int handle, double firstLine) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "[]");
    const std::size_t first = firstLine >= 0 && firstLine < 1e9 ? std::size_t(firstLine) : 0;
    std::string s = "[";
    for (const view::CommentaryLine& l : view::Commentary(w->m, first)) {
        if (s.size() > 1) s += ',';
        s += "{\"minute\":" + std::to_string(l.minute) + ",\"text\":" + JsonText(l.text) +
             ",\"event\":" + (l.milestone ? std::string("null") : std::to_string(l.event)) +
             ",\"line\":" + JsonText(view::CommentaryLineText(l)) + '}';
    }
    return Hand(w, s + ']');
}

// The chances and commentary panels' texts (the view's) by the name of the place the page
// shows each in, a JSON object.
KW_EXPORT const char* kw_panel_texts() {
    const std::pair<const char*, const char*> texts[] = {
        {"chancesButton", view::ChancesButtonText},
        {"commentaryButton", view::CommentaryTitleText},
        {"waiting", view::ChancesWaitingText},
        {"team1Wins", view::Team1WinsText},
        {"draw", view::DrawText},
        {"team2Wins", view::Team2WinsText},
        {"team1Through", view::Team1ThroughText},
        {"team2Through", view::Team2ThroughText},
        {"decidedOnClosing", view::DecidedOnClosingText},
        {"expectedGoals", view::ExpectedGoalsText},
        {"likelyScores", view::LikelyScoresText},
        {"whatIf", view::WhatIfText},
        {"whatIfNone", view::WhatIfNoneText},
        {"withoutMove", view::WithoutMoveText},
        {"withMove", view::WithMoveText},
        {"chartTitle", view::ChancesChartTitle},
        {"commentaryTitle", view::CommentaryTitleText},
        {"commentaryEmpty", view::CommentaryEmptyText},
    };
    std::string s = "{";
    for (const auto& [name, text] : texts) {
        if (s.size() > 1) s += ',';
        s += JsonText(name) + ':' + JsonText(text);
    }
    return Hand(nullptr, s + '}');
}
