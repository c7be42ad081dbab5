// The three pictures built into the program: the pitch behind every frame, the close picture
// of the match screen and the exit picture of the statistics screen. They are PNGs compiled in
// through assets/assets.qrc (drawn by tools/make_assets.cpp); nothing is read from disk.
#pragma once

#include <QImage>

namespace kestrava {

// 465 x 145 pitch in perspective, three colours (black, grass green, white), Format_RGB32 so a
// frame can copy it straight into its pixel buffer.
QImage PitchPicture();

// 54 x 35 close button of the match screen.
QImage ClosePicture();

// 80 x 50 "Выход" button of the statistics screen.
QImage ExitPicture();

}  // namespace kestrava
