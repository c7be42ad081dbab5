// A screen's one-pixel navy frame along its edge, black just inside it, as a screenshot shows
// it: the corners and the middle of the bottom and right edges.
#pragma once

#include <gtest/gtest.h>

#include <QImage>
#include <utility>

namespace kestrava::testing {

inline void ExpectNavyFrame(const QImage& shot) {
    const QRgb navy = qRgb(0, 0, 128);
    for (auto [x, y] : {std::pair{0, 0},
                        {shot.width() - 1, 0},
                        {0, shot.height() - 1},
                        {shot.width() / 2, shot.height() - 1},
                        {shot.width() - 1, shot.height() / 2}})
        EXPECT_EQ(shot.pixel(x, y) & 0xFFFFFFu, navy & 0xFFFFFFu) << x << "," << y;
    EXPECT_EQ(shot.pixel(1, 1) & 0xFFFFFFu, 0u) << "black inside the frame";
}

}  // namespace kestrava::testing
