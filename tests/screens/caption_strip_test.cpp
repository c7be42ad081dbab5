// The recorded frame's caption strip, drawn from the glyphs the build rendered once
// (media/caption_font.h), against the painter's own text in the screens' font: every banner
// word, the scores up to 30 a side and every clock up to 999:00 give the same pixels, and the
// pitch below the strip is the program's pitch picture.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QString>

#include "media/recorded_frame.h"
#include "render/pitch.h"
#include "screens/pictures.h"
#include "widgets/colours.h"
#include "widgets/controls.h"

namespace kestrava::testing {
namespace {

using app::kStripHeight;

// The strip as the painter draws it: the score centred in yellow, the clock at the right in
// white, the banner word centred in blue on its white box.
QImage PainterStrip(int width, const QString& score, const QString& clock, const QString& word) {
    QImage strip(width, kStripHeight, QImage::Format_RGB32);
    strip.fill(Qt::black);
    QPainter p(&strip);
    QFont font = widgets::ScreenFont(15, true);
    font.setStyleStrategy(QFont::NoAntialias);
    p.setFont(font);
    const QRect whole(0, 0, width, kStripHeight);
    p.setPen(widgets::clYellow);
    p.drawText(whole, Qt::AlignCenter, score);
    p.setPen(Qt::white);
    p.drawText(whole.adjusted(0, 0, -6, 0), Qt::AlignVCenter | Qt::AlignRight, clock);
    if (!word.isEmpty()) {
        const QRect box(6, 3, 140, kStripHeight - 6);
        p.fillRect(box, Qt::white);
        p.setPen(widgets::clBlue);
        p.drawText(box, Qt::AlignCenter, word);
    }
    return strip;
}

// The first pixel where the two strips differ, as text ("" when they are the same).
std::string FirstDifference(const app::RgbImage& frame, const QImage& strip) {
    for (int y = 0; y < kStripHeight; ++y)
        for (int x = 0; x < strip.width(); ++x)
            if ((frame.At(x, y) & 0xFFFFFFu) != (strip.pixel(x, y) & 0xFFFFFFu))
                return "x " + std::to_string(x) + ", y " + std::to_string(y);
    return {};
}

class CaptionStrip : public ::testing::Test {
protected:
    app::RgbImage pitch{PitchPictureWidth, PitchPictureHeight, PitchBlack};
    app::RgbImage frame;
    void SetUp() override { DrawPitch(pitch.Buffer()); }

    void ExpectSame(int goals1, int goals2, int minute, const QString& word) {
        const QString score = QStringLiteral("%1 - %2").arg(goals1).arg(goals2);
        const QString clock = QStringLiteral("%1:00").arg(minute, 2, 10, QLatin1Char('0'));
        app::ComposeFrame(pitch, std::to_string(goals1), std::to_string(goals2), clock.toStdString(),
                          word.toStdString(), frame);
        const std::string difference = FirstDifference(frame, PainterStrip(pitch.width, score, clock, word));
        EXPECT_EQ(difference, "") << score.toStdString() << " " << clock.toStdString() << " " << word.toStdString();
    }
};

TEST_F(CaptionStrip, EveryBannerWordIsThePaintersText) {
    for (const char* word :
         {"Старт", "Гол", "Штрафной", "Пенальти", "Угловой", "От ворот", "Замена", "Дополнительно", "Финиш", "Пауза"})
        ExpectSame(1, 0, 45, QString::fromUtf8(word));
}

TEST_F(CaptionStrip, ScoresAndClocksAreThePaintersText) {
    for (int goals1 = 0; goals1 <= 30; ++goals1)
        for (int goals2 = 0; goals2 <= 30; ++goals2) ExpectSame(goals1, goals2, goals1 + goals2, {});
    for (int minute = 0; minute <= 999; ++minute) ExpectSame(minute % 7, minute % 3, minute, {});
}

TEST_F(CaptionStrip, ThePitchLiesBelowTheStripAsThePitchPicture) {
    app::ComposeFrame(pitch, "0", "0", "00:00", "", frame);
    ASSERT_EQ(frame.width, PitchPictureWidth);
    ASSERT_EQ(frame.height, PitchPictureHeight + kStripHeight);
    const QImage picture = PitchPicture();
    for (int y = 0; y < PitchPictureHeight; ++y)
        for (int x = 0; x < PitchPictureWidth; ++x)
            ASSERT_EQ(frame.At(x, y + kStripHeight) & 0xFFFFFFu, picture.pixel(x, y) & 0xFFFFFFu) << x << ", " << y;
}

}  // namespace
}  // namespace kestrava::testing
