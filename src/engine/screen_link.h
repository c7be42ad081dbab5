// The few places where the rules touch the match screen: the size of the pitch picture, the
// score captions, and the end of a substitution walk. The match screen implements this
// interface; without a screen the default link answers 465 x 145 and keeps the captions as
// text, so the simulation runs (and is tested) with no window at all.
//
// Standard library only.
#pragma once

#include <string>

namespace kestrava {

class TScreenLink {
public:
    virtual ~TScreenLink() = default;

    // Size of the pitch picture; the simulation asks at every use.
    virtual int FieldWidth() const { return 465; }
    virtual int FieldHeight() const { return 145; }

    // The displayed score: captions of the labels D1 (team 1) and D2 (team 2).
    virtual void SetScoreCaption(int team, const std::string& text) { caption_[team == 2 ? 1 : 0] = text; }
    virtual std::string ScoreCaption(int team) const { return caption_[team == 2 ? 1 : 0]; }

    // A substituted player is back in place: show the "Замены" link and start the clock.
    virtual void SubstitutionWalkEnded() { ++walksEnded_; }

    int WalksEnded() const { return walksEnded_; }

private:
    std::string caption_[2] = {"0", "0"};
    int walksEnded_ = 0;
};

// The link in use. Never null: falls back to a default link owned by the simulation.
TScreenLink& Screen();
// Installs a link (not owned); nullptr goes back to the default link.
void SetScreenLink(TScreenLink* link);
// The default link, e.g. to reset its captions between runs without a screen.
TScreenLink& DefaultScreenLink();

// Displayed goals of a team, read back from its caption as an integer (0 if unreadable).
int DisplayedGoals(int team);

}  // namespace kestrava
