// The paint box: a QImage frame buffer shown as it stands, enlarged by whole pixels.
#include "pitch_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include "widgets/controls.h"

namespace kestrava {

PitchView::PitchView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // the image covers every pixel
    // Moves then arrive with no button held, so mouseMoveEvent can accept them here.
    setMouseTracking(true);
}

void PitchView::SetPaintSize(int width, int height) {
    image_ = QImage(width, height, QImage::Format_RGB32);
    // A new QImage starts with undefined pixels.
    image_.fill(Qt::black);
    ApplyZoom();
}

void PitchView::SetPlace(const QPoint& atZoom1) {
    place_ = atZoom1;
    ApplyZoom();
}

// Works from the unzoomed place and image size each time, so repeated calls never compound: a 465
// x 145 image at zoom 2 gives 930 x 290.
void PitchView::ApplyZoom() {
    const QRect r = widgets::ZoomedRect(this, QRect(place_, image_.size()));
    move(r.topLeft());
    setFixedSize(r.size());
}

// The pointer goes stale once the image is replaced, so take a new buffer after SetPaintSize.
PixelBuffer PixelsOf(QImage& image) {
    PixelBuffer b;
    if (image.isNull()) return b;
    b.pixels = reinterpret_cast<std::uint32_t*>(image.bits());
    b.width = image.width();
    b.height = image.height();
    // Counted in pixels, not bytes: a 465-pixel row of 1860 bytes gives 465.
    b.stride = static_cast<int>(image.bytesPerLine() / 4);
    return b;
}

PixelBuffer PitchView::Buffer() { return PixelsOf(image_); }

void PitchView::SetOverlay(const QString& text, int fontHeight) {
    if (text == overlay_ && fontHeight == overlayHeight_) return;
    overlay_ = text;
    overlayHeight_ = fontHeight;
    update();
}

void PitchView::paintEvent(QPaintEvent*) {
    // Runs before drawImage so that this paint already shows the new frame.
    if (onPaint_) onPaint_();
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform, false);
    p.drawImage(rect(), image_);
    if (overlay_.isEmpty()) return;
    // White text with a black outline: readable on the grass and on the white lines alike.
    const int z = widgets::ZoomOf(this);
    const QFont font = widgets::ScreenFont(z * overlayHeight_, true);
    QPainterPath path;
    const QFontMetrics metrics(font);
    // addText places the baseline, hence the added ascent: height 290, text 40, ascent 32 gives
    // 125 + 32 = 157.
    const QPoint at((width() - metrics.horizontalAdvance(overlay_)) / 2,
                    (height() - metrics.height()) / 2 + metrics.ascent());
    path.addText(at, font, overlay_);
    p.setRenderHint(QPainter::Antialiasing, true);
    // Stroked first: the fill then covers the pen's inner half, leaving about 1.5 * z of black
    // outside.
    p.strokePath(path, QPen(Qt::black, 3 * z, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.fillPath(path, Qt::white);
}

void PitchView::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

}  // namespace kestrava
