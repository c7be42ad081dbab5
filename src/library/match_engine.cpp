// The engine library's match object (include/kestrava/match.h): a Match with its flow, the
// host's hooks and provider, and the guards around everything a host hands in. A match is
// started, run and closed by the view's driver of a match (view/match_driver.h), as a headless
// run of the program is, so a host gets the same match and the same result as
// `kestrava --headless` for the same values and seed; its events are the match's own records.
#include "kestrava/match.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "engine/closing_rule.h"
#include "engine/flow.h"
#include "engine/futures.h"
#include "engine/host_values.h"
#include "engine/match_events.h"
#include "engine/match_file.h"
#include "engine/players.h"
#include "engine/random.h"
#include "engine/random_result.h"
#include "engine/restarts.h"
#include "engine/tactics.h"
#include "engine/tick_log.h"
#include "engine/time_machine.h"
#include "render/draw_entity.h"
#include "view/commentary.h"
#include "view/figures.h"
#include "view/match_driver.h"

namespace kestrava {

namespace {

static_assert(MatchEngine::MaxTimeMs == MatchFileMaxTime, "a match file holds every moment a match can reach");
static_assert(MatchEngine::TickMs == kestrava::TickMs);
static_assert(int(SquadIssue::Part::Bench) == int(SquadError::Part::Bench) &&
              int(SquadIssue::Part::Pitch) == int(SquadError::Part::Pitch));
static_assert(MatchEngine::MaxFutures == kestrava::MaxFutures &&
              MatchEngine::MaxFutureThreads == kestrava::MaxFutureThreads);
static_assert(int(EventKind::Tactic) == int(MatchEventKind::Tactic), "the event kinds keep the engine's numbers");

// A hook or provider with the lock that makes its calls take turns: shared by a match and
// its copies, so a function written for one match is never entered twice at once. Recursive:
// a hook may drive another match (not its own) that shares it, on the same thread.
template <class F>
struct Shared {
    explicit Shared(F f) : fn(std::move(f)) {}
    std::recursive_mutex lock;
    const F fn;
};

template <class F>
std::shared_ptr<Shared<F>> MakeShared(F f) {
    return f ? std::make_shared<Shared<F>>(std::move(f)) : nullptr;
}

std::string Named(const char* call, const std::string& what) {
    return std::string("kestrava::MatchEngine::") + call + ": " + what;
}

// A squad's bench may be shorter than the lists' four rows (0..12 members, at most 4 offered):
// a row past it names nobody, so it is refused here rather than dropped by the flow.
void CheckBenchRow(const char* call, const Match& m, int team, int benchRow) {
    const int benchRows =
        std::min<int>(TeamSheet::BenchRows, m.Players.team[static_cast<std::size_t>(team - 1)].benchCount);
    if (benchRows == 0)
        throw std::invalid_argument(Named(call, "team " + std::to_string(team) + " has nobody on the bench"));
    if (benchRow > benchRows)
        throw std::invalid_argument(Named(call, "team " + std::to_string(team) + "'s bench rows are 1.." +
                                                    std::to_string(benchRows) + ", not " + std::to_string(benchRow)));
}

// The one check of host values (engine/host_values.h): the first problem it finds.
void CheckValues(const HostValues& v) {
    const std::vector<std::string> problems = HostValuesProblems(v);
    if (!problems.empty()) throw std::invalid_argument(Named("MatchEngine", problems.front()));
}

void CheckSeed(std::uint64_t seed) {
    if (seed > MatchFileMaxSeed)
        throw std::invalid_argument(
            Named("MatchEngine", "a seed is 0..9223372036854775807 (2^63-1), not " + std::to_string(seed)));
}

// The engine's squad of a host's, or the fault that keeps it off the pitch (a rating beyond
// what CheckSquad can be shown, said as it says it).
TeamSquad EngineSquad(const Squad& squad, int team, std::string& fault, SquadError& where) {
    TeamSquad t;
    t.name = squad.name;
    const auto player = [&](const Player& p, const char* list, std::size_t row) {
        SquadPlayer q;
        q.id = p.id;
        q.name = p.name;
        q.number = p.number;
        const int values[RatingCount] = {p.ratings.pace,       p.ratings.ballControl, p.ratings.passing,
                                         p.ratings.shooting,   p.ratings.tackling,    p.ratings.discipline,
                                         p.ratings.goalkeeping};
        for (int k = 0; k < RatingCount; ++k) {
            if ((values[k] < 0 || values[k] > 255) && fault.empty()) {
                where.team = team;
                where.part = list[0] == 'p' ? SquadError::Part::Pitch : SquadError::Part::Bench;
                where.row = int(row + 1);
                where.field = "rating \"" + std::string(RatingKey(k)) + "\"";
                fault = "team " + std::to_string(team) + ", " + list + " row " + std::to_string(row + 1) +
                        ", rating \"" + std::string(RatingKey(k)) + "\": " + std::to_string(values[k]) +
                        " is out of range; ratings are whole numbers 1..99";
            }
            q.ratings.value[static_cast<std::size_t>(k)] =
                static_cast<std::uint8_t>(values[k] < 0 || values[k] > 255 ? 0 : values[k]);
        }
        return q;
    };
    for (std::size_t k = 0; k < squad.pitch.size(); ++k) t.pitch.push_back(player(squad.pitch[k], "pitch", k));
    for (std::size_t k = 0; k < squad.bench.size(); ++k) t.bench.push_back(player(squad.bench[k], "bench", k));
    return t;
}

}  // namespace

std::optional<SquadIssue> SquadFault(const Squad& squad, int team) {
    SquadIssue issue;
    issue.team = team;
    if (team != 1 && team != 2) {
        issue.team = 0;
        issue.message = "team " + std::to_string(team) + ": there are teams 1 and 2";
        return issue;
    }
    std::string fault;
    SquadError where;
    const TeamSquad t = EngineSquad(squad, team, fault, where);
    if (fault.empty()) {
        const auto e = CheckSquad(t, team);
        if (!e) return std::nullopt;
        where = *e;
        fault = e->message;
    }
    issue.part = SquadIssue::Part(int(where.part));
    issue.row = where.row;
    issue.field = where.field;
    issue.message = fault;
    return issue;
}

const char* Version() { return KESTRAVA_VERSION_STRING; }
int VersionNumber() { return KESTRAVA_VERSION_NUMBER; }

const char* EventKindKey(EventKind kind) {
    const int k = int(kind);
    return k >= 0 && k <= int(EventKind::Tactic) ? kestrava::EventKindKey(MatchEventKind(k)) : "";
}

const char* InputOutcomeText(InputOutcome outcome) {
    switch (outcome) {
    case InputOutcome::Taken: return "taken";
    case InputOutcome::MatchClosed: return "the match is closed: its result has been handed back";
    case InputOutcome::MatchFinished: return "the match is finished: no substitution from the final whistle on";
    case InputOutcome::NotWatched: return "the match is not watched: nobody on the pitch moves";
    }
    return "unknown outcome";
}

struct MatchEngine::State {
    Match m;
    HostValues values;  // as the match started: a match file's header
    std::shared_ptr<Shared<EffectHook>> effect;
    std::shared_ptr<Shared<ResultProvider>> provider;
    std::shared_ptr<Shared<TickHook>> tick;
    // The built-in random provider of a match file that names it; answers when the host has
    // set no provider of its own. Part of the match's value: a copy asks its own stream.
    std::optional<RandomResult> random;
    // The match as it was shown, for looking back: shared with copies (their past is its past).
    std::shared_ptr<const Match> start;
    // RunToEnd's or CloseAt's closing rule: its minute, and whether its close is on the timeline.
    view::DriveState drive;
    // The seed the futures of a match seeded from the clock are derived from (a seeded
    // match's are derived from its seed): taken from the clock once, kept with every copy.
    std::uint64_t clockFuturesSeed = 0;

    // Not part of the match's value: a copy starts with neither.
    // Inside a call that runs the match (its hooks may run). Mutable: a look back at a const
    // match is such a call too, since it runs a copy of the match's provider.
    mutable bool busy = false;
    std::exception_ptr failed;  // the first exception a hook threw during that call
    std::string line;           // the tick hook's line, kept to spare an allocation a tick

    State() = default;
    State(const State& o)
        : m(o.m),
          values(o.values),
          effect(o.effect),
          provider(o.provider),
          tick(o.tick),
          random(o.random),
          start(o.start),
          drive(o.drive),
          clockFuturesSeed(o.clockFuturesSeed) {}
    State& operator=(const State&) = delete;

    // The provider as the flow calls it: the host's (taking turns with copies), else the
    // built-in random one, else 0:0. An answer out of range is the provider's failure, refused
    // by the flow (engine/closing_rule.h): the close is undone and the host told.
    ResultProvider FlowProvider() {
        return [this](int team1Id, int team2Id, int& goals1, int& goals2) {
            if (provider) {
                std::lock_guard<std::recursive_mutex> hold(provider->lock);
                provider->fn(team1Id, team2Id, goals1, goals2);
            } else if (random) {
                random->Answer(goals1, goals2);
            }
        };
    }

    // The driver of the match for one call, with the host's hooks: made for each call, so
    // that a copied State holds no pointer into the one it was copied from. Its closes take
    // the provider as the flow calls it and are undone when that fails; its run stops after
    // the entry in which a hook failed.
    class Observer : public view::MatchDriver {
    public:
        explicit Observer(State& s) : MatchDriver(s.drive, s.FlowProvider()), s_(s) {}

        void Effect(const std::string& name) override {
            if (!s_.effect) return;
            try {
                std::lock_guard<std::recursive_mutex> hold(s_.effect->lock);
                s_.effect->fn(name);
            } catch (...) {
                if (!s_.failed) s_.failed = std::current_exception();
            }
        }
        void TickMoved(Match& m) override {
            if (s_.tick) {
                s_.line.clear();
                AppendTickLogLine(s_.line, m, m.Flow.ticks);
                try {
                    std::lock_guard<std::recursive_mutex> hold(s_.tick->lock);
                    s_.tick->fn(m.Flow.ticks, s_.line);
                } catch (...) {
                    if (!s_.failed) s_.failed = std::current_exception();
                }
            }
            MatchDriver::TickMoved(m);  // the closing rule, when the call runs to the end
        }
        bool Interrupted() override { return s_.failed != nullptr; }

    private:
        State& s_;
    };

    // Started as the program starts its matches (view/match_driver.h): declared with the host's
    // values, then a match file's or the host's squads and user's team.
    void Start(view::MatchSetup setup) {
        values = *setup.host;
        Observer o(*this);
        o.Start(m, setup);
        start = std::make_shared<const Match>(m);
    }

    // The host's squads as the match takes them: a fault is the constructor's
    // invalid_argument, naming the place.
    static void GiveSquads(const Squads& squads, view::MatchSetup& setup) {
        const std::optional<Squad>* teams[2] = {&squads.team1, &squads.team2};
        for (int team = 1; team <= 2; ++team) {
            if (!*teams[team - 1]) continue;
            std::string fault;
            SquadError where;
            const TeamSquad t = EngineSquad(**teams[team - 1], team, fault, where);
            if (fault.empty())
                if (auto e = CheckSquad(t, team)) fault = e->message;
            if (!fault.empty()) throw std::invalid_argument(Named("MatchEngine", fault));
            setup.squads[team - 1] = t;
        }
    }

    std::uint64_t FuturesSeed() const { return m.Rng.Seeded ? m.Rng.SeedValue : clockFuturesSeed; }

    void RethrowFailure() {
        if (failed) std::rethrow_exception(std::exchange(failed, nullptr));
    }
};

// Marks a match as running its hooks for the length of one call.
class MatchEngine::Busy {
public:
    explicit Busy(State& s) : s_(s) {
        s_.busy = true;
        s_.failed = nullptr;
    }
    ~Busy() { s_.busy = false; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    State& s_;
};

MatchEngine::MatchEngine(std::unique_ptr<State> state) : state_(std::move(state)) {}

MatchEngine::MatchEngine(const HostValues& values, std::uint64_t seed) {
    CheckValues(values);
    CheckSeed(seed);
    state_ = std::make_unique<State>();
    state_->Start({seed, values});
}

MatchEngine::MatchEngine(const HostValues& values) {
    CheckValues(values);
    state_ = std::make_unique<State>();
    state_->clockFuturesSeed =
        FutureMix(static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count()));
    state_->Start({std::nullopt, values});  // seeded from the clock
}

MatchEngine::MatchEngine(const HostValues& values, std::uint64_t seed, const Squads& squads) {
    CheckValues(values);
    CheckSeed(seed);
    view::MatchSetup setup{seed, values};
    State::GiveSquads(squads, setup);
    state_ = std::make_unique<State>();
    state_->Start(std::move(setup));
}

MatchEngine::MatchEngine(const HostValues& values, std::uint64_t seed, const Squads& squads, int userTeam) {
    CheckValues(values);
    CheckSeed(seed);
    if (userTeam < 0 || userTeam > 2)
        throw std::invalid_argument(
            Named("MatchEngine", "the user's team " + std::to_string(userTeam) + " is none: 1 or 2 (0: by the club ids)"));
    view::MatchSetup setup{seed, values};
    State::GiveSquads(squads, setup);
    setup.userTeam = userTeam;
    state_ = std::make_unique<State>();
    state_->Start(std::move(setup));
}

MatchEngine::MatchEngine(const MatchEngine& other) {
    const State& s = other.Read("MatchEngine(const MatchEngine&)");
    if (s.busy) throw std::logic_error(Named("MatchEngine", "a match cannot be copied from inside its own hook"));
    state_ = std::make_unique<State>(s);
}

MatchEngine& MatchEngine::operator=(const MatchEngine& other) {
    if (this == &other) return *this;
    const State& s = other.Read("operator=");
    if (s.busy || (state_ && state_->busy))
        throw std::logic_error(Named("operator=", "a match cannot be copied from or into inside its own hook"));
    state_ = std::make_unique<State>(s);
    return *this;
}

MatchEngine::MatchEngine(MatchEngine&& other) noexcept = default;
MatchEngine& MatchEngine::operator=(MatchEngine&& other) noexcept = default;
MatchEngine::~MatchEngine() = default;

MatchEngine::State& MatchEngine::Use(const char* call) {
    if (!state_) throw std::logic_error(Named(call, "this MatchEngine has been moved from"));
    if (state_->busy)
        throw std::logic_error(Named(call,
                                     "called from the match's own hook or provider; a match cannot be driven "
                                     "from inside itself"));
    return *state_;
}

const MatchEngine::State& MatchEngine::Read(const char* call) const {
    if (!state_) throw std::logic_error(Named(call, "this MatchEngine has been moved from"));
    return *state_;
}

MatchEngine MatchEngine::FromMatchFile(std::string_view text) {
    MatchFile file;
    std::string error;
    if (!ReadMatchFile(text, file, error)) throw std::invalid_argument(Named("FromMatchFile", error));
    const view::MatchSetup setup = view::SetupOf(file);
    CheckValues(*setup.host);
    auto state = std::make_unique<State>();
    // A random provider of the match's own value, so that a copy asks its own stream.
    if (file.provider == MatchFile::Provider::Random) state->random.emplace(file.seed);
    state->Start(setup);
    return MatchEngine(std::move(state));
}

void MatchEngine::SetEffectHook(EffectHook hook) { Use("SetEffectHook").effect = MakeShared(std::move(hook)); }

void MatchEngine::SetResultProvider(ResultProvider provider) {
    Use("SetResultProvider").provider = MakeShared(std::move(provider));
}

void MatchEngine::SetTickHook(TickHook hook) { Use("SetTickHook").tick = MakeShared(std::move(hook)); }

std::int64_t MatchEngine::Now() const { return Read("Now").m.Time.Now(); }

void MatchEngine::AdvanceTo(std::int64_t ms) {
    State& s = Use("AdvanceTo");
    if (ms < s.m.Time.Now() || ms > MaxTimeMs)
        throw std::invalid_argument(
            Named("AdvanceTo", std::to_string(ms) + " ms lies outside the match's time to come (" +
                                   std::to_string(s.m.Time.Now()) + " .. " + std::to_string(MaxTimeMs) + " ms)"));
    Busy busy(s);
    State::Observer o(s);
    o.AdvanceTo(s.m, ms);
    s.RethrowFailure();
}

void MatchEngine::Step() {
    State& s = Use("Step");
    // As AdvanceTo(Now() + TickMs) would say.
    if (s.m.Time.Now() > MaxTimeMs - TickMs)
        throw std::invalid_argument(Named("Step", "a tick from " + std::to_string(s.m.Time.Now()) +
                                                      " ms goes beyond the match's last moment (" +
                                                      std::to_string(MaxTimeMs) + " ms)"));
    AdvanceTo(s.m.Time.Now() + TickMs);
}

void MatchEngine::AdvanceToMinute(int minute) {
    State& s = Use("AdvanceToMinute");
    if (minute < 1 || minute > MaxMinute)
        throw std::invalid_argument(Named(
            "AdvanceToMinute", "a minute is 1.." + std::to_string(MaxMinute) + ", not " + std::to_string(minute)));
    Busy busy(s);
    State::Observer o(s);
    o.AdvanceToMinute(s.m, minute);
    s.RethrowFailure();
}

MatchResult MatchEngine::RunToEnd() {
    State& s = Use("RunToEnd");
    if (!s.drive.closeScheduled) s.drive.closeAt = 0;
    RunClosing(s);
    return Result();
}

MatchResult MatchEngine::CloseAt(int minute) {
    State& s = Use("CloseAt");
    if (minute < 1 || minute > MaxMinute)
        throw std::invalid_argument(
            Named("CloseAt", "a minute is 1.." + std::to_string(MaxMinute) + ", not " + std::to_string(minute)));
    if (!s.drive.closeScheduled) s.drive.closeAt = minute;
    RunClosing(s);
    return Result();
}

void MatchEngine::RunClosing(State& s) {
    Busy busy(s);
    State::Observer o(s);
    // Not watched: the rule closes it after its first tick, as a headless run does. A close
    // already on the timeline keeps its minute.
    o.RunToEnd(s.m, s.drive.closeAt);
    s.RethrowFailure();
}

InputOutcome MatchEngine::Apply(const Input& input) {
    State& s = Use("Apply");
    Match& m = s.m;
    switch (input.kind) {
    case Input::Kind::Substitution:
        if (input.pitchRow < 1 || input.pitchRow > TeamSheet::PitchRows || input.benchRow < 1 ||
            input.benchRow > TeamSheet::BenchRows)
            throw std::invalid_argument(Named("Apply", "a substitution takes pitch row 1..11 and bench row 1..4, not " +
                                                           std::to_string(input.pitchRow) + " and " +
                                                           std::to_string(input.benchRow)));
        CheckBenchRow("Apply", m, kestrava::UserTeam(m), input.benchRow);
        if (m.Flow.closed) return InputOutcome::MatchClosed;
        if (!m.WatchMatch) return InputOutcome::NotWatched;
        // Recorded either way, as the program records it; dropped from the finish on.
        return RaiseSubstitution(m, input.pitchRow, input.benchRow) ? InputOutcome::Taken : InputOutcome::MatchFinished;
    case Input::Kind::ChangeTactic:
        if (!IsTactic(int(input.tactic)))
            throw std::invalid_argument(
                Named("Apply", "tactic " + std::to_string(int(input.tactic)) + " is not a tactic (0..3)"));
        if (m.Flow.closed) return InputOutcome::MatchClosed;
        if (!m.WatchMatch) return InputOutcome::NotWatched;
        ChangeTactic(m, kestrava::UserTeam(m), int(input.tactic));
        return InputOutcome::Taken;
    case Input::Kind::Close: {
        if (m.Flow.closed) return InputOutcome::MatchClosed;
        Busy busy(s);
        State::Observer o(s);
        o.ClickClose(m);
        s.RethrowFailure();
        return InputOutcome::Taken;
    }
    }
    throw std::invalid_argument(Named("Apply", "input kind " + std::to_string(int(input.kind)) + " is none"));
}


InputOutcome MatchEngine::Substitute(int team, int pitchRow, int benchRow) {
    State& s = Use("Substitute");
    Match& m = s.m;
    if (team != 1 && team != 2)
        throw std::invalid_argument(Named("Substitute", "there are teams 1 and 2, not " + std::to_string(team)));
    if (pitchRow < 1 || pitchRow > TeamSheet::PitchRows || benchRow < 1 || benchRow > TeamSheet::BenchRows)
        throw std::invalid_argument(Named("Substitute", "a substitution takes pitch row 1..11 and bench row 1..4, not " +
                                                            std::to_string(pitchRow) + " and " + std::to_string(benchRow)));
    CheckBenchRow("Substitute", m, team, benchRow);
    if (m.Flow.closed) return InputOutcome::MatchClosed;
    if (!m.WatchMatch) return InputOutcome::NotWatched;
    return RaiseSubstitution(m, pitchRow, benchRow, team) ? InputOutcome::Taken : InputOutcome::MatchFinished;
}

InputOutcome MatchEngine::PlayTactic(int team, Tactic tactic) {
    State& s = Use("PlayTactic");
    Match& m = s.m;
    if (team != 1 && team != 2)
        throw std::invalid_argument(Named("PlayTactic", "there are teams 1 and 2, not " + std::to_string(team)));
    if (!IsTactic(int(tactic)))
        throw std::invalid_argument(
            Named("PlayTactic", "tactic " + std::to_string(int(tactic)) + " is not a tactic (0..3)"));
    if (m.Flow.closed) return InputOutcome::MatchClosed;
    if (!m.WatchMatch) return InputOutcome::NotWatched;
    ChangeTactic(m, team, int(tactic));
    return InputOutcome::Taken;
}

Phase MatchEngine::CurrentPhase() const { return view::PhaseOf(Read("CurrentPhase").m); }

int MatchEngine::Minute() const { return Read("Minute").m.Flow.shownMinute; }

int MatchEngine::Goals(int team) const {
    const Match& m = Read("Goals").m;
    return team == 1 || team == 2 ? DisplayedGoals(m, team) : 0;
}

std::optional<std::string> MatchEngine::Banner() const {
    const Match& m = Read("Banner").m;
    if (!m.Flow.bannerUp) return std::nullopt;
    return m.Flow.bannerWord;
}

std::vector<GoalEvent> MatchEngine::GoalEvents() const {
    std::vector<GoalEvent> goals;
    for (const MatchEventRecord& e : Read("GoalEvents").m.Events)
        if (e.kind == MatchEventKind::Goal) goals.push_back({e.team, e.minute, e.number, TeamOf(e.player), e.penalty});
    return goals;
}

std::vector<Event> MatchEngine::Events() const {
    const Match& m = Read("Events").m;
    std::vector<Event> events;
    events.reserve(m.Events.size());
    for (const MatchEventRecord& e : m.Events) {
        Event v;
        v.kind = EventKind(int(e.kind));
        v.minute = e.minute;
        v.tick = e.tick;
        v.timeMs = e.time;
        v.team = e.team;
        v.player = e.number;
        v.playerTeam = TeamOf(e.player);
        v.penalty = e.penalty;
        v.off = e.off;
        v.on = e.on;
        v.tactic = e.tactic;
        v.goals1 = e.goals1;
        v.goals2 = e.goals2;
        events.push_back(v);
    }
    return events;
}

std::vector<CommentaryLine> MatchEngine::Commentary(std::size_t firstLine) const {
    std::vector<CommentaryLine> lines;
    for (view::CommentaryLine& l : view::Commentary(Read("Commentary").m, firstLine))
        lines.push_back({l.minute, l.event, EventKind(int(l.kind)), l.milestone, std::move(l.text)});
    return lines;
}

MatchStatistics MatchEngine::Statistics() const {
    const Match& m = Read("Statistics").m;
    MatchStatistics s;
    s.goals[0] = DisplayedGoals(m, 1);
    s.goals[1] = DisplayedGoals(m, 2);
    s.penalties[0] = m.Penalties1;
    s.penalties[1] = m.Penalties2;
    s.penaltyGoals[0] = m.PenaltyGoals1;
    s.penaltyGoals[1] = m.PenaltyGoals2;
    s.shots[0] = m.Shots1;
    s.shots[1] = m.Shots2;
    s.freeKicks[0] = m.FreeKicks1;
    s.freeKicks[1] = m.FreeKicks2;
    s.corners[0] = m.Corners1;
    s.corners[1] = m.Corners2;
    s.possessionMinutes[0] = m.Possession1;
    s.possessionMinutes[1] = m.Possession2;
    s.minutes = m.MatchMinute;
    return s;
}

std::vector<int> MatchEngine::EventEntities() const {
    const Match& m = Read("EventEntities").m;
    std::vector<int> entities;
    entities.reserve(m.Events.size());
    for (const MatchEventRecord& e : m.Events) entities.push_back(e.player);
    return entities;
}

int PossessionPercent(const MatchStatistics& statistics, int team) {
    if (team != 1 && team != 2)
        throw std::invalid_argument(Named("PossessionPercent", "there are teams 1 and 2, not " + std::to_string(team)));
    return view::PossessionPercent(statistics.possessionMinutes[team - 1], statistics.minutes);
}

int MatchEngine::UserTeam() const { return kestrava::UserTeam(Read("UserTeam").m); }

std::vector<PlayerStatistics> MatchEngine::Players(int team) const {
    const Match& m = Read("Players").m;
    if (team != 1 && team != 2)
        throw std::invalid_argument(Named("Players", "there are teams 1 and 2, not " + std::to_string(team)));
    std::vector<PlayerStatistics> players;
    const int size = SquadSize(m, team);
    players.reserve(static_cast<std::size_t>(size));
    for (int member = 0; member < size; ++member) {
        const MemberCard card = PlayerCard(m, team, member);
        const PlayerTally f = kestrava::PlayerFigures(m, team, member);
        PlayerStatistics p;
        p.team = team;
        p.member = member;
        p.id = card.id;
        p.name = card.name;
        p.number = card.number;
        p.onPitch = EntityOf(m, team, member) != 0;
        p.goals = f.goals;
        p.ownGoals = f.ownGoals;
        p.shots = f.shots;
        p.foulsCommitted = f.foulsCommitted;
        p.foulsSuffered = f.foulsSuffered;
        p.freeKicks = f.freeKicks;
        p.penalties = f.penalties;
        p.corners = f.corners;
        p.touches = f.touches;
        p.minutes = f.minutes;
        p.substitutedOn = f.substitutedOn;
        p.substitutedOff = f.substitutedOff;
        p.distancePixels = double(f.distance) / double(DistanceUnitsPerPixel);
        p.distanceMetres = DistanceMetres(f);
        players.push_back(std::move(p));
    }
    return players;
}

std::vector<LineupPlace> MatchEngine::Lineup(int team) const {
    const Match& m = Read("Lineup").m;
    if (team != 1 && team != 2)
        throw std::invalid_argument(Named("Lineup", "there are teams 1 and 2, not " + std::to_string(team)));
    const TeamPlayers& t = m.Players.team[std::size_t(team - 1)];
    std::vector<LineupPlace> sheet;
    const auto place = [&](LineupPlace::Where where, int row, int member) {
        const MemberCard card = PlayerCard(m, team, member);
        LineupPlace p;
        p.where = where;
        p.row = row;
        p.member = member;
        p.id = card.id;
        p.name = card.name;
        p.number = card.number;
        sheet.push_back(std::move(p));
    };
    for (int row = 1; row <= PitchPlayers; ++row) place(LineupPlace::Where::Pitch, row, t.pitch[std::size_t(row - 1)]);
    for (int row = 1; row <= t.benchCount; ++row) {
        const int member = t.bench[std::size_t(row - 1)];
        const bool off = t.figures[std::size_t(member)].substitutedOff > 0;
        place(off ? LineupPlace::Where::CameOff : LineupPlace::Where::Bench, row, member);
    }
    return sheet;
}

MatchState MatchEngine::CurrentState() const {
    const Match& m = Read("CurrentState").m;
    MatchState s;
    s.tick = m.Flow.ticks;
    s.matchEvent = m.MatchEvent;
    s.playPhase = m.PlayPhase;
    s.ballHolder = m.BallHolder;
    s.minute = m.MatchMinute;
    for (int i = 1; i <= EntityCount; ++i) {
        const Entity& e = m.Entities[std::size_t(i)];
        s.entities[i - 1] = {e.X, e.Y, e.VX, e.VY, e.HasBall};
    }
    return s;
}

void MatchEngine::DrawEntities(const PixelBuffer& target) const {
    const Match& m = Read("DrawEntities").m;
    if (!target.pixels || target.width <= 0 || target.height <= 0 || target.stride < target.width)
        throw std::invalid_argument(
            Named("DrawEntities",
                  "a pixel buffer needs pixels, a width and height above 0 and a stride of at least the "
                  "width (pixels " +
                      std::string(target.pixels ? "set" : "null") + ", width " + std::to_string(target.width) +
                      ", height " + std::to_string(target.height) + ", stride " + std::to_string(target.stride) + ")"));
    kestrava::DrawEntities(m, PixelBuffer{target.pixels, target.width, target.height, target.stride});
}

bool MatchEngine::WalkedOff() const { return Read("WalkedOff").m.MatchEvent == meEnded; }

bool MatchEngine::Closed() const { return Read("Closed").m.Flow.closed; }

MatchResult MatchEngine::Result() const { return view::ResultOf(Read("Result").m); }

std::string MatchEngine::ToMatchFile() const {
    const State& s = Read("ToMatchFile");
    if (!s.m.Rng.Seeded)
        throw std::logic_error(Named("ToMatchFile", "a match seeded from the clock cannot be saved: give it a seed"));
    MatchFile file;
    file.seed = s.m.Rng.SeedValue;
    SetHostValues(file, s.values);
    file.provider = s.random ? MatchFile::Provider::Random : MatchFile::Provider::Zero;
    file.userTeam = s.m.UserTeamNamed;
    for (int team = 1; team <= 2; ++team)
        if (const TeamSquad* squad = HostSquad(s.m, team)) (team == 1 ? file.squad1 : file.squad2) = *squad;
    file.actions = s.m.Actions.done;
    return WriteMatchFile(file);
}

std::vector<KeyMoment> MatchEngine::Moments() const {
    std::vector<KeyMoment> moments;
    for (const MatchMoment& k : TimeMachine::Moments(Read("Moments").m))
        moments.push_back({EventKind(int(k.kind)), k.minute, k.tick, k.time, k.team});
    return moments;
}

MatchEngine MatchEngine::At(std::int64_t ms) const {
    const State& s = Read("At");
    if (s.busy) throw std::logic_error(Named("At", "a match cannot be looked back at from inside its own hook"));
    if (ms < 0 || ms > s.m.Time.Now())
        throw std::invalid_argument(Named("At", std::to_string(ms) + " ms is not a moment the match has passed (0 .. " +
                                                    std::to_string(s.m.Time.Now()) + " ms)"));
    auto state = std::make_unique<State>(s);
    if (ms == s.m.Time.Now()) return MatchEngine(std::move(state));
    // From the start, unseen, with the inputs the match has had performed where they came and
    // a close it has had answered with the provider's answers of then (the provider is not
    // asked again); a random provider from its seed again (it answers only at the closing).
    Match& m = state->m;
    m = *s.start;
    m.Actions.script = s.m.Actions.done;
    m.Actions.next = 0;
    m.Flow.providerAnswers = s.m.Flow.providerAnswers;
    if (state->random) state->random.emplace(s.m.Rng.SeedValue);
    state->drive = {};
    {
        // This match is a call in progress meanwhile: whatever a callback tries on it is refused.
        struct InProgress {
            const State& s;
            explicit InProgress(const State& original) : s(original) { s.busy = true; }
            ~InProgress() { s.busy = false; }
        } inProgress(s);
        Busy busy(*state);
        view::MatchDriver silent(state->drive, state->FlowProvider());
        silent.AdvanceTo(m, ms);
    }
    // Inputs and answers that came after that moment are not part of it: from here it plays
    // on alone.
    m.Actions.script.resize(m.Actions.next);
    m.Flow.providerAnswers.resize(
        std::min(m.Flow.providerAnswers.size(), static_cast<std::size_t>(m.Flow.providerRequests)));
    return MatchEngine(std::move(state));
}

namespace {

void CheckFutures(const char* call, int futures, int threads) {
    if (futures < 1 || futures > MatchEngine::MaxFutures)
        throw std::invalid_argument(Named(
            call, "futures are 1.." + std::to_string(MatchEngine::MaxFutures) + ", not " + std::to_string(futures)));
    if (threads < 0 || threads > MatchEngine::MaxFutureThreads)
        throw std::invalid_argument(Named(call, "threads are 0 (one per core) .." +
                                                    std::to_string(MatchEngine::MaxFutureThreads) + ", not " +
                                                    std::to_string(threads)));
}

FutureChances ChancesOf(const FutureTally& t) {
    FutureChances c;
    c.futures = t.futures;
    c.timeMs = t.time;
    c.minute = t.minute;
    c.goals1 = t.goalsNow1;
    c.goals2 = t.goalsNow2;
    c.cup = t.cup;
    if (t.futures <= 0) return c;
    const double n = t.futures;
    c.team1Wins = t.wins1 / n;
    c.draw = t.draws / n;
    c.team2Wins = t.wins2 / n;
    c.team1Through = t.through1 / n;
    c.team2Through = t.through2 / n;
    c.extraTime = t.extraTime / n;
    c.decidedOnClosing = t.decidedOnClosing / n;
    c.expectedGoals1 = double(t.goals1 - std::int64_t(t.goalsNow1) * t.futures) / n;
    c.expectedGoals2 = double(t.goals2 - std::int64_t(t.goalsNow2) * t.futures) / n;
    c.scores.reserve(t.scores.size());
    for (const ScoreCount& sc : t.scores) c.scores.push_back({sc.goals1, sc.goals2, sc.futures, sc.futures / n});
    return c;
}

}  // namespace

FutureChances MatchEngine::Chances(int futures, int threads) const {
    const State& s = Read("Chances");
    CheckFutures("Chances", futures, threads);
    // Inside a hook the match stands in the middle of a tick.
    if (s.busy) throw std::logic_error(Named("Chances", "a match's futures cannot be played from inside its own hook"));
    return ChancesOf(PlayFutures(s.m, s.FuturesSeed(), futures, threads));
}

WhatIfChances MatchEngine::WhatIf(const Input& move, int futures, int threads) const {
    const State& s = Read("WhatIf");
    CheckFutures("WhatIf", futures, threads);
    if (s.busy) throw std::logic_error(Named("WhatIf", "a match's futures cannot be played from inside its own hook"));
    switch (move.kind) {
    case Input::Kind::Substitution:
        if (move.pitchRow < 1 || move.pitchRow > TeamSheet::PitchRows || move.benchRow < 1 ||
            move.benchRow > TeamSheet::BenchRows)
            throw std::invalid_argument(
                Named("WhatIf", "a substitution takes pitch row 1..11 and bench row 1..4, not " +
                                    std::to_string(move.pitchRow) + " and " + std::to_string(move.benchRow)));
        break;
    case Input::Kind::ChangeTactic:
        if (!IsTactic(int(move.tactic)))
            throw std::invalid_argument(
                Named("WhatIf", "tactic " + std::to_string(int(move.tactic)) + " is not a tactic (0..3)"));
        break;
    case Input::Kind::Close:
        throw std::invalid_argument(Named("WhatIf", "a what-if is a substitution or a tactic change, not a close"));
    default: throw std::invalid_argument(Named("WhatIf", "input kind " + std::to_string(int(move.kind)) + " is none"));
    }
    // The move made on a copy, as Apply makes it; at the same moment, so the futures' numbers
    // give both the same streams.
    MatchEngine moved(*this);
    WhatIfChances w;
    w.outcome = moved.Apply(move);
    w.without = ChancesOf(PlayFutures(s.m, s.FuturesSeed(), futures, threads));
    w.with = ChancesOf(PlayFutures(moved.state_->m, moved.state_->FuturesSeed(), futures, threads));
    return w;
}

}  // namespace kestrava
