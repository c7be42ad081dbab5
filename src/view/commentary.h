// The running commentary: a line in Russian for each event of a match worth telling (the
// kick-off, shots, fouls with their free kicks and penalties, corners, goals, substitutions,
// tactic changes, extra time, the final whistle) and for the clock passing minute 45 and, in
// extra time, 105; each with its minute.
//
// A line says only what the match recorded. A shot says what came of it where the match saw
// that while following it (engine/match_events.h ShotOutcome: wide, the keeper's save, a
// defender's block, out for a corner off either, the post); where something else came first
// it is told as a shot alone. A shot still in flight waits: the lines stop before it until
// what comes of it is known, so a line once told never changes. The wording is
// fixed per kind (no draw from the match's stream), so the same events give the same lines on
// every face.
//
// The lines of a prefix of the events are a prefix of the lines of all of them: a face that
// has shown lines 0..k-1 asks for the lines from k on and appends them.
//
// Standard library only.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "engine/match.h"
#include "view/texts.h"

namespace kestrava::view {

struct CommentaryLine {
    int minute = 0;
    // The event the line tells (its index in the match's events); a milestone of the clock is
    // stamped with the index of the first event after it, or the events' count when none
    // followed yet.
    std::size_t event = 0;
    MatchEventKind kind = MatchEventKind::Kickoff;  // the event's kind; for a milestone: none
    bool milestone = false;                         // the clock passed minute 45 or 105
    std::string text;                               // UTF-8, without the minute
};

// Who plays: the teams' names as the commentary calls them and, for a team the host gave a
// squad, each member's name and shirt number (the pitch list's rows first, then the bench's).
struct CommentaryPlayer {
    std::string name;
    int number = 0;
};
struct CommentaryTeams {
    std::array<std::string, 2> names{Team1Caption, Team2Caption};
    // Empty for a team without a squad: its players are "Игрок k" as the screens name them.
    std::array<std::vector<CommentaryPlayer>, 2> squads;
};

// The teams of a match: a squad's own name where the host gave one, else "1-я команда" and
// "2-я команда".
CommentaryTeams CommentaryTeamsOf(const Match& m);

// The lines told by `events` from line `firstLine` on. `clockMinute` is the clock's minute now
// (a milestone is told once the clock has passed it); -1 takes the minute of the last event.
std::vector<CommentaryLine> Commentary(const std::vector<MatchEventRecord>& events, const CommentaryTeams& teams,
                                       int clockMinute = -1, std::size_t firstLine = 0);

// The lines of a match so far, from line `firstLine` on.
std::vector<CommentaryLine> Commentary(const Match& m, std::size_t firstLine = 0);

// "12'  text": a line as the text report and a plain face show it.
std::string CommentaryLineText(const CommentaryLine& line);

}  // namespace kestrava::view
