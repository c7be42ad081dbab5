// The default screen link and the read-back of the displayed score.
#include "screen_link.h"

#include <charconv>

namespace kestrava {

namespace {
TScreenLink defaultLink;
TScreenLink* current = nullptr;
}  // namespace

TScreenLink& Screen() { return current ? *current : defaultLink; }

void SetScreenLink(TScreenLink* link) { current = link; }

TScreenLink& DefaultScreenLink() { return defaultLink; }

int DisplayedGoals(int team) {
    const std::string text = Screen().ScoreCaption(team);
    int value = 0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), value);
    return res.ec == std::errc() ? value : 0;
}

}  // namespace kestrava
