// Watching a match from the keyboard: the window's side of the keys (the table and what each
// action does are the view's: view/watch_keys.h, view/watching.h), the remembered zoom, and
// the Qt forms of the pace steps and the help.
#pragma once

#include <QtCore/qnamespace.h>
#include <QSize>
#include <QString>

#include "view/watching.h"

namespace kestrava {

// The next pace step above (direction > 0) or below a pace (view/watching.h).
using view::NextSpeed;
// "x4", "x0.25".
QString SpeedText(double speed);

// A Qt key code as the view's key table writes it (view/watch_keys.h), and Qt's modifiers as
// its bits (the keypad is no modifier).
int ViewKeyOf(int qtKey);
int ViewModifiersOf(Qt::KeyboardModifiers modifiers);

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
