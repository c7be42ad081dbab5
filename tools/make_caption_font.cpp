// Writes the caption strip's font as a C++ source compiled into the program:
//
//   make_caption_font OUT.cpp
//
// A recorded frame's strip (the score, the clock, the banner word) is drawn in the screens'
// bold font at 15 pixels without antialiasing (widgets::ScreenFont: the first of MS Sans Serif,
// DejaVu Sans, Liberation Sans and Noto Sans that is installed). This renders each character the
// strip can show once with Qt's painter, as one-bit rows with the glyph's place from the pen and
// its advance in 1/64 pixel, so the program draws the strip with no font library
// (media/caption_font.h) and every machine records the same GIF as the one that built it. The
// screens' tests compare the strip drawn from these glyphs with the painter's own text.
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "widgets/controls.h"

namespace {

QFont CaptionFont() {
    QFont font = kestrava::widgets::ScreenFont(15, true);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// Digits and what a score and a clock put between them, and both cases of the Russian
// alphabet for the banner words.
QString Characters() {
    QString text = QStringLiteral("0123456789 -:");
    for (char16_t c = u'А'; c <= u'я'; ++c) text += QChar(c);
    text += QChar(u'Ё');
    text += QChar(u'ё');
    std::sort(text.begin(), text.end());
    return text;
}

struct Glyph {
    char32_t code = 0;
    int advance64 = 0, left = 0, top = 0, width = 0, height = 0;
    std::vector<unsigned> rows;
};

// The character drawn alone with its pen at a whole pixel, and every pixel it set.
bool Render(const QFont& font, QChar c, Glyph* glyph) {
    constexpr int kSize = 96, kPenX = 32, kBaseline = 48;
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        QPainter p(&image);
        p.setFont(font);
        p.setPen(Qt::white);
        p.drawText(QPointF(kPenX, kBaseline), QString(c));
    }
    int left = kSize, top = kSize, right = -1, bottom = -1;
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0)) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    glyph->code = c.unicode();
    glyph->advance64 = qRound(QFontMetricsF(font).horizontalAdvance(QString(c)) * 64);
    if (right < 0) return true;  // the space: an advance and nothing to draw
    if (right - left + 1 > 32 || left == 0 || top == 0 || right == kSize - 1 || bottom == kSize - 1) return false;
    glyph->left = left - kPenX;
    glyph->top = top - kBaseline;
    glyph->width = right - left + 1;
    glyph->height = bottom - top + 1;
    for (int y = top; y <= bottom; ++y) {
        unsigned row = 0;
        for (int x = left; x <= right; ++x)
            if (image.pixel(x, y) != qRgb(0, 0, 0)) row |= 1u << (31 - (x - left));
        glyph->rows.push_back(row);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_caption_font OUT.cpp\n");
        return 2;
    }
    const QFont font = CaptionFont();
    const QFontMetricsF metrics(font);
    std::vector<Glyph> glyphs;
    for (const QChar c : Characters()) {
        Glyph glyph;
        if (!Render(font, c, &glyph)) {
            std::fprintf(stderr, "make_caption_font: the glyph of U+%04X does not fit its cell\n",
                         unsigned(c.unicode()));
            return 1;
        }
        glyphs.push_back(glyph);
    }
    QString text = QStringLiteral(
                       "// Made by tools/make_caption_font.cpp from the font \"%1\" at the build; do not edit.\n"
                       "#include \"media/caption_font.h\"\n\nnamespace kestrava::app {\n\nnamespace {\n\n")
                       .arg(QFontInfo(font).family());
    for (const Glyph& g : glyphs) {
        if (g.rows.empty()) continue;
        text += QStringLiteral("const std::uint32_t kRows%1[] = {").arg(unsigned(g.code));
        for (std::size_t i = 0; i < g.rows.size(); ++i)
            text += (i ? QStringLiteral(", ") : QString()) +
                    QStringLiteral("0x%1u").arg(g.rows[i], 8, 16, QLatin1Char('0'));
        text += QStringLiteral("};\n");
    }
    text += QStringLiteral("\nconst CaptionGlyph kGlyphs[] = {\n");
    for (const Glyph& g : glyphs)
        text += QStringLiteral("    {U'\\x%1', %2, %3, %4, %5, %6, %7},\n")
                    .arg(unsigned(g.code), 0, 16)
                    .arg(g.advance64)
                    .arg(g.left)
                    .arg(g.top)
                    .arg(g.width)
                    .arg(g.height)
                    .arg(g.rows.empty() ? QStringLiteral("nullptr") : QStringLiteral("kRows%1").arg(unsigned(g.code)));
    text += QStringLiteral(
                "};\n\n}  // namespace\n\nconst CaptionFont kCaptionFont{%1, %2, kGlyphs, %3};\n\n"
                "}  // namespace kestrava::app\n")
                .arg(qRound(metrics.ascent() * 64))
                .arg(qRound(metrics.descent() * 64))
                .arg(glyphs.size());
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate) || out.write(text.toUtf8()) < 0 || !out.flush()) {
        std::fprintf(stderr, "make_caption_font: cannot write %s: %s\n", argv[1], qPrintable(out.errorString()));
        return 1;
    }
    return 0;
}
