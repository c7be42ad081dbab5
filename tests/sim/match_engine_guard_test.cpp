// The engine library's guards, one probe per fault a host met: a moved-from match, a hook
// that drives its own match, a provider that throws, a cup match's extra time, inputs that
// were taken or not, values out of range, time at its end, and copies sharing a provider on
// threads. Also the rest of the match a host can read: its phase, every event, match files
// and looking back.
#include <gtest/gtest.h>

#include <kestrava/match.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "../common/cup_values.h"

namespace {

using namespace kestrava;
using kestrava::testing::Cup;

// Seed 3 is a cup match level at 90 and still level at 120.
constexpr std::uint64_t LevelCupSeed = 3;

ResultProvider Answer(int g1, int g2) {
    // The two scores are captured by value because the provider outlives this call. It ignores the
    // shown goals it is given, so it answers the same score to every request.
    return [=](int, int, int& a, int& b) {
        a = g1;
        b = g2;
    };
}

// Everything a host reads of a match, as text: two matches that print alike are alike.
std::string Print(const MatchEngine& m) {
    std::string s = std::to_string(m.Now()) + " " + std::to_string(m.Minute()) + " " + std::to_string(m.Goals(1)) +
                    ":" + std::to_string(m.Goals(2)) + " phase " + std::to_string(int(m.CurrentPhase())) +
                    " banner " + m.Banner().value_or("-");
    // A result can be read before the match is closed, so Print also serves to compare a match
    // before and after a call that was refused.
    const MatchResult r = m.Result();
    s += " result " + std::to_string(r.closed) + " " + std::to_string(r.finalGoals1) + ":" +
         std::to_string(r.finalGoals2) + " asked " + std::to_string(r.providerRequests);
    for (const Event& e : m.Events())
        s += std::string(" ") + EventKindKey(e.kind) + "@" + std::to_string(e.tick) + "/" + std::to_string(e.player);
    const MatchStatistics st = m.Statistics();
    s += " shots " + std::to_string(st.shots[0]) + "," + std::to_string(st.shots[1]);
    return s;
}

TEST(MatchEngineGuards, AMovedFromMatchThrowsFromEveryCallAndCanBeAssignedAgain) {
    MatchEngine match(HostValues{}, 7);
    MatchEngine taken = std::move(match);
    // One real pixel with a matching width, height and stride. std::invalid_argument derives from
    // std::logic_error, so a malformed buffer would pass the check below for the wrong reason.
    std::uint32_t pixel = 0;
    // The calls are stored and run later, with match captured by reference, so each meets the
    // object in its moved-from state. Copying from it has to throw as well.
    const std::vector<std::function<void()>> calls = {
        [&] { match.Step(); },
        [&] { match.AdvanceTo(100); },
        [&] { match.RunToEnd(); },
        [&] { match.Apply(Input::Close()); },
        [&] { (void)match.Minute(); },
        [&] { (void)match.Goals(1); },
        [&] { (void)match.Result(); },
        [&] { (void)match.Events(); },
        [&] { (void)match.CurrentPhase(); },
        [&] { match.SetEffectHook({}); },
        [&] { match.DrawEntities({&pixel, 1, 1, 1}); },
        [&] { (void)match.ToMatchFile(); },
        [&] { (void)match.At(0); },
        [&] { MatchEngine copy = match; },
    };
    for (std::size_t k = 0; k < calls.size(); ++k) EXPECT_THROW(calls[k](), std::logic_error) << "call " << k;
    // Copy assignment, not a move: taken has to stay a usable match, because the next line
    // compares the two times.
    match = taken;  // assigned, it is a match again
    EXPECT_EQ(match.Now(), taken.Now());
    match.RunToEnd();
    EXPECT_TRUE(match.Closed());
}

TEST(MatchEngineGuards, AHookThatDrivesItsOwnMatchIsRefusedAndStartsNoNestedTick) {
    // The yardstick: the same values and seed with no hook. Any trace a refused call left in the
    // hooked match would show as a difference from this one.
    MatchEngine plain(HostValues{}, 7);
    plain.RunToEnd();

    MatchEngine match(HostValues{}, 7);
    int goalCues = 0;
    int refused = 0;
    // The hook runs inside a tick of the match it captures by reference, which is what makes the
    // calls below re-entrant.
    match.SetEffectHook([&](const std::string& name) {
        if (name != "Goal") return;
        ++goalCues;
        // Reading is allowed; driving is not.
        EXPECT_GE(match.Goals(1) + match.Goals(2), 1);
        // Six calls that would change, copy or replay a match in the middle of a tick. Replacing
        // the hook is among them, since that would destroy the function now running.
        for (const auto& drive : std::vector<std::function<void()>>{
                 [&] { match.Step(); }, [&] { match.RunToEnd(); }, [&] { match.Apply(Input::Close()); },
                 [&] { match.SetEffectHook({}); }, [&] { MatchEngine copy = match; }, [&] { (void)match.At(0); }}) {
            try {
                // Each refusal is caught here, so the hook returns normally and the outer run goes
                // on to the end.
                drive();
            } catch (const std::logic_error&) {
                ++refused;
            }
        }
    });
    match.RunToEnd();
    EXPECT_EQ(goalCues, plain.Goals(1) + plain.Goals(2));
    EXPECT_GT(goalCues, 0);
    // With three goals this expects 18. A single call let through even once would leave the count
    // short.
    EXPECT_EQ(refused, 6 * goalCues);
    EXPECT_EQ(Print(match), Print(plain));

    // A hook that lets the refusal out: the tick it came in is finished, the match stops there
    // and the caller gets the exception; played on, it is the same match.
    MatchEngine stopped(HostValues{}, 7);
    stopped.SetEffectHook([&](const std::string& name) {
        // Nothing catches this one, so the exception passes through the engine to whoever called
        // RunToEnd.
        if (name == "Goal") stopped.Step();
    });
    EXPECT_THROW(stopped.RunToEnd(), std::logic_error);
    EXPECT_FALSE(stopped.Closed());
    // Exactly one goal: the tick that raised it was completed, and no later tick ran after the
    // exception.
    EXPECT_EQ(stopped.Goals(1) + stopped.Goals(2), 1);
    // Allowed now because no tick is running. Left in place, the hook would throw again at the
    // next goal and the match could not be played out.
    stopped.SetEffectHook({});
    stopped.RunToEnd();
    EXPECT_EQ(Print(stopped), Print(plain));
}

TEST(MatchEngineGuards, AProviderThatThrowsLeavesTheMatchAsItWasAndASecondCloseCountsRight) {
    bool broken = true;
    int asked = 0;
    // Captures broken and asked by reference, so the test can repair the provider between two
    // closes without setting a new one.
    const ResultProvider provider = [&](int, int, int& g1, int& g2) {
        // Counted before the throw, so failed requests show up here, while the match's own
        // providerRequests must leave them out.
        ++asked;
        if (broken) throw std::runtime_error("the host's table of results is not loaded");
        g1 = 0;
        g2 = 4;
    };
    // A league match closed by the user at minute 30.
    MatchEngine match(HostValues{}, 7);
    match.SetResultProvider(provider);
    match.AdvanceToMinute(30);
    // Taken just before the failing close. Print covers the time, score, phase, banner, result and
    // events, so a half-finished close would show in the comparison.
    const std::string before = Print(match);
    EXPECT_THROW(match.Apply(Input::Close()), std::runtime_error);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(Print(match), before);
    EXPECT_EQ(match.CurrentPhase(), Phase::Play);
    // Not frozen: five minutes on the clock runs on.
    match.AdvanceToMinute(35);
    EXPECT_EQ(match.Minute(), 35);
    broken = false;
    EXPECT_EQ(match.Apply(Input::Close()), InputOutcome::Taken);
    EXPECT_EQ(match.Result().providerRequests, 1) << "the failed close is not counted";
    // A league close keeps the larger of the provider's goals and those already shown: with 1
    // shown and 4 answered the final is 4, and with 5 shown it would stay 5.
    EXPECT_EQ(match.Result().finalGoals2, std::max(4, match.Goals(2)));

    // A level cup match run to its end: the closing at 120 is undone, and runs again.
    broken = true;
    MatchEngine cup(Cup(), LevelCupSeed);
    cup.SetResultProvider(provider);
    // Nobody applies a close here: RunToEnd closes the match itself, and being level it has to ask
    // the provider, whose exception comes out through RunToEnd.
    EXPECT_THROW(cup.RunToEnd(), std::runtime_error);
    EXPECT_FALSE(cup.Closed());
    EXPECT_EQ(cup.CurrentPhase(), Phase::ExtraTime);
    EXPECT_EQ(cup.Minute(), 120);
    broken = false;
    // The second run starts from minute 120, so only the closing is repeated. The answer 0:4
    // breaks the tie at the first request.
    const MatchResult r = cup.RunToEnd();
    // A cup match whose provider never failed. Equal request counts show that the failed closing
    // left nothing behind in the other one.
    MatchEngine plain(Cup(), LevelCupSeed);
    plain.SetResultProvider(Answer(0, 4));
    const MatchResult p = plain.RunToEnd();
    EXPECT_TRUE(r.closed);
    EXPECT_EQ(r.providerRequests, p.providerRequests);
    EXPECT_EQ(r.decidedGoals2, p.decidedGoals2);
    EXPECT_EQ(r.minute, p.minute);

    // An answer that is no score counts as the provider's failure.
    MatchEngine negative(HostValues{}, 7);
    // The engine throws for a negative score, unlike the flow's CloseMatch, which counts such an
    // answer as 0:0 and carries on.
    negative.SetResultProvider(Answer(-1, 0));
    negative.AdvanceToMinute(10);
    EXPECT_THROW(negative.Apply(Input::Close()), std::invalid_argument);
    EXPECT_FALSE(negative.Closed());
}

TEST(MatchEngineGuards, ACupMatchsExtraTimeCanBeSeenReachedAndClosedAtAMinute) {
    MatchEngine cup(Cup(), LevelCupSeed);
    EXPECT_EQ(cup.CurrentPhase(), Phase::WalkOn);
    // The walk-on lasts until the clock starts, so reaching minute 1 is enough to be in play.
    cup.AdvanceToMinute(1);
    EXPECT_EQ(cup.CurrentPhase(), Phase::Play);
    // This passes through 90, where the level score turns the finish into extra time. Had one side
    // led, the match would have stopped at 90.
    cup.AdvanceToMinute(95);
    EXPECT_EQ(cup.Minute(), 95);
    EXPECT_EQ(cup.CurrentPhase(), Phase::ExtraTime);
    bool extraTimeEvent = false;
    for (const Event& e : cup.Events()) extraTimeEvent = extraTimeEvent || e.kind == EventKind::ExtraTime;
    EXPECT_TRUE(extraTimeEvent);
    // Past the program's 120: the host says when.
    cup.SetResultProvider(Answer(2, 0));
    // CloseAt plays on to the given minute before closing, so the provider is asked at 130 and not
    // at 120, where RunToEnd would close.
    const MatchResult r = cup.CloseAt(130);
    EXPECT_TRUE(r.closed);
    EXPECT_EQ(r.minute, 130);
    EXPECT_EQ(r.endedBy, MatchEnd::DecidedOnClosing);
    EXPECT_NE(r.decidedGoals1, r.decidedGoals2);
    EXPECT_EQ(cup.CurrentPhase(), Phase::Closed);

    // A league match: the walk-off ends it, and AdvanceToMinute stops there.
    MatchEngine league(HostValues{}, 7);
    // Asking for a minute the match never reaches is not an error: the call returns once nothing
    // more can happen, here at 90.
    league.AdvanceToMinute(100);
    EXPECT_EQ(league.Minute(), 90);
    EXPECT_EQ(league.CurrentPhase(), Phase::WalkedOff);
    EXPECT_TRUE(league.WalkedOff());
    // The match is already over, so the close does not wait for minute 100, and the result says it
    // finished by itself.
    const MatchResult l = league.CloseAt(100);
    EXPECT_EQ(l.endedBy, MatchEnd::Finished);
    EXPECT_TRUE(l.walkedOff);
}

TEST(MatchEngineGuards, ApplySaysWhetherAnInputWasTakenAndWhyNot) {
    HostValues notWatched;
    notWatched.watched = false;
    MatchEngine open(HostValues{}, 7);
    open.AdvanceToMinute(20);
    MatchEngine finished(HostValues{}, 7);
    finished.AdvanceToMinute(100);
    MatchEngine closed(HostValues{}, 7);
    closed.RunToEnd();
    MatchEngine unwatched(notWatched, 7);
    // The rows hold references, so several of them act on the same match and their order counts:
    // open takes a substitution and then a tactic, and both stay with it for the checks after the
    // loop.
    const struct {
        const char* name;
        MatchEngine& match;
        Input input;
        InputOutcome outcome;
    } cases[] = {
        {"substitution in play", open, Input::Substitute(3, 2), InputOutcome::Taken},
        {"tactic in play", open, Input::Play(Tactic::Storm), InputOutcome::Taken},
        {"substitution after the walk-off", finished, Input::Substitute(3), InputOutcome::MatchFinished},
        {"tactic after the walk-off", finished, Input::Play(Tactic::Storm), InputOutcome::Taken},
        {"substitution, closed", closed, Input::Substitute(3), InputOutcome::MatchClosed},
        {"tactic, closed", closed, Input::Play(Tactic::Attack), InputOutcome::MatchClosed},
        {"close, closed", closed, Input::Close(), InputOutcome::MatchClosed},
        {"substitution, not watched", unwatched, Input::Substitute(3), InputOutcome::NotWatched},
        {"close, not watched", unwatched, Input::Close(), InputOutcome::Taken},
    };
    for (const auto& c : cases) EXPECT_EQ(c.match.Apply(c.input), c.outcome) << c.name;
    EXPECT_STREQ(InputOutcomeText(InputOutcome::MatchClosed), "the match is closed: its result has been handed back");

    // The taken ones are the match's events, with their minute, team and players.
    std::vector<Event> inputs;
    // Collected before open plays on. Both inputs were taken at minute 20, but the substitution
    // becomes an event only when its walk begins, so just the tactic is here yet.
    for (const Event& e : open.Events())
        if (e.kind == EventKind::Substitution || e.kind == EventKind::Tactic) inputs.push_back(e);
    open.RunToEnd();
    for (const Event& e : open.Events())
        if (e.kind == EventKind::Substitution) {
            EXPECT_EQ(e.off, 3);
            // Substitute was given 2 for the player coming on, and the event reports 13, which is
            // 11 + 2.
            EXPECT_EQ(e.on, 13);
            EXPECT_EQ(e.team, 2) << "the user's club 0 is team 2's id 0";
        }
    // An ASSERT, because the lines below index the first element and must not run on an empty
    // list.
    ASSERT_EQ(inputs.size(), 1u) << "the tactic at once, the substitution with its walk";
    EXPECT_EQ(inputs[0].kind, EventKind::Tactic);
    EXPECT_EQ(inputs[0].tactic, int(Tactic::Storm));
    EXPECT_EQ(inputs[0].minute, 20);
}

TEST(MatchEngineGuards, ValuesOutOfRangeAreRefusedWithAMessage) {
    HostValues tactic9;
    tactic9.tactic1 = Tactic(9);
    HostValues badCup;
    badCup.competition = Competition(5);
    HostValues negativeId;
    negativeId.team2Id = -3;
    for (const HostValues& v : {tactic9, badCup, negativeId}) EXPECT_THROW(MatchEngine(v, 1), std::invalid_argument);
    try {
        MatchEngine m(tactic9, 1);
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("host value tactic1 is 9, not 0..3"), std::string::npos) << e.what();
    }
    EXPECT_THROW(MatchEngine(HostValues{}, std::uint64_t(1) << 63), std::invalid_argument);

    MatchEngine match(HostValues{}, 7);
    match.AdvanceToMinute(5);
    const std::string before = Print(match);
    std::vector<std::uint32_t> pixels(PitchWidth * PitchHeight);
    const PixelBuffer buffers[] = {
        {pixels.data(), PitchWidth, PitchHeight, 0},   // stride left 0
        {pixels.data(), PitchWidth, PitchHeight, 10},  // rows overlap
        {nullptr, PitchWidth, PitchHeight, PitchWidth},
        {pixels.data(), 0, PitchHeight, PitchWidth},
        {pixels.data(), PitchWidth, -1, PitchWidth},
    };
    for (const PixelBuffer& b : buffers) EXPECT_THROW(match.DrawEntities(b), std::invalid_argument);
    EXPECT_THROW(match.Apply(Input::Play(Tactic(9))), std::invalid_argument);
    EXPECT_THROW(match.Apply(Input::Substitute(12, 1)), std::invalid_argument);
    EXPECT_THROW(match.AdvanceTo(match.Now() - 1), std::invalid_argument);
    EXPECT_THROW(match.AdvanceToMinute(0), std::invalid_argument);
    EXPECT_THROW(match.CloseAt(MatchEngine::MaxMinute + 1), std::invalid_argument);
    EXPECT_THROW((void)match.At(match.Now() + 1), std::invalid_argument);
    EXPECT_EQ(Print(match), before) << "a refused call changes nothing";
}

TEST(MatchEngineGuards, TimeNeverOverflows) {
    MatchEngine match(HostValues{}, 7);
    // Refused before anything is played, so the time stays 0 and the match is still fresh for the
    // calls below.
    EXPECT_THROW(match.AdvanceTo(std::numeric_limits<std::int64_t>::max()), std::invalid_argument);
    EXPECT_EQ(match.Now(), 0);
    match.AdvanceToMinute(100);  // walked off: nothing more runs
    ASSERT_TRUE(match.WalkedOff());
    // The limit itself is accepted. With nothing left to run, the call only moves the time.
    match.AdvanceTo(MatchEngine::MaxTimeMs);
    EXPECT_EQ(match.Now(), MatchEngine::MaxTimeMs);
    // At the limit with nothing due there is no next tick, so Step throws and leaves the time
    // where it is.
    EXPECT_THROW(match.Step(), std::logic_error);
    EXPECT_EQ(match.Now(), MatchEngine::MaxTimeMs);
    // Closing still works at the very end of time, and the minute stays that of the finish.
    EXPECT_EQ(match.RunToEnd().minute, 90);
}

TEST(MatchEngineGuards, CopiesOnThreadsTakeTurnsInTheProviderTheyShare) {
    // A provider written for one match: its count is a plain int, read and written back.
    int asked = 0;
    MatchEngine cup(Cup(), LevelCupSeed);
    cup.SetResultProvider([&asked](int, int, int& g1, int& g2) {
        // Deliberately not atomic. The yield between the read and the write invites another thread
        // in: if two copies both read 5, both would write 6 and one request would be lost.
        const int seen = asked;
        std::this_thread::yield();
        asked = seen + 1;
        g1 = g2 = 2;  // level: the closing asks a hundred times
    });
    cup.AdvanceToMinute(60);
    // Copied before any thread starts, from a match at minute 60 that has its provider set, so the
    // eight copies play the same rest and call the same function.
    std::vector<MatchEngine> copies(8, cup);
    // Sized in advance, so each thread writes its own element and the vector never reallocates
    // under them.
    std::vector<MatchResult> results(copies.size());
    std::vector<std::thread> threads;
    for (std::size_t k = 0; k < copies.size(); ++k)
        threads.emplace_back([&, k] { results[k] = copies[k].RunToEnd(); });
    for (std::thread& t : threads) t.join();
    int total = 0;
    for (const MatchResult& r : results) total += r.providerRequests;
    EXPECT_EQ(total, 8 * 100);
    // Both sides should be 800. A smaller count would mean that calls into the shared provider
    // overlapped.
    EXPECT_EQ(asked, total) << "no answer was lost to two copies asking at once";

    // A provider set on a copy is that copy's own.
    int own = 0;
    MatchEngine copy = cup;
    // 9:0 breaks the tie at once, so this provider is asked once. The shared count must stay at
    // 800, which shows that the copy no longer calls the old one.
    copy.SetResultProvider([&own](int, int, int& g1, int& g2) { ++own, g1 = 9, g2 = 0; });
    copy.RunToEnd();
    EXPECT_EQ(own, 1);
    EXPECT_EQ(asked, total);
}

TEST(MatchEngineGuards, AMatchFilePlaysTheMatchAgainAndABadOneSaysWhy) {
    MatchEngine match(Cup(), LevelCupSeed);
    match.AdvanceToMinute(30);
    match.Apply(Input::Substitute(4, 3));
    match.AdvanceToMinute(50);
    match.Apply(Input::Play(Tactic::Storm));
    match.SetResultProvider(Answer(1, 3));
    match.CloseAt(110);
    const std::string file = match.ToMatchFile();
    EXPECT_NE(file.find("\nseed 3\ncompetition cup\n"), std::string::npos) << file;
    // The inputs stand in the order they were applied, with the close last. The exact numbers are
    // part of the check, so a change to the clock's timing or to the format fails here.
    EXPECT_NE(file.find("\nsubstitution 40050 4 4 3\ntactic 69950 4 2 storm\nclose "), std::string::npos) << file;

    MatchEngine again = MatchEngine::FromMatchFile(file);
    // A provider is a function and cannot be written to a text file, so the replay needs the same
    // answers set again to reach the same result.
    again.SetResultProvider(Answer(1, 3));
    // The close at 110 comes from the file, so running to the end stops there and does not go on
    // to 120.
    again.RunToEnd();
    EXPECT_EQ(Print(again), Print(match));
    EXPECT_EQ(again.ToMatchFile(), file);

    try {
        (void)MatchEngine::FromMatchFile("kestrava-match 1\nseed 3\nround 300\nend\n");
        ADD_FAILURE() << "a round of 300 was taken";
    } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("line 3"), std::string::npos) << e.what();
    }
    EXPECT_THROW(MatchEngine(HostValues{}).ToMatchFile(), std::logic_error) << "a clock-seeded match has no file";
}

TEST(MatchEngineGuards, LookingBackGivesTheMatchAsItStoodAndLeavesItAlone) {
    MatchEngine match(HostValues{}, 7);
    match.AdvanceToMinute(25);
    match.Apply(Input::Substitute(6));
    match.RunToEnd();
    const std::string after = Print(match);
    const std::vector<KeyMoment> moments = match.Moments();
    ASSERT_FALSE(moments.empty());
    for (const KeyMoment& k : moments) EXPECT_TRUE(k.kind == EventKind::Goal || k.kind == EventKind::Shot ||
                                                   k.kind == EventKind::Penalty);
    const KeyMoment goal = *std::find_if(moments.begin(), moments.end(),
                                         [](const KeyMoment& k) { return k.kind == EventKind::Goal; });

    // The same match driven to that moment and no further.
    MatchEngine live(HostValues{}, 7);
    // The input has to be given at the same minute as in the first match, or the two would part
    // from there on.
    live.AdvanceToMinute(25);
    live.Apply(Input::Substitute(6));
    // The first goal may come before minute 25, and AdvanceTo refuses to go back, so the later of
    // the two times is used. At is then asked for live.Now(), so both stand at the same moment.
    live.AdvanceTo(std::max(live.Now(), goal.timeMs));
    MatchEngine then = match.At(live.Now());
    EXPECT_EQ(Print(then), Print(live));
    EXPECT_EQ(Print(match), after) << "looking back changes nothing";
    // It plays on alone, with the inputs it had by then.
    then.RunToEnd();
    live.RunToEnd();
    EXPECT_EQ(Print(then), Print(live));
}

// A look back runs the match's provider's copy unseen: the match looked at is a call in
// progress, which its provider may read but not drive or look back at; and the look back shows
// the answer the provider gave at the close, whatever it would answer now.
TEST(MatchEngineGuards, ALookBackPastACloseAsksNothingAndLetsNothingDriveTheMatch) {
    MatchEngine match(HostValues{}, 7);
    int asked = 0;
    int refused = 0;
    int answer2 = 3;
    bool intrude = false;
    match.SetResultProvider([&](int, int, int& g1, int& g2) {
        ++asked;
        g1 = 0;
        g2 = answer2;
        if (!intrude) return;
        EXPECT_EQ(match.Now(), 40'000) << "reading is allowed";
        for (const auto& drive : std::vector<std::function<void()>>{
                 [&] { match.Step(); }, [&] { (void)match.At(1'000); }, [&] { match.Apply(Input::Substitute(2)); }}) {
            try {
                drive();
            } catch (const std::logic_error&) {
                ++refused;
            }
        }
    });
    match.AdvanceTo(30'000);
    match.Apply(Input::Close());
    match.AdvanceTo(40'000);
    const std::string closed = Print(match);
    ASSERT_EQ(asked, 1);
    ASSERT_EQ(match.Result().finalGoals2, 3);

    intrude = true;
    answer2 = 7;
    MatchEngine back = match.At(35'000);
    EXPECT_EQ(refused, 3 * (asked - 1)) << "whenever it was asked, nothing it tried went through";
    EXPECT_EQ(asked, 1) << "the look back asks nothing";
    EXPECT_EQ(match.Now(), 40'000);
    EXPECT_EQ(Print(match), closed);
    EXPECT_TRUE(back.Closed());
    EXPECT_EQ(back.Result().finalGoals2, 3);
    // A provider that throws now is not asked either, by a copy or a look back of a look back.
    match.SetResultProvider([](int, int, int&, int&) { throw std::runtime_error("the table of results is gone"); });
    const MatchEngine copy = match;
    EXPECT_EQ(copy.At(31'000).At(30'500).Result().finalGoals2, 3);
    EXPECT_EQ(match.At(30'000).Result().finalGoals2, 3);
}

TEST(MatchEngineGuards, TheTickLogAndTheVersion) {
    const std::string header = TickLogHeader();
    // Searching backwards from position 0 can only match at the very start, so this tests that the
    // header begins with these columns.
    EXPECT_EQ(header.rfind("tick,MatchEvent,PlayPhase,BallHolder,MatchMinute,X1,Y1,VX1,VY1,HasBall1,", 0), 0u);
    MatchEngine match(HostValues{}, 7);
    std::vector<std::string> lines;
    match.SetTickHook([&](std::int64_t tick, const std::string& line) {
        EXPECT_EQ(line.substr(0, line.find(',')), std::to_string(tick));
        lines.push_back(line);
    });
    match.AdvanceTo(500);
    // Ticks come every 50 ms and the one due at 500 itself still runs: 500 / 50 = 10 lines.
    ASSERT_EQ(lines.size(), 10u);
    const auto columns = [](const std::string& s) { return std::count(s.begin(), s.end(), ','); };
    // Equal numbers of commas mean equal numbers of columns, so a field added to the lines but not
    // to the header is noticed.
    EXPECT_EQ(columns(lines[0]), columns(header));
    // The functions answer for the library and the macros for the header compiled here, so a
    // header that does not belong to the linked library fails.
    EXPECT_EQ(std::string(Version()), KESTRAVA_VERSION_STRING);
    EXPECT_EQ(VersionNumber(), KESTRAVA_VERSION_NUMBER);
}

}  // namespace
