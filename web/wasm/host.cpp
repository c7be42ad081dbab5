// What a JavaScript host reads and does beyond the page: the statistics as numbers, every
// player's figures, the events with the players they name, both teams' team sheets, the
// match's state for a host's own renderer, tactic changes and substitutions for either team,
// a result provider of the host's own, and a match file with the host's values and squads
// checked as the library checks them. The readers read the match as shown (the live match,
// or the past while looking back), as the page's other readers do.
//
// The numbers and names are the engine's own (engine/players.h, engine/match_events.h), in the
// words of the library's C++ API (kestrava/squads.h, kestrava/events.h), written as JSON for
// the package to parse; the state is the tick log's numbers in a buffer of doubles.
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/closing_rule.h"
#include "engine/flow.h"
#include "engine/host_values.h"
#include "engine/match.h"
#include "engine/match_codes.h"
#include "engine/match_events.h"
#include "engine/match_file.h"
#include "engine/players.h"
#include "engine/squads.h"
#include "engine/tactics.h"
#include "view/figures.h"
#include "view/match_driver.h"
#include "web_match.h"

#ifdef __EMSCRIPTEN__
// Asks the package's provider of match `handle` for a result: 0 with the goals in goals[0..1],
// anything else when it could not answer (the package keeps why).
EM_JS(int, kw_ask_host_provider, (int handle, int team1Id, int team2Id, int* goals), {
    return Module.kwHostProvider ? Module.kwHostProvider(handle, team1Id, team2Id, goals) : 1;
});
#else
static int kw_ask_host_provider(int, int, int, int*) { return 1; }
#endif

namespace kestrava::web {

namespace {

// A host's provider that could not answer: what it threw or answered is the package's to tell.
class HostProviderFailed : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};


std::string Pair(int a, int b) { return '[' + std::to_string(a) + ',' + std::to_string(b) + ']'; }

// A player as an event or a sheet names him: his team, his place in the squad and his card.
std::string PlayerJson(const Match& m, int team, int member, int entity) {
    const MemberCard card = PlayerCard(m, team, member);
    return "{\"team\":" + std::to_string(team) + ",\"member\":" + std::to_string(member) +
           ",\"id\":" + std::to_string(card.id) + ",\"name\":" + JsonText(card.name) +
           ",\"number\":" + std::to_string(card.number) + ",\"entity\":" + std::to_string(entity) + '}';
}

// An event's player under `prefix` as the JSON names him: his sheet number ("number", or
// "off" / "on" for a substitution's) and the card of the member it stands for (the sheet lists
// members 1.. in squad order): "...Id", "...Name", "...Shirt"; nulls for nobody.
std::string EventPlayer(const Match& m, const std::string& prefix, const char* numberKey, int team, int sheetNumber) {
    const bool known = team >= 1 && team <= 2 && sheetNumber >= 1 && sheetNumber <= SquadSize(m, team);
    const MemberCard card = known ? PlayerCard(m, team, sheetNumber - 1) : MemberCard{};
    return ",\"" + std::string(numberKey) + "\":" + (known ? std::to_string(sheetNumber) : "null") + ",\"" + prefix +
           "Id\":" + (known ? std::to_string(card.id) : "null") + ",\"" + prefix +
           "Name\":" + (known ? JsonText(card.name) : "null") + ",\"" + prefix +
           "Shirt\":" + (known ? std::to_string(card.number) : "null");
}

std::string TacticText(int code) { return IsTactic(code) ? JsonText(TacticKey(code)) : "null"; }

// The squads a host gives for its next match file, as the package hands them in.
std::array<std::optional<TeamSquad>, 2> pendingSquads;

std::optional<TeamSquad>& PendingSquad(int team) { return pendingSquads[std::size_t(team - 1)]; }

// Where the last refused match file's squads were wrong, as JSON for the package.
std::string lastSquadFault = "null";

}  // namespace

}  // namespace kestrava::web

using namespace kestrava;
using namespace kestrava::web;

// ---- Figures as numbers ---------------------------------------------------------------------------

// The statistics as numbers, each a pair [team 1, team 2]: goals shown, penalties awarded and
// scored, shots, free kicks, corners, possession per cent (as the JSON and the screen give it)
// and in clock minutes, the tactics played, and the clock's minutes played.
KW_EXPORT const char* kw_host_statistics(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "null");
    const Match& m = w->watching.Shown();
    std::string json = "{\"goals\":" + Pair(DisplayedGoals(m, 1), DisplayedGoals(m, 2));
    json += ",\"penalties\":" + Pair(m.Penalties1, m.Penalties2);
    json += ",\"penaltyGoals\":" + Pair(m.PenaltyGoals1, m.PenaltyGoals2);
    json += ",\"shots\":" + Pair(m.Shots1, m.Shots2);
    json += ",\"freeKicks\":" + Pair(m.FreeKicks1, m.FreeKicks2);
    json += ",\"corners\":" + Pair(m.Corners1, m.Corners2);
    json += ",\"possession\":" + Pair(view::PossessionPercent(m.Possession1, m.MatchMinute),
                                      view::PossessionPercent(m.Possession2, m.MatchMinute));
    json += ",\"possessionMinutes\":" + Pair(m.Possession1, m.Possession2);
    json += ",\"tactics\":[" + TacticText(m.Tactic1) + ',' + TacticText(m.Tactic2) + ']';
    json += ",\"minutes\":" + std::to_string(m.MatchMinute) + '}';
    return Hand(w, json);
}

// Every member of team 1 or 2's squad (pitch list, then bench) with his figures so far, as
// the library's Players(team) gives them. "null" for another team.
KW_EXPORT const char* kw_host_players(int handle, int team) {
    WebMatch* w = Find(handle);
    if (!w || (team != 1 && team != 2)) return Hand(w, "null");
    const Match& m = w->watching.Shown();
    std::string json = "[";
    for (int member = 0; member < SquadSize(m, team); ++member) {
        const MemberCard card = PlayerCard(m, team, member);
        const PlayerTally f = PlayerFigures(m, team, member);
        if (member > 0) json += ',';
        json += "{\"team\":" + std::to_string(team) + ",\"member\":" + std::to_string(member) +
                ",\"id\":" + std::to_string(card.id) + ",\"name\":" + JsonText(card.name) +
                ",\"number\":" + std::to_string(card.number) +
                ",\"onPitch\":" + JsonBool(EntityOf(m, team, member) != 0) + ",\"goals\":" + std::to_string(f.goals) +
                ",\"ownGoals\":" + std::to_string(f.ownGoals) + ",\"shots\":" + std::to_string(f.shots) +
                ",\"foulsCommitted\":" + std::to_string(f.foulsCommitted) +
                ",\"foulsSuffered\":" + std::to_string(f.foulsSuffered) +
                ",\"freeKicks\":" + std::to_string(f.freeKicks) + ",\"penalties\":" + std::to_string(f.penalties) +
                ",\"corners\":" + std::to_string(f.corners) + ",\"touches\":" + std::to_string(f.touches) +
                ",\"minutes\":" + std::to_string(f.minutes) + ",\"substitutedOn\":" + std::to_string(f.substitutedOn) +
                ",\"substitutedOff\":" + std::to_string(f.substitutedOff) +
                ",\"distancePixels\":" + NumberText(double(f.distance) / double(DistanceUnitsPerPixel)) +
                ",\"distanceMetres\":" + NumberText(DistanceMetres(f)) + '}';
    }
    return Hand(w, json + ']');
}

// Every event so far, in order, each with the same keys, the JSON's in camel case: kind (as the
// JSON names it), tick, minute, timeMs, team (0: none meant), player (the entity 1..22, or
// null), playerTeam (0: nobody; for a goal maybe the other team), number (his sheet number)
// with playerId, playerName, playerShirt (his card), penalty, ownGoal, off and on (a
// substitution's sheet numbers) with offId, offName, offShirt, onId, onName, onShirt, tactic
// (a tactic change's), score (shown just after it).
KW_EXPORT const char* kw_host_events(int handle) {
    WebMatch* w = Find(handle);
    if (!w) return Hand(w, "[]");
    const Match& m = w->watching.Shown();
    std::string json = "[";
    for (const MatchEventRecord& e : m.Events) {
        const bool substitution = e.kind == MatchEventKind::Substitution;
        const bool named = !substitution && e.player != 0;
        if (json.size() > 1) json += ',';
        json += "{\"kind\":" + JsonText(EventKindKey(e.kind)) + ",\"tick\":" + std::to_string(e.tick) +
                ",\"minute\":" + std::to_string(e.minute) + ",\"timeMs\":" + std::to_string(e.time) +
                ",\"team\":" + std::to_string(e.team) +
                ",\"player\":" + (e.player != 0 ? std::to_string(e.player) : "null") +
                ",\"playerTeam\":" + std::to_string(named ? TeamOf(e.player) : 0) +
                EventPlayer(m, "player", "number", named ? TeamOf(e.player) : 0, e.number) +
                ",\"penalty\":" + JsonBool(e.penalty) +
                ",\"ownGoal\":" + JsonBool(e.kind == MatchEventKind::Goal && named && TeamOf(e.player) != e.team) +
                EventPlayer(m, "off", "off", substitution ? e.team : 0, e.off) +
                EventPlayer(m, "on", "on", substitution ? e.team : 0, e.on) +
                ",\"tactic\":" + (e.kind == MatchEventKind::Tactic ? TacticText(e.tactic) : "null") +
                ",\"score\":" + Pair(e.goals1, e.goals2) + '}';
    }
    return Hand(w, json + ']');
}

// Team 1 or 2's sheet: the eleven in pitch rows 1..11, then bench rows 1.. ("bench": has not
// played; "came-off": came off and sits there), every member once, as the library's Lineup.
KW_EXPORT const char* kw_host_team_sheet(int handle, int team) {
    WebMatch* w = Find(handle);
    if (!w || (team != 1 && team != 2)) return Hand(w, "null");
    const Match& m = w->watching.Shown();
    const TeamPlayers& t = m.Players.team[std::size_t(team - 1)];
    std::string json = "[";
    const auto place = [&](const char* where, int row, int member) {
        if (json.size() > 1) json += ',';
        std::string player = PlayerJson(m, team, member, EntityOf(m, team, member));
        player.pop_back();
        json += player + ",\"place\":\"" + where + "\",\"row\":" + std::to_string(row) + '}';
    };
    for (int row = 1; row <= PitchPlayers; ++row) place("pitch", row, t.pitch[std::size_t(row - 1)]);
    for (int row = 1; row <= t.benchCount; ++row) {
        const int member = t.bench[std::size_t(row - 1)];
        place(t.figures[std::size_t(member)].substitutedOff > 0 ? "came-off" : "bench", row, member);
    }
    return Hand(w, json + ']');
}

// The match's state as the tick log's line shows it, in the log's column order: the tick,
// MatchEvent, PlayPhase, BallHolder, MatchMinute, then for entities 1..23 X, Y, VX, VY,
// HasBall. 120 doubles, valid until the next call; null for a bad handle.
KW_EXPORT const double* kw_host_state(int handle) {
    static double state[5 + 5 * EntityCount];
    WebMatch* w = Find(handle);
    if (!w) return nullptr;
    const Match& m = w->watching.Shown();
    double* s = state;
    for (long v : {long(m.Flow.ticks), long(m.MatchEvent), long(m.PlayPhase), long(m.BallHolder), long(m.MatchMinute)})
        *s++ = double(v);
    for (int i = 1; i <= EntityCount; ++i) {
        const Entity& e = m.Entities[std::size_t(i)];
        *s++ = e.X;
        *s++ = e.Y;
        *s++ = e.VX;
        *s++ = e.VY;
        *s++ = e.HasBall ? 1 : 0;
    }
    return state;
}

// ---- Calls for either team ----------------------------------------------------------------------

// What a host's call came to, numbered as the C interface's KESTRAVA_INPUT_*.
enum HostOutcome { Taken = 0, MatchClosed = 1, MatchFinished = 2, NotWatched = 3 };

// Team 1 or 2 plays tactic 0..3 from the next tick on: the outcome, or -1 (kw_error says why).
KW_EXPORT int kw_host_tactic(int handle, int team, int tactic) {
    WebMatch* w = Find(handle);
    if (!w) return Refuse(-1, "the match is not open");
    if (team != 1 && team != 2) return Refuse(-1, "there are teams 1 and 2, not " + std::to_string(team));
    if (!IsTactic(tactic)) return Refuse(-1, "tactic " + std::to_string(tactic) + " is not a tactic (0..3)");
    Match& m = w->m;
    if (m.Flow.closed) return MatchClosed;
    if (!m.WatchMatch) return NotWatched;
    ChangeTactic(m, team, tactic);
    return Taken;
}

// Team 1 or 2 takes off its player of pitch row 1..11 for the one of bench row 1.. (at most
// four rows, and no more than its bench has), in its turn with every other substitution: the
// outcome, or -1 (kw_error says why).
KW_EXPORT int kw_host_substitute(int handle, int team, int pitchRow, int benchRow) {
    WebMatch* w = Find(handle);
    if (!w) return Refuse(-1, "the match is not open");
    if (team != 1 && team != 2) return Refuse(-1, "there are teams 1 and 2, not " + std::to_string(team));
    Match& m = w->m;
    const int benchRows = std::min<int>(TeamSheet::BenchRows, m.Players.team[std::size_t(team - 1)].benchCount);
    if (pitchRow < 1 || pitchRow > TeamSheet::PitchRows)
        return Refuse(-1, "the pitch row is 1..11, not " + std::to_string(pitchRow));
    if (benchRows == 0) return Refuse(-1, "team " + std::to_string(team) + " has nobody on the bench");
    if (benchRow < 1 || benchRow > benchRows)
        return Refuse(-1, "team " + std::to_string(team) + "'s bench rows are 1.." + std::to_string(benchRows) +
                              ", not " + std::to_string(benchRow));
    if (m.Flow.closed) return MatchClosed;
    if (!m.WatchMatch) return NotWatched;
    return RaiseSubstitution(m, pitchRow, benchRow, team) ? Taken : MatchFinished;
}

// ---- The host's result provider ------------------------------------------------------------------

// On: the package's provider of this match answers every close from now on (through
// kwHostProvider); off: the match file's own again. A close its provider fails is undone and
// the call that closed answers the provider's failure (HostCallFailed).
KW_EXPORT int kw_host_set_provider(int handle, int on) {
    WebMatch* w = Find(handle);
    if (!w) return 0;
    if (!on) {
        w->observer.SetProvider(view::ProviderOf(w->file));
        return 1;
    }
    w->observer.SetProvider([handle](int team1Id, int team2Id, int& goals1, int& goals2) {
        int goals[2] = {0, 0};
        if (kw_ask_host_provider(handle, team1Id, team2Id, goals) != 0)
            throw HostProviderFailed("the result provider could not answer");
        goals1 = goals[0];
        goals2 = goals[1];
    });
    return 1;
}

// ---- Squads and a match file of the host's values ------------------------------------------------

// Forgets the squads given so far.
KW_EXPORT void kw_squads_clear() {
    pendingSquads = {};
    lastSquadFault = "null";
}

// Team 1 or 2 has a squad, named `name` (UTF-8, may be empty).
KW_EXPORT void kw_squads_team(int team, const char* name) {
    if (team != 1 && team != 2) return;
    PendingSquad(team).emplace().name = name ? name : "";
}

// A player at the end of team 1 or 2's pitch list (bench 0) or bench (1): the host's id (-1:
// not given), his name ("": not given), shirt number (0: not given) and the seven ratings in
// their order (engine/squads.h), checked when the file is made.
KW_EXPORT void kw_squads_player(int team, int bench, double id, const char* name, int number, const int* ratings) {
    if ((team != 1 && team != 2) || !PendingSquad(team)) return;
    SquadPlayer p;
    p.id = id >= 0 && id <= double(MaxPlayerId) && id == std::trunc(id) ? std::int64_t(id) : NoPlayerId;
    p.name = name ? name : "";
    p.number = number;
    for (int k = 0; k < RatingCount; ++k)
        p.ratings.value[std::size_t(k)] = std::uint8_t(ratings && IsRating(ratings[k]) ? ratings[k] : 0);
    (bench ? PendingSquad(team)->bench : PendingSquad(team)->pitch).push_back(std::move(p));
}

// Where the last refused squads were wrong: {team, part, row, field}, or null.
KW_EXPORT const char* kw_squads_fault() { return lastSquadFault.c_str(); }

// The match file of a new match: the header of `text` (a match file the package wrote from
// the host's values, checked by the program's reader) with the squads given since
// kw_squads_clear, checked as the library checks them, and the user's team named directly
// (1 or 2; 0 by the club ids). Null when refused: kw_error() says why, kw_squads_fault()
// where for a squad.
KW_EXPORT const char* kw_host_match_file(const std::uint8_t* text, int length, int userTeam) {
    static std::string written;
    lastSquadFault = "null";
    MatchFile file;
    std::string error;
    if (!text || length < 0 ||
        !ReadMatchFile(std::string_view(reinterpret_cast<const char*>(text), std::size_t(length)), file, error)) {
        SetError(error);
        return nullptr;
    }
    if (userTeam < 0 || userTeam > 2) {
        SetError("userTeam is 1 or 2 (0: by the club ids), not " + std::to_string(userTeam));
        return nullptr;
    }
    if (const std::optional<SquadError> e = CheckSquads(pendingSquads[0], pendingSquads[1])) {
        static constexpr const char* parts[] = {"team", "pitch", "bench"};
        lastSquadFault = "{\"team\":" + std::to_string(e->team) + ",\"part\":\"" + parts[int(e->part)] +
                         "\",\"row\":" + std::to_string(e->row) + ",\"field\":" + JsonText(e->field) + '}';
        SetError(e->message);
        return nullptr;
    }
    file.userTeam = userTeam;
    file.squad1 = pendingSquads[0];
    file.squad2 = pendingSquads[1];
    written = WriteMatchFile(file);
    SetError("");
    return written.c_str();
}
