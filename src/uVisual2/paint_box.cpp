// The paint box: a QImage frame buffer shown as it stands.
#include "paint_box.h"

#include <QMouseEvent>
#include <QPainter>

namespace kestrava {

TPaintBox::TPaintBox(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);  // the image covers every pixel
    setMouseTracking(true);
}

void TPaintBox::SetPaintSize(int width, int height) {
    image_ = QImage(width, height, QImage::Format_RGB32);
    image_.fill(Qt::black);
    setFixedSize(width, height);
}

TPixelBuffer TPaintBox::Buffer() {
    TPixelBuffer b;
    if (image_.isNull()) return b;
    // bits() detaches, so the buffer never writes into an image shared with a copy.
    b.pixels = reinterpret_cast<std::uint32_t*>(image_.bits());
    b.width = image_.width();
    b.height = image_.height();
    b.stride = static_cast<int>(image_.bytesPerLine() / 4);
    return b;
}

void TPaintBox::paintEvent(QPaintEvent*) {
    if (onPaint_) onPaint_();
    QPainter p(this);
    p.drawImage(0, 0, image_);
}

void TPaintBox::mouseMoveEvent(QMouseEvent* event) { event->accept(); }

}  // namespace kestrava
