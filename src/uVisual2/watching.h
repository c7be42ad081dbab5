// Watching a match from the keyboard: the pace steps, the remembered zoom and the table of
// keys (shown by --help and the README). The key handling itself is TForm10::WatchKey.
#pragma once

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
// zoom, made smaller when the match screen would not fit the screen at it. Needs Form10.
int WindowStartZoom(int requested);

// The keys, one "key  what it does" line each.
QString WatchKeysHelp();

}  // namespace kestrava
