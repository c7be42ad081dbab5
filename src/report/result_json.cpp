// One match's result object: host values, the result and how it came about, every figure;
// and --json's document around many of them.
#include "report/result_json.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "engine/tactics.h"

namespace kestrava::app {

using report::Json;

namespace {

const char* const kFigureKeys[] = {"goals",      "penalties", "penalty_goals", "shots",
                                   "free_kicks", "corners",   "possession"};

Json TacticText(int code) {
    const std::string_view key = TacticKey(code);
    return key.empty() ? Json("unknown") : Json(key);
}

const char* EndKey(MatchEnd end) {
    switch (end) {
    case MatchEnd::Finished: return "finished";
    case MatchEnd::ClosedEarly: return "closed_early";
    case MatchEnd::DecidedOnClosing: return "decided_on_closing";
    }
    return "finished";
}

Json Count(double value) {
    // The report's figures are whole counts and per cents; a mean keeps its fraction.
    return value == std::floor(value) && std::fabs(value) < 1e15 ? Json(static_cast<long long>(value)) : Json(value);
}

// Each line as {"event": index in "events" (null for a milestone of the clock), "minute": 12,
// "text": "..."}; the text is the commentary's Russian line, \u-escaped so that the line
// stays ASCII.
std::string CommentaryJson(const std::vector<view::CommentaryLine>& lines) {
    Json array = Json::Array();
    for (const view::CommentaryLine& l : lines) {
        Json o = Json::SortedObject();
        o.Set("minute", l.minute);
        o.Set("text", l.text);
        o.Set("event", l.milestone ? Json() : Json(static_cast<long long>(l.event)));
        array.Append(std::move(o));
    }
    return report::AsciiJson(array.Text());
}

Json Pair(Json team1, Json team2) { return Json::Array({std::move(team1), std::move(team2)}); }

// Shares and goals to four places: the figures are counts of futures, and more digits would
// only be noise in the line.
Json Rounded(double value) { return std::round(value * 10000.0) / 10000.0; }

Json ChancesJson(const std::vector<ChancesPoint>& points) {
    Json array = Json::Array();
    for (const ChancesPoint& c : points) {
        Json o = Json::SortedObject();
        o.Set("minute", c.minute);
        o.Set("score", Pair(c.goals1, c.goals2));
        o.Set("futures", c.futures);
        o.Set("team1", Rounded(c.team1));
        o.Set("draw", Rounded(c.draw));
        o.Set("team2", Rounded(c.team2));
        o.Set("expected_goals", Pair(Rounded(c.expectedGoals1), Rounded(c.expectedGoals2)));
        if (c.cup) {
            o.Set("through", Pair(Rounded(c.through1), Rounded(c.through2)));
            o.Set("decided_on_closing", Rounded(c.decidedOnClosing));
        }
        array.Append(std::move(o));
    }
    return array;
}

// A team's members in squad order (the eleven who started, then the bench), each with every
// figure. Distances in pitch pixels and in metres (105 m between the goal lines).
Json PlayersJson(const std::vector<MatchReport::PlayerLine>& lines) {
    Json array = Json::Array();
    for (const MatchReport::PlayerLine& p : lines) {
        const PlayerTally& f = p.figures;
        const double pixels = double(f.distance) / double(DistanceUnitsPerPixel);
        Json o = Json::SortedObject();
        o.Set("id", static_cast<long long>(p.card.id));
        o.Set("name", p.card.name);
        o.Set("number", p.card.number);
        o.Set("on_pitch", p.onPitch);
        o.Set("goals", f.goals);
        o.Set("own_goals", f.ownGoals);
        o.Set("shots", f.shots);
        o.Set("fouls_committed", f.foulsCommitted);
        o.Set("fouls_suffered", f.foulsSuffered);
        o.Set("free_kicks", f.freeKicks);
        o.Set("penalties", f.penalties);
        o.Set("corners", f.corners);
        o.Set("touches", f.touches);
        o.Set("minutes", f.minutes);
        o.Set("distance_pixels", std::round(pixels * 10.0) / 10.0);
        o.Set("distance_metres", std::round(DistanceMetres(f)));
        o.Set("substituted_on", f.substitutedOn);
        o.Set("substituted_off", f.substitutedOff);
        array.Append(std::move(o));
    }
    return array;
}

bool NamesTeam(MatchEventKind kind) {
    switch (kind) {
    case MatchEventKind::Goal:
    case MatchEventKind::Penalty:
    case MatchEventKind::FreeKick:
    case MatchEventKind::Corner:
    case MatchEventKind::GoalKick:
    case MatchEventKind::Shot:
    case MatchEventKind::Substitution:
    case MatchEventKind::Tactic: return true;
    default: return false;
    }
}

bool NamesPlayer(MatchEventKind kind) {
    return kind == MatchEventKind::Goal || kind == MatchEventKind::Penalty || kind == MatchEventKind::FreeKick ||
           kind == MatchEventKind::Shot || kind == MatchEventKind::Substitution;
}

Json OrNull(int value) { return value != 0 ? Json(value) : Json(); }

bool OwnGoal(const MatchEventRecord& e) { return e.player != 0 && TeamOf(e.player) != e.team; }

}  // namespace

Json EventsJson(const std::vector<MatchEventRecord>& events,
                const std::array<std::vector<MatchReport::PlayerLine>, 2>* players) {
    Json array = Json::Array();
    // The member a team sheet number stands for (the sheet lists members 1.. in squad order).
    const auto card = [&](int team, int sheetNumber) -> const MemberCard* {
        if (!players || team < 1 || team > 2 || sheetNumber < 1) return nullptr;
        const auto& list = (*players)[std::size_t(team - 1)];
        return std::size_t(sheetNumber) <= list.size() ? &list[std::size_t(sheetNumber - 1)].card : nullptr;
    };
    const auto named = [](Json& o, const std::string& prefix, const MemberCard* c) {
        if (!c) return;
        o.Set(prefix + "id", static_cast<long long>(c->id));
        o.Set(prefix + "name", c->name);
        o.Set(prefix + "shirt", c->number);
    };
    for (const MatchEventRecord& e : events) {
        Json o = Json::SortedObject();
        o.Set("kind", EventKindKey(e.kind));
        o.Set("tick", static_cast<long long>(e.tick));
        o.Set("minute", e.minute);
        if (NamesTeam(e.kind)) o.Set("team", e.team);
        if (NamesPlayer(e.kind)) o.Set("player", OrNull(e.player));
        if (NamesPlayer(e.kind) && e.kind != MatchEventKind::Substitution) o.Set("number", OrNull(e.number));
        if (e.kind == MatchEventKind::Goal) {
            o.Set("penalty", e.penalty);
            o.Set("own_goal", OwnGoal(e));
        }
        if (NamesPlayer(e.kind) && e.kind != MatchEventKind::Substitution && e.player != 0)
            named(o, "player_", card(TeamOf(e.player), e.number));
        if (e.kind == MatchEventKind::Substitution) {
            o.Set("off", e.off);
            o.Set("on", e.on);
            named(o, "off_", card(e.team, e.off));
            named(o, "on_", card(e.team, e.on));
        }
        if (e.kind == MatchEventKind::Tactic) o.Set("tactic", TacticKey(e.tactic));
        if (e.kind == MatchEventKind::Goal || e.kind == MatchEventKind::Finish || e.kind == MatchEventKind::Closed)
            o.Set("score", Pair(e.goals1, e.goals2));
        array.Append(std::move(o));
    }
    return array;
}

std::string FigureKey(int index) {
    return index >= 0 && index < int(std::size(kFigureKeys)) ? std::string(kFigureKeys[index]) : std::string();
}

std::string FormatMatchJsonLine(const PlayedMatch& match, bool withEvents) {
    const MatchReport& r = match.report;
    const bool cup = r.competition == 1;
    // A host reading the line by eye wants the seed and the result first, so the object is
    // written key by key in this order.
    Json o = Json::Object();
    o.Set("schema", ResultSchema);
    // Seeds are at most 2^63 - 1, so they fit a JSON integer.
    o.Set("seed", match.seed ? Json(static_cast<long long>(*match.seed)) : Json());
    o.Set("competition", cup ? "cup" : "league");
    o.Set("round", r.roundCode);
    o.Set("team1_id", r.team1Id);
    o.Set("team2_id", r.team2Id);
    o.Set("user_club", r.userClubId);
    o.Set("user_team", r.userTeam);
    o.Set("watched", r.watched);
    o.Set("final_score", Pair(r.result.finalGoals1, r.result.finalGoals2));
    o.Set("decided_score", cup ? Pair(r.result.decidedGoals1, r.result.decidedGoals2) : Json());
    // The side that goes through (cup) or won (league); 0 for a league draw.
    o.Set("winner", r.result.winner);
    o.Set("ended_by", EndKey(r.result.endedBy));
    o.Set("provider", r.provider == ProviderKind::Random ? "random" : "zero");
    o.Set("provider_requests", r.result.providerRequests);
    o.Set("minute", r.result.minute);
    o.Set("walked_off", r.result.walkedOff);
    for (int k = 0; k < int(r.numbers.size()) && k < int(std::size(kFigureKeys)); ++k)
        o.Set(kFigureKeys[k], Pair(Count(r.numbers[k].second.first), Count(r.numbers[k].second.second)));
    o.Set("tactics", Pair(TacticText(r.tactic1), TacticText(r.tactic2)));
    o.Set("ticks", static_cast<long long>(r.ticks));
    const bool squads = !r.players[0].empty() || !r.players[1].empty();
    if (squads) o.Set("players", Pair(PlayersJson(r.players[0]), PlayersJson(r.players[1])));
    if (withEvents) o.Set("events", EventsJson(r.events, squads ? &r.players : nullptr));
    // Last, so that a reader of the keys before it sees them as they always were. It tells the
    // events, so a lean line (--no-events) leaves it out with them.
    if (withEvents) o.Set("commentary", Json::Raw(CommentaryJson(r.commentary)));
    if (!r.chances.empty()) o.Set("chances", ChancesJson(r.chances));
    return o.Text();
}

// ---- Many matches -----------------------------------------------------------------------------

void SummaryBuilder::Add(const PlayedMatch& match) {
    const auto& numbers = match.report.numbers;
    if (count_ == 0) {
        header_ = match.report.header;
        firstSeed_ = match.seed;
        for (const auto& [title, values] : numbers) {
            FigureSummary s;
            s.title = title;
            s.min[0] = s.max[0] = values.first;
            s.min[1] = s.max[1] = values.second;
            sums_.push_back(s);
        }
    }
    if (count_ > 0 && !(match.seed && lastSeed_ && *match.seed == *lastSeed_ + 1)) seedsInARow_ = false;
    lastSeed_ = match.seed;
    ++count_;
    for (std::size_t i = 0; i < sums_.size() && i < numbers.size(); ++i) {
        const double v[2] = {numbers[i].second.first, numbers[i].second.second};
        for (int team = 0; team < 2; ++team) {
            sums_[i].mean[team] += v[team];
            sums_[i].min[team] = std::min(sums_[i].min[team], v[team]);
            sums_[i].max[team] = std::max(sums_[i].max[team], v[team]);
        }
    }
}

std::vector<FigureSummary> SummaryBuilder::Figures() const {
    std::vector<FigureSummary> summary = sums_;
    for (FigureSummary& s : summary)
        for (double& mean : s.mean) mean /= double(count_);
    return summary;
}

std::string JsonDocumentOpening() { return "{\"schema\": " + std::to_string(ResultSchema) + ",\n\"matches\": ["; }

std::string JsonDocumentMatch(long long index, const PlayedMatch& match, bool withEvents) {
    return (index == 0 ? "\n  " : ",\n  ") + FormatMatchJsonLine(match, withEvents);
}

std::string JsonDocumentClosing(const SummaryBuilder& builder) {
    Json figures = Json::SortedObject();
    const std::vector<FigureSummary> summary = builder.Figures();
    for (std::size_t k = 0; k < summary.size(); ++k) {
        const FigureSummary& s = summary[k];
        Json figure = Json::SortedObject();
        for (int team = 0; team < 2; ++team) {
            Json values = Json::SortedObject();
            values.Set("mean", Count(s.mean[team]));
            values.Set("min", Count(s.min[team]));
            values.Set("max", Count(s.max[team]));
            figure.Set(team == 0 ? "team1" : "team2", std::move(values));
        }
        figures.Set(FigureKey(int(k)), std::move(figure));
    }
    Json summaryObject = Json::SortedObject();
    summaryObject.Set("matches", builder.Count());
    summaryObject.Set("figures", std::move(figures));
    std::string text = builder.Count() == 0 ? "],\n" : "\n],\n";
    text += "\"summary\": " + summaryObject.Text() + "}\n";
    return text;
}

}  // namespace kestrava::app
