// A match's whole state as text, for comparing two matches with a readable difference: every
// entity, every match and host value, the generator, where the flow stands, the events and
// the user's actions, and the match's own time. The timeline's raw time and the banner's due
// time are left out: a paused match and the same match unpaused differ in them only.
// Header-only, simulation only.
#pragma once

#include <cstdio>
#include <string>

#include "engine/flow.h"
#include "engine/match.h"

namespace kestrava::testing {

inline std::string StateText(const Match& m) {
    std::string s;
    char buf[160];
    const auto add = [&](const char* name, long long v) { s += std::string(name) + "=" + std::to_string(v) + " "; };
    for (int i = 1; i <= EntityCount; ++i) {
        const Entity& e = m.Entities[static_cast<std::size_t>(i)];
        std::snprintf(buf, sizeof buf, "e%d %d,%d saved %d,%d v %a,%a ball %d cd %d\n", i, e.X, e.Y, e.SavedX, e.SavedY,
                      e.VX, e.VY, int(e.HasBall), e.ShotCooldown);
        s += buf;
    }
    add("event", m.MatchEvent);
    add("minute", m.MatchMinute);
    add("phase", m.PlayPhase);
    add("holder", m.BallHolder);
    add("pen", m.Penalties1 * 1000 + m.Penalties2);
    add("pengoals", m.PenaltyGoals1 * 1000 + m.PenaltyGoals2);
    add("shots", m.Shots1 * 1000 + m.Shots2);
    add("poss", m.Possession1 * 1000 + m.Possession2);
    add("tactics", m.Tactic1 * 10 + m.Tactic2);
    add("corners", m.Corners1 * 1000 + m.Corners2);
    add("freekicks", m.FreeKicks1 * 1000 + m.FreeKicks2);
    add("subout", m.SubOutIndex);
    add("anim", m.AnimFrame);
    add("mode", m.CompetitionMode);
    add("goals", m.Goals1 * 1000 + m.Goals2);
    add("shown", m.ShownGoals1 * 1000 + m.ShownGoals2);
    add("final", m.FinalGoals1 * 1000 + m.FinalGoals2);
    add("walksEnded", m.SubstitutionWalksEnded);
    for (int i = 1; i <= 22; ++i) s += std::to_string(m.WalkState[static_cast<std::size_t>(i)]);
    s += "\nrng " + std::to_string(m.Rng.State) + " " + std::to_string(m.Rng.ReseedCount) + "\n";
    const FlowState& f = m.Flow;
    add("shown", f.shown);
    add("closed", f.closed);
    add("banner", f.bannerUp);
    s += f.bannerWord + " ";
    add("bannerEvent", f.bannerEvent);
    add("bannerNext", f.bannerNextEvent);
    add("waiting", long(f.waitingSubstitutions.size()));
    for (const WaitingSubstitution& w : f.waitingSubstitutions) add("waiting sub", w.pitchRow * 10 + w.benchRow);
    add("bench", f.subBenchRow);
    add("links", f.statisticsLink * 10 + f.substitutionsLink);
    add("clock", f.shownMinute);
    add("walking", f.walking);
    add("requests", f.providerRequests);
    add("ticks", f.ticks);
    add("stepTime", f.stepTime);
    add("steps", f.stepsAtTime);
    add("time", m.Time.Now());
    for (const int id : {int(TickTimer), int(ClockTimer), int(CallOutTimer)})
        add("timer", m.Time.Enabled(id) ? m.Time.Due(id) : -1);
    s += "\n";
    for (const MatchEventRecord& e : m.Events) {
        std::snprintf(buf, sizeof buf, "ev %d t%lld m%d @%lld team %d p%d #%d %d>%d pen %d %d:%d\n", int(e.kind),
                      static_cast<long long>(e.tick), e.minute, static_cast<long long>(e.time), e.team, e.player,
                      e.number, e.off, e.on, int(e.penalty), e.goals1, e.goals2);
        s += buf;
    }
    for (const UserAction& a : m.Actions.done) {
        std::snprintf(buf, sizeof buf, "act %d @%lld.%d %d %d %d %d\n", int(a.kind), static_cast<long long>(a.at.time),
                      a.at.order, a.pitchRow, a.benchRow, a.team, a.tactic);
        s += buf;
    }
    for (std::int32_t n : m.Sheet.pitch) s += std::to_string(n) + ",";
    for (std::int32_t n : m.Sheet.bench) s += std::to_string(n) + ",";
    return s;
}

}  // namespace kestrava::testing
