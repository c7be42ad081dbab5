// The engine library's match object (include/kestrava/match.h): a Match with its flow, and
// the host's hook and provider. A match is started and closed exactly as a headless run of
// the program starts and closes it, so a host gets the same match and the same result as
// `kestrava --headless` for the same values and seed; its goals are the match's own records.
#include "kestrava/match.h"

#include <utility>

#include "closing_rule.h"
#include "flow.h"
#include "host/host_values.h"
#include "match_events.h"
#include "random.h"
#include "render/draw_entity.h"
#include "restarts.h"
#include "tactics.h"

namespace kestrava {

namespace {
// RunToEnd's closing, on the match's timeline so that it comes in order with the match's
// own timers.
constexpr int CloseByRule = 1;
}  // namespace

struct MatchEngine::State {
    Match m;
    EffectHook effectHook;
    ResultProvider provider;
    bool closing = false;  // RunToEnd's closing rule has fired

    // What the flow tells, passed on. Made for each call, so that a copied State holds no
    // pointer into the one it was copied from.
    class Observer : public FlowObserver {
    public:
        Observer(State& s, bool toEnd) : s_(s), toEnd_(toEnd) {}

        void Effect(const std::string& name) override {
            if (s_.effectHook) s_.effectHook(name);
        }
        void TickMoved(Match& m) override {
            // Closed after this tick has been handled, as a user clicking now would.
            if (toEnd_ && !s_.closing && CloseDue(m, 0)) {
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
            ClickClose(m, *this, s_.provider);
        }
        // Everything has stopped after the walk-off: close, as the user would.
        void Idle(Match& m) override { ClickClose(m, *this, s_.provider); }

    private:
        State& s_;
        const bool toEnd_;
    };

    void Start(const HostValues& values) {
        CreateFlow(m);
        // Declared as the program declares its matches: a code outside the four tactics is
        // refused, defence stays.
        THostValues host;
        host.team1Id = values.team1Id;
        host.team2Id = values.team2Id;
        host.roundCode = values.round;
        host.userClubId = values.userClub;
        host.competitionMode = values.competition == Competition::Cup ? cmCup : cmLeague;
        host.watchMatch = values.watched;
        host.tactic1 = int(values.tactic1);
        host.tactic2 = int(values.tactic2);
        DeclareMatch(m, host);
        Observer o(*this, false);
        ShowMatch(m, o);
    }
};

MatchEngine::MatchEngine(const HostValues& values, std::uint64_t seed) : state_(std::make_unique<State>()) {
    SetRandomSeed(state_->m.Rng, seed);
    state_->Start(values);
}

MatchEngine::MatchEngine(const HostValues& values) : state_(std::make_unique<State>()) {
    UseClockSeed(state_->m.Rng);
    state_->Start(values);
}

MatchEngine::MatchEngine(const MatchEngine& other) : state_(std::make_unique<State>(*other.state_)) {}

MatchEngine& MatchEngine::operator=(const MatchEngine& other) {
    if (this != &other) state_ = std::make_unique<State>(*other.state_);
    return *this;
}

MatchEngine::MatchEngine(MatchEngine&& other) noexcept = default;
MatchEngine& MatchEngine::operator=(MatchEngine&& other) noexcept = default;
MatchEngine::~MatchEngine() = default;

void MatchEngine::SetEffectHook(EffectHook hook) { state_->effectHook = std::move(hook); }

void MatchEngine::SetResultProvider(ResultProvider provider) { state_->provider = std::move(provider); }

std::int64_t MatchEngine::Now() const { return state_->m.Time.Now(); }

void MatchEngine::AdvanceTo(std::int64_t ms) {
    State::Observer o(*state_, false);
    kestrava::AdvanceTo(state_->m, o, ms);
}

void MatchEngine::Step() { AdvanceTo(Now() + TickMs); }

MatchResult MatchEngine::RunToEnd() {
    State::Observer o(*state_, true);
    // Not watched: the rule closes it after its first tick, as a headless run does.
    RunUntilIdle(state_->m, o);
    return Result();
}

void MatchEngine::Apply(const Input& input) {
    Match& m = state_->m;
    if (m.Flow.closed) return;
    switch (input.kind) {
    case Input::Kind::Substitution: RaiseSubstitution(m, input.pitchRow, input.benchRow); break;
    case Input::Kind::ChangeTactic: SetTactic(m, UserTeam(m), int(input.tactic)); break;
    case Input::Kind::Close: {
        State::Observer o(*state_, false);
        ClickClose(m, o, state_->provider);
        break;
    }
    }
}

int MatchEngine::Minute() const { return state_->m.Flow.shownMinute; }

int MatchEngine::Goals(int team) const { return team == 1 || team == 2 ? DisplayedGoals(state_->m, team) : 0; }

std::optional<std::string> MatchEngine::Banner() const {
    if (!state_->m.Flow.bannerUp) return std::nullopt;
    return state_->m.Flow.bannerWord;
}

std::vector<GoalEvent> MatchEngine::GoalEvents() const {
    std::vector<GoalEvent> goals;
    for (const MatchEventRecord& e : state_->m.Events)
        if (e.kind == MatchEventKind::Goal) goals.push_back({e.team, e.minute, e.number, TeamOf(e.player), e.penalty});
    return goals;
}

MatchStatistics MatchEngine::Statistics() const {
    const Match& m = state_->m;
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
    kestrava::DrawEntities(state_->m, TPixelBuffer{target.pixels, target.width, target.height, target.stride});
}

bool MatchEngine::WalkedOff() const { return state_->m.MatchEvent == meEnded; }

bool MatchEngine::Closed() const { return state_->m.Flow.closed; }

MatchResult MatchEngine::Result() const {
    const Match& m = state_->m;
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

}  // namespace kestrava
