// Draws the pictures of Kestrava and writes them as PNG files.
//
//   make_assets DIR [PREVIEW-DIR]
//     The three pictures built into the program: the pitch (pitch.png, 465 x 145), the close
//     button of the match screen (close.png, 54 x 35) and the exit button of the statistics
//     screen (exit.png, 80 x 50). assets/assets.qrc compiles the PNGs in, so run this only to
//     change a picture:  QT_QPA_PLATFORM=offscreen build/make_assets assets
//     With a preview folder it also writes each picture scaled up 3x there, for looking at.
//   make_assets --icons DIR
//     The menu icon at every size of the hicolor theme, as DIR/NxN/kestrava.png. The build
//     runs this; the installed icons come from it.
//   make_assets --screenshot RECORDING.gif FRAME OUT.png
//     One frame of a recorded match, enlarged 2x pixel for pixel: the build makes the
//     AppStream screenshot this way from a real match.
//
// The pitch is drawn by the renderer (src/render/pitch.h) pixel by pixel, so it holds exactly
// three colours and every line is one pixel wide; the simulation's geometry (goal-line columns,
// touchline rows, the halfway column) relies on those pixels. The buttons are painted with
// QPainter and the DejaVu Sans Bold font. The icon takes its player and ball cell by cell from
// the simulation's sprite templates and colours.
#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

#include "render/draw_entity.h"
#include "render/pitch.h"
#include "render/sprites.h"

namespace {

// ---- Pitch ------------------------------------------------------------------------------

constexpr int kPitchWidth = 465;
constexpr int kPitchHeight = 145;
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kGrass = qRgb(0, 123, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// The simulation's goal lines (src/engine/steering.h), for checking the picture. Halves cannot
// occur for whole rows, so plain rounding gives the same column as the simulation's
// round-half-to-even.
int LeftGoalLineX(int y) { return static_cast<int>(std::lround(54.0 - (y - 5.0) * 49.0 / 135.0)); }
int RightGoalLineX(int y) { return static_cast<int>(std::lround(411.0 + (y - 5.0) * 49.0 / 135.0)); }

// The pitch comes from the renderer (render/pitch.h), which the library draws it with too.
QImage DrawPitch() {
    QImage img(kPitchWidth, kPitchHeight, QImage::Format_RGB32);
    kestrava::DrawPitch(kestrava::PixelBuffer{reinterpret_cast<std::uint32_t*>(img.bits()), img.width(), img.height(),
                                              int(img.bytesPerLine() / 4)});
    return img;
}

// Stops the tool if the pitch lost one of the pixels the simulation depends on.
bool CheckPitch(const QImage& img) {
    bool ok = true;
    auto fail = [&](const char* what, int x, int y) {
        std::fprintf(stderr, "pitch: %s at (%d, %d)\n", what, x, y);
        ok = false;
    };
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            const QRgb p = img.pixel(x, y);
            if (p != kBlack && p != kGrass && p != kWhite) fail("fourth colour", x, y);
        }
    for (int x = 54; x <= 411; ++x)
        if (img.pixel(x, 3) != kWhite) fail("far touchline", x, 3);
    for (int x = 5; x <= 460; ++x)
        if (img.pixel(x, 140) != kWhite) fail("near touchline", x, 140);
    for (int y = 2; y <= 139; ++y)
        if (img.pixel(232, y) != kWhite) fail("halfway line", 232, y);
    for (int y = 3; y <= 140; ++y) {
        if (img.pixel(LeftGoalLineX(y), y) != kWhite) fail("left goal line", LeftGoalLineX(y), y);
        if (img.pixel(RightGoalLineX(y), y) != kWhite) fail("right goal line", RightGoalLineX(y), y);
    }
    return ok;
}

// Three-entry palette: smallest file, and loading it back can only give these colours.
QImage ToPalette(const QImage& img) {
    return img.convertToFormat(QImage::Format_Indexed8, QList<QRgb>{kBlack, kGrass, kWhite},
                               Qt::ThresholdDither | Qt::AvoidDither);
}

// ---- Buttons ----------------------------------------------------------------------------

QFont ButtonFont(int pixelSize) {
    static const int id =
        QFontDatabase::addApplicationFont(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"));
    QFont f(id >= 0 ? QFontDatabase::applicationFontFamilies(id).value(0) : QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(pixelSize);
    return f;
}

// Close button: charcoal face with rounded black corners, a grey sheen from the upper left,
// and a dark-blue X over columns 17..36, rows 8..29.
QImage DrawClose() {
    QImage img(54, 35, QImage::Format_RGB32);
    img.fill(kBlack);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, true);

    QRadialGradient sheen(QPointF(10, 6), 46, QPointF(8, 4));
    sheen.setColorAt(0.0, QColor(118, 118, 124));
    sheen.setColorAt(0.45, QColor(56, 56, 60));
    sheen.setColorAt(1.0, QColor(30, 30, 33));
    p.setPen(QPen(QColor(14, 14, 16), 1));
    p.setBrush(sheen);
    p.drawRoundedRect(QRectF(0.5, 0.5, 53, 34), 7, 7);

    // A faint inner bevel line along the lit edges.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(140, 140, 148, 120), 1));
    QPainterPath bevel;
    bevel.moveTo(2.5, 27);
    bevel.lineTo(2.5, 8);
    bevel.quadTo(2.5, 2.5, 8, 2.5);
    bevel.lineTo(46, 2.5);
    p.drawPath(bevel);

    QPen cross(QColor(18, 28, 128), 4.2, Qt::SolidLine, Qt::FlatCap);
    p.setPen(cross);
    p.drawLine(QPointF(18.5, 9.0), QPointF(35.5, 29.0));
    p.drawLine(QPointF(35.5, 9.0), QPointF(18.5, 29.0));
    p.end();
    return img;
}

// Exit button: navy ground, a black oval with a bright blue rim almost filling it and
// "Выход" in bright green across the middle. Painted without smoothing so it keeps a handful
// of flat colours like the screen's other bitmaps.
QImage DrawExit() {
    QImage img(80, 50, QImage::Format_RGB32);
    img.fill(qRgb(33, 8, 115));
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setRenderHint(QPainter::TextAntialiasing, false);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(24, 74, 255));
    p.drawEllipse(QRectF(1, 1, 78, 48));
    p.setBrush(QColor(0, 0, 0));
    p.drawEllipse(QRectF(3.5, 3.5, 73, 43));

    // The word is rendered smoothly on its own layer and then cut at half coverage: aliased
    // rendering hints the glyphs to uneven gaps at this size, the cut keeps the flat colours.
    QImage word(img.size(), QImage::Format_ARGB32_Premultiplied);
    word.fill(Qt::transparent);
    QPainter w(&word);
    w.setRenderHint(QPainter::TextAntialiasing, true);
    w.setFont(ButtonFont(16));
    w.setPen(Qt::white);
    w.drawText(QRect(0, 0, 80, 50), Qt::AlignCenter, QStringLiteral("Выход"));
    w.end();
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(word.pixel(x, y)) >= 128) img.setPixel(x, y, qRgb(115, 255, 0));
    p.end();
    return img;
}

// ---- Icon -------------------------------------------------------------------------------

// A team-1 player in the first running pose with the ball at his feet: the run template in
// columns 0..7 and the ball template moved so it sits just in front of the leading foot.
constexpr int kFigureColumns = 12;
constexpr int kFigureRows = 13;
constexpr int kBallShift = 7;  // the ball template's columns 1..4 land on 8..11

QRgb FigureCell(int row, int column) {
    constexpr int kPlayer = 1, kBallEntity = 23;
    const std::uint8_t kit = column < 8 ? kestrava::TemplateRunA[row][column] : 0;
    if (kit != kestrava::pcTransparent) return kestrava::SpriteColour(kPlayer, kit);
    const int ballColumn = column - kBallShift;
    const std::uint8_t ball =
        ballColumn >= 0 && ballColumn < 13 ? kestrava::TemplateBall[row][ballColumn] : kestrava::pcTransparent;
    if (ball != kestrava::pcTransparent) return kestrava::SpriteColour(kBallEntity, ball);
    return 0;  // fully transparent
}

// How each size is drawn. `cell` is the side of one sprite cell in pixels (a whole number,
// so the figure keeps hard pixel edges); `line` the width of the pitch's white lines. The
// centre circle appears from 48 pixels up, where it has room to read as a circle; below that
// the tile is the grass, the touchline and the figure, each pixel placed by hand.
struct IconPlan {
    int size;
    int cell;
    int line;
    bool circle;
};
constexpr IconPlan kIconPlans[] = {{16, 1, 1, false}, {22, 1, 1, false}, {24, 1, 1, false}, {32, 2, 1, false},
                                   {48, 3, 2, true},  {64, 4, 2, true},  {128, 7, 4, true}, {256, 14, 8, true}};

QImage DrawIcon(const IconPlan& plan) {
    const int s = plan.size;
    QImage img(s, s, QImage::Format_ARGB32);
    img.fill(Qt::transparent);
    QPainter p(&img);

    // The grass tile. Small sizes cut single corner pixels (a smoothed corner of one or two
    // pixels only looks dirty); larger ones round the corners smoothly.
    if (s < 32) {
        p.fillRect(0, 0, s, s, QColor(kGrass));
        for (const QPoint corner : {QPoint(0, 0), QPoint(s - 1, 0), QPoint(0, s - 1), QPoint(s - 1, s - 1)})
            img.setPixel(corner, qRgba(0, 0, 0, 0));
    } else {
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(kGrass));
        p.drawRoundedRect(QRectF(0, 0, s, s), s / 8.0, s / 8.0);
        p.setRenderHint(QPainter::Antialiasing, false);
    }

    // The figure stands on the touchline, both centred as one block; the touchline runs
    // between the tile's rounded corners.
    const int figureWidth = kFigureColumns * plan.cell, figureHeight = kFigureRows * plan.cell;
    const int blockHeight = figureHeight + plan.line;
    const int top = (s - blockHeight + 1) / 2;
    const int left = (s - figureWidth) / 2;
    const int ground = top + figureHeight;
    const int inset = s < 32 ? 1 : s / 16;
    p.fillRect(inset, ground, s - 2 * inset, plan.line, QColor(kWhite));

    if (plan.circle) {
        // The centre circle in the pitch picture's perspective (about twice as wide as tall),
        // its centre at the player's waist, behind the figure.
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setPen(QPen(QColor(kWhite), plan.line));
        p.setBrush(Qt::NoBrush);
        const double half = plan.line / 2.0;
        const double cx = s / 2.0, cy = top + figureHeight * 0.55;
        const double rx = s / 2.0 - inset - half, ry = std::min(rx / 2.0, (ground - inset) - cy - half);
        p.drawEllipse(QPointF(cx, cy), rx, ry);
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    p.end();

    for (int row = 0; row < kFigureRows; ++row)
        for (int column = 0; column < kFigureColumns; ++column) {
            const QRgb colour = FigureCell(row, column);
            if (qAlpha(colour) == 0) continue;
            for (int y = 0; y < plan.cell; ++y)
                for (int x = 0; x < plan.cell; ++x)
                    img.setPixel(left + column * plan.cell + x, top + row * plan.cell + y, colour | 0xFF000000u);
        }
    return img;
}

bool WriteIcons(const QString& dir) {
    for (const IconPlan& plan : kIconPlans) {
        const QString folder = QStringLiteral("%1/%2x%2").arg(dir).arg(plan.size);
        const QString path = folder + QStringLiteral("/kestrava.png");
        if (!QDir().mkpath(folder) || !DrawIcon(plan).save(path, "PNG")) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
    }
    return true;
}

// ---- Screenshot -------------------------------------------------------------------------

// Reads the recording up to frame `frame` (0-based; the reader builds each whole picture
// from the GIF's partial frames) and writes it enlarged 2x without smoothing.
bool WriteScreenshot(const QString& gif, int frame, const QString& out) {
    QImageReader reader(gif, "gif");
    QImage image;
    for (int i = 0; i <= frame; ++i) {
        if (!reader.read(&image)) {
            std::fprintf(stderr, "%s: no frame %d (%s)\n", qPrintable(gif), i, qPrintable(reader.errorString()));
            return false;
        }
    }
    const QImage big = image.convertToFormat(QImage::Format_RGB32)
                           .scaled(image.size() * 2, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!big.save(out, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
        return false;
    }
    return true;
}

bool Save(const QImage& img, const QString& dir, const char* name, const QString& preview) {
    const QString path = dir + QLatin1Char('/') + QLatin1String(name);
    if (!img.save(path, "PNG")) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("wrote %s (%d x %d)\n", qPrintable(path), img.width(), img.height());
    if (!preview.isEmpty()) {
        const QImage big = img.convertToFormat(QImage::Format_RGB32)
                               .scaled(img.size() * 3, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        big.save(preview + QLatin1Char('/') + QLatin1String(name), "PNG");
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.value(1) == QLatin1String("--icons") && args.size() == 3) return WriteIcons(args[2]) ? 0 : 1;
    if (args.value(1) == QLatin1String("--screenshot") && args.size() == 5) {
        bool ok = false;
        const int frame = args[3].toInt(&ok);
        return ok && frame >= 0 && WriteScreenshot(args[2], frame, args[4]) ? 0 : 1;
    }
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("assets");
    const QString preview = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (!QDir().mkpath(out) || (!preview.isEmpty() && !QDir().mkpath(preview))) return 1;

    const QImage pitch = DrawPitch();
    if (!CheckPitch(pitch)) return 1;
    const bool ok = Save(ToPalette(pitch), out, "pitch.png", preview) && Save(DrawClose(), out, "close.png", preview) &&
                    Save(DrawExit(), out, "exit.png", preview);
    return ok ? 0 : 1;
}
