// The engine library's match object (include/kestrava/match.h): a Match with its flow, the
// host's hooks and provider, and the guards around everything a host hands in. A match is
// started and closed exactly as a headless run of the program starts and closes it, so a host
// gets the same match and the same result as `kestrava --headless` for the same values and
// seed; its events are the match's own records.
#include "kestrava/match.h"

#include <exception>
#include <mutex>
#include <stdexcept>
#include <utility>

#include "engine/closing_rule.h"
#include "engine/flow.h"
#include "engine/host_values.h"
#include "engine/match_events.h"
#include "engine/match_file.h"
#include "engine/random.h"
#include "engine/random_result.h"
#include "engine/restarts.h"
#include "engine/tactics.h"
#include "engine/tick_log.h"
#include "engine/time_machine.h"
#include "render/draw_entity.h"

namespace kestrava {

namespace {

// RunToEnd's and CloseAt's closing, on the match's timeline so that it comes in order with
// the match's own timers.
constexpr int CloseByRule = 1;


static_assert(MatchEngine::MaxTimeMs == MatchFileMaxTime, "a match file holds every moment a match can reach");
static_assert(MatchEngine::TickMs == kestrava::TickMs);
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

void CheckValues(const HostValues& v) {
    const auto fail = [](const std::string& what) { throw std::invalid_argument(Named("MatchEngine", what)); };
    if (v.team1Id < 0 || v.team2Id < 0)
        fail("club ids are 0..2147483647 (team1Id " + std::to_string(v.team1Id) + ", team2Id " +
             std::to_string(v.team2Id) + ")");
    if (v.competition != Competition::League && v.competition != Competition::Cup)
        fail("competition " + std::to_string(int(v.competition)) + " is neither League (0) nor Cup (1)");
    if (!IsTactic(int(v.tactic1))) fail("tactic1 " + std::to_string(int(v.tactic1)) + " is not a tactic (0..3)");
    if (!IsTactic(int(v.tactic2))) fail("tactic2 " + std::to_string(int(v.tactic2)) + " is not a tactic (0..3)");
}

void CheckSeed(std::uint64_t seed) {
    if (seed > MatchFileMaxSeed)
        throw std::invalid_argument(
            Named("MatchEngine", "a seed is 0..9223372036854775807 (2^63-1), not " + std::to_string(seed)));
}

// From the finish on, the match is over for a substitution.
bool FinishRaised(const Match& m) {
    return m.MatchEvent == meFinish || m.MatchEvent == meWalkOff || m.MatchEvent == meEnded || m.PlayPhase == ppWalkOff;
}

}  // namespace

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
    bool closing = false;  // RunToEnd's or CloseAt's closing has been put on the timeline
    int closeAt = 0;       // the minute CloseAt closes at; 0: RunToEnd's rule

    // Not part of the match's value: a copy starts with neither.
    bool busy = false;            // inside a call that runs the match (its hooks may run)
    std::exception_ptr failed;    // the first exception a hook threw during that call
    std::string line;             // the tick hook's line, kept to spare an allocation a tick

    State() = default;
    State(const State& o)
        : m(o.m),
          values(o.values),
          effect(o.effect),
          provider(o.provider),
          tick(o.tick),
          random(o.random),
          start(o.start),
          closing(o.closing),
          closeAt(o.closeAt) {}
    State& operator=(const State&) = delete;

    // The provider as the flow calls it: the host's (taking turns with copies), else the
    // built-in random one, else 0:0. An answer out of range is the provider's failure.
    ResultProvider FlowProvider() {
        return [this](int team1Id, int team2Id, int& goals1, int& goals2) {
            if (provider) {
                std::lock_guard<std::recursive_mutex> hold(provider->lock);
                provider->fn(team1Id, team2Id, goals1, goals2);
            } else if (random) {
                random->Answer(goals1, goals2);
            }
            if (goals1 < 0 || goals2 < 0 || goals1 > MaxProviderGoals || goals2 > MaxProviderGoals)
                throw std::invalid_argument("kestrava: the result provider answered " + std::to_string(goals1) + ":" +
                                            std::to_string(goals2) + "; each team's goals must be 0.." + std::to_string(MaxProviderGoals));
        };
    }

    // Closes as the user would (or from outside), undoing the close when the provider fails:
    // the match is then as it was before, and `again` puts a rule's close back on the timeline.
    void Close(Match& match, FlowObserver& o, bool stop, bool again) {
        Match before = match;
        try {
            if (stop)
                StopMatch(match, o, FlowProvider());
            else
                ClickClose(match, o, FlowProvider());
        } catch (...) {
            match = std::move(before);
            if (again) match.Time.RunAt(match.Time.Now(), CloseByRule);
            throw;
        }
    }

    // What the flow tells, passed on. Made for each call, so that a copied State holds no
    // pointer into the one it was copied from.
    class Observer : public FlowObserver {
    public:
        Observer(State& s, bool toEnd) : s_(s), toEnd_(toEnd) {}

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
            // Closed after this tick has been handled, as a user clicking now would.
            if (toEnd_ && !s_.closing && CloseDue(m, s_.closeAt)) {
                s_.closing = true;
                m.Time.RunAt(m.Time.Now(), CloseByRule);
            }
        }
        void DriverAction(Match& m, int id) override {
            if (id != CloseByRule || m.Flow.closed) return;
            // The close button cannot be reached while a banner is up: wait.
            if (m.Flow.bannerUp) {
                m.Time.RunAt(m.Time.Now() + TickMs, CloseByRule);
                return;
            }
            s_.Close(m, *this, false, true);
        }
        // Everything has stopped after the walk-off: close, as the user would.
        void Idle(Match& m) override { s_.Close(m, *this, false, false); }
        // A match file's close, with the host's provider.
        void ScriptedClose(Match& m, bool stop) override { s_.Close(m, *this, stop, false); }

    private:
        State& s_;
        const bool toEnd_;
    };

    // Plays nothing to the host: looking back runs a copy forward unseen.
    class Silent : public FlowObserver {
    public:
        explicit Silent(State& s) : s_(s) {}
        void ScriptedClose(Match& m, bool stop) override { s_.Close(m, *this, stop, false); }

    private:
        State& s_;
    };

    void Start(const HostValues& v, std::vector<UserAction> script = {}) {
        values = v;
        CreateFlow(m);
        // Declared as the program declares its matches.
        DeclareMatch(m, v);
        SetScript(m, std::move(script));
        Observer o(*this, false);
        ShowMatch(m, o);
        start = std::make_shared<const Match>(m);
    }

    void RethrowFailure() {
        if (failed) std::rethrow_exception(std::exchange(failed, nullptr));
    }

    // The flow's AdvanceTo, stopping after the entry in which a hook failed.
    void Run(Observer& o, Millis t) {
        while (FlowRunning(m) && !m.Time.Empty() && m.Time.NextDue() <= t) {
            RunNext(m, o);
            if (failed) return;
        }
        m.Time.MoveTo(t);
        // A replay's actions that came after everything due by now, as a window's do.
        if (FlowRunning(m)) PlayScriptBefore(m, o, m.Time.Now());
    }

    // The flow's RunUntilIdle, stopping after the entry in which a hook failed.
    void RunToIdle(Observer& o) {
        while (FlowRunning(m) && !failed) {
            if (m.Time.Empty()) {
                PlayRestOfScript(m, o);
                if (!FlowRunning(m)) return;
                if (!m.Time.Empty()) continue;
                o.Idle(m);
                if (!FlowRunning(m) || m.Time.Empty()) return;
                continue;
            }
            RunNext(m, o);
        }
    }
};

namespace {

}  // namespace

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
    SetRandomSeed(state_->m.Rng, seed);
    state_->Start(values);
}

MatchEngine::MatchEngine(const HostValues& values) {
    CheckValues(values);
    state_ = std::make_unique<State>();
    UseClockSeed(state_->m.Rng);
    state_->Start(values);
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
        throw std::logic_error(Named(call, "called from the match's own hook or provider; a match cannot be driven "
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
    const HostValues values = HostValuesOf(file);
    CheckValues(values);
    auto state = std::make_unique<State>();
    SetRandomSeed(state->m.Rng, file.seed);
    if (file.provider == MatchFile::Provider::Random) state->random.emplace(file.seed);
    state->Start(values, std::move(file.actions));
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
        throw std::invalid_argument(Named("AdvanceTo", std::to_string(ms) + " ms lies outside the match's time to come (" +
                                                           std::to_string(s.m.Time.Now()) + " .. " +
                                                           std::to_string(MaxTimeMs) + " ms)"));
    Busy busy(s);
    State::Observer o(s, false);
    s.Run(o, ms);
    s.RethrowFailure();
}

void MatchEngine::Step() {
    State& s = Use("Step");
    if (s.m.Time.Now() > MaxTimeMs - TickMs)
        throw std::logic_error(
            Named("Step", "the match's time has reached its end (" + std::to_string(MaxTimeMs) + " ms)"));
    AdvanceTo(s.m.Time.Now() + TickMs);
}

void MatchEngine::AdvanceToMinute(int minute) {
    State& s = Use("AdvanceToMinute");
    if (minute < 1 || minute > MaxMinute)
        throw std::invalid_argument(Named("AdvanceToMinute", "a minute is 1.." + std::to_string(MaxMinute) + ", not " +
                                                                 std::to_string(minute)));
    Busy busy(s);
    State::Observer o(s, false);
    Match& m = s.m;
    while (FlowRunning(m) && m.WatchMatch && m.MatchEvent != meEnded && m.Flow.shownMinute < minute &&
           !m.Time.Empty() && !s.failed)
        RunNext(m, o);
    s.RethrowFailure();
}

MatchResult MatchEngine::RunToEnd() {
    State& s = Use("RunToEnd");
    if (!s.closing) s.closeAt = 0;
    RunClosing(s);
    return Result();
}

MatchResult MatchEngine::CloseAt(int minute) {
    State& s = Use("CloseAt");
    if (minute < 1 || minute > MaxMinute)
        throw std::invalid_argument(
            Named("CloseAt", "a minute is 1.." + std::to_string(MaxMinute) + ", not " + std::to_string(minute)));
    if (!s.closing) s.closeAt = minute;
    RunClosing(s);
    return Result();
}

void MatchEngine::RunClosing(State& s) {
    Busy busy(s);
    State::Observer o(s, true);
    // Not watched: the rule closes it after its first tick, as a headless run does.
    s.RunToIdle(o);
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
        if (m.Flow.closed) return InputOutcome::MatchClosed;
        if (!m.WatchMatch) return InputOutcome::NotWatched;
        {
            // Recorded either way, as the program records it; dropped from the finish on.
            const bool finished = FinishRaised(m);
            RaiseSubstitution(m, input.pitchRow, input.benchRow);
            return finished ? InputOutcome::MatchFinished : InputOutcome::Taken;
        }
    case Input::Kind::ChangeTactic:
        if (!IsTactic(int(input.tactic)))
            throw std::invalid_argument(
                Named("Apply", "tactic " + std::to_string(int(input.tactic)) + " is not a tactic (0..3)"));
        if (m.Flow.closed) return InputOutcome::MatchClosed;
        if (!m.WatchMatch) return InputOutcome::NotWatched;
        ChangeTactic(m, UserTeam(m), int(input.tactic));
        return InputOutcome::Taken;
    case Input::Kind::Close: {
        if (m.Flow.closed) return InputOutcome::MatchClosed;
        Busy busy(s);
        State::Observer o(s, false);
        s.Close(m, o, false, false);
        s.RethrowFailure();
        return InputOutcome::Taken;
    }
    }
    throw std::invalid_argument(Named("Apply", "input kind " + std::to_string(int(input.kind)) + " is none"));
}

Phase MatchEngine::CurrentPhase() const {
    const Match& m = Read("CurrentPhase").m;
    if (m.Flow.closed) return Phase::Closed;
    if (m.MatchEvent == meEnded) return Phase::WalkedOff;
    if (!m.WatchMatch) return Phase::Play;
    if (m.MatchEvent == meWalkOn || m.PlayPhase == ppWalkOn) return Phase::WalkOn;
    if (m.CompetitionMode == cmCupExtra) return Phase::ExtraTime;
    return Phase::Play;
}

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

void MatchEngine::DrawEntities(const PixelBuffer& target) const {
    const Match& m = Read("DrawEntities").m;
    if (!target.pixels || target.width <= 0 || target.height <= 0 || target.stride < target.width)
        throw std::invalid_argument(Named(
            "DrawEntities", "a pixel buffer needs pixels, a width and height above 0 and a stride of at least the "
                            "width (pixels " +
                                std::string(target.pixels ? "set" : "null") + ", width " + std::to_string(target.width) +
                                ", height " + std::to_string(target.height) + ", stride " +
                                std::to_string(target.stride) + ")"));
    kestrava::DrawEntities(m, TPixelBuffer{target.pixels, target.width, target.height, target.stride});
}

bool MatchEngine::WalkedOff() const { return Read("WalkedOff").m.MatchEvent == meEnded; }

bool MatchEngine::Closed() const { return Read("Closed").m.Flow.closed; }

MatchResult MatchEngine::Result() const {
    const Match& m = Read("Result").m;
    MatchResult r;
    r.closed = m.Flow.closed;
    if (!r.closed) return r;
    r.finalGoals1 = m.FinalGoals1;
    r.finalGoals2 = m.FinalGoals2;
    r.decidedGoals1 = m.Goals1;
    r.decidedGoals2 = m.Goals2;
    const bool cup = m.CompetitionMode != cmLeague;
    const int g1 = cup ? m.Goals1 : m.FinalGoals1;
    const int g2 = cup ? m.Goals2 : m.FinalGoals2;
    r.winner = g1 > g2 ? 1 : g2 > g1 ? 2 : 0;
    r.providerRequests = m.Flow.providerRequests;
    // The closing asks the provider only for a league match closed before minute 90 and for
    // a cup match not yet decided.
    r.endedBy = r.providerRequests == 0 ? MatchEnd::Finished : cup ? MatchEnd::DecidedOnClosing : MatchEnd::ClosedEarly;
    r.minute = m.MatchMinute;
    r.walkedOff = m.MatchEvent == meEnded;
    return r;
}

std::string MatchEngine::ToMatchFile() const {
    const State& s = Read("ToMatchFile");
    if (!s.m.Rng.Seeded)
        throw std::logic_error(Named("ToMatchFile", "a match seeded from the clock cannot be saved: give it a seed"));
    MatchFile file;
    file.seed = s.m.Rng.SeedValue;
    SetHostValues(file, s.values);
    file.provider = s.random ? MatchFile::Provider::Random : MatchFile::Provider::Zero;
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
    // From the start, unseen, with the inputs the match has had performed where they came; a
    // random provider from its seed again (it answers only at the closing).
    Match& m = state->m;
    m = *s.start;
    m.Actions.script = s.m.Actions.done;
    m.Actions.next = 0;
    if (state->random) state->random.emplace(s.m.Rng.SeedValue);
    state->closing = false;
    state->closeAt = 0;
    {
        Busy busy(*state);
        State::Silent silent(*state);
        kestrava::AdvanceTo(m, silent, ms);
    }
    // Inputs that came after that moment are not part of it: from here it plays on alone.
    m.Actions.script.resize(m.Actions.next);
    return MatchEngine(std::move(state));
}

}  // namespace kestrava
