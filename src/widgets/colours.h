// The named colours the screens are designed in.
#pragma once

#include <QColor>

namespace kestrava::widgets {

inline const QColor clBlack(0, 0, 0);
inline const QColor clWhite(255, 255, 255);
inline const QColor clBlue(0, 0, 255);
inline const QColor clRed(255, 0, 0);
inline const QColor clYellow(255, 255, 0);
inline const QColor clNavy(0, 0, 128);

}  // namespace kestrava::widgets
