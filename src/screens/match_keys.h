// Watching a match from the keyboard: the pace steps, the remembered zoom and the table of
// keys (shown by --help and docs/players.md). The key handling itself is MatchScreen::WatchKey.
#pragma once

#include <QSize>
#include <QString>

namespace kestrava {

// The paces Plus and Minus step through (times real time).
constexpr double kSpeedSteps[] = {0.25, 0.5, 1, 2, 4, 8, 16};

// The next step above (direction > 0) or below `speed`; the last step stays where it is.
// A pace between steps (--speed 3) goes to the step next to it.
double NextSpeed(double speed, int direction);
// "x4", "x0.25".
QString SpeedText(double speed);

// The zoom remembered from the last run (1 when none or out of range), and remembering one.
// Kept under "view/zoom" in the desktop's usual settings place for Kestrava.
int SavedZoom();
void SaveZoom(int zoom);

// The zoom a window run starts at: `requested` (--zoom) when given (1..4), else the saved
// zoom, either made smaller when the match screen would not fit the screen at it; with no
// saved zoom (or a saved value that is not a zoom, told naming this one), the first run's
// zoom (FirstZoom). Needs matchScreen. `screen` is the size a window may take; the
// one-argument form asks the primary screen (widgets::WindowArea).
int WindowStartZoom(int requested);
int WindowStartZoom(int requested, const QSize& screen);
// The first run's zoom for a window of `base` size at zoom 1: the largest (1..4) at which the
// window takes at most half the screen's height (and fits its width), at least 1. On
// 1920 x 1080 the match screen opens at 1 (406 of 1080 lines), on 3840 x 2160 at 2 (812).
int FirstZoom(const QSize& base, const QSize& screen);

// The keys, one "key  what it does" line each.
QString WatchKeysHelp();

}  // namespace kestrava
