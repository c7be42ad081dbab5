// TForm: create/show/close/paint handlers and modal showing on the timeline; design-dpi
// scaling and the helpers of borderless screens.
#include "ui/form.h"

#include "ui/colours.h"
#include "ui/timeline.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <cmath>
#include <cstdint>

namespace kestrava::ui {

namespace {

int ScreenDpi() {
    if (!QGuiApplication::instance()) return 96;
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) return 96;
    int dpi = static_cast<int>(std::lround(screen->logicalDotsPerInch()));
    return dpi > 0 ? dpi : 96;
}

// n * num / den rounded half away from zero, in 64 bits so large products cannot overflow.
int MulDiv(int n, int num, int den) {
    if (den == 0) return n;
    std::int64_t p = static_cast<std::int64_t>(n) * num;
    std::int64_t d = den;
    if (d < 0) {
        p = -p;
        d = -d;
    }
    return static_cast<int>(p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d));
}

}  // namespace

double DesignScale(int designDpi) {
    return designDpi > 0 ? static_cast<double>(ScreenDpi()) / designDpi : 1.0;
}

int Scaled(int designPixels, int designDpi) {
    if (designDpi <= 0) return designPixels;
    return MulDiv(designPixels, ScreenDpi(), designDpi);
}

QRect ScaledRect(int left, int top, int width, int height, int designDpi) {
    int l = Scaled(left, designDpi);
    int t = Scaled(top, designDpi);
    return QRect(l, t, Scaled(left + width, designDpi) - l, Scaled(top + height, designDpi) - t);
}

// ---- TForm -------------------------------------------------------------------------------

TForm::TForm(QWidget* parent) : QWidget(parent) {
    colour_ = palette().color(QPalette::Window);
    setMouseTracking(true);
}

void TForm::Create() {
    if (created_) return;
    created_ = true;
    FormCreate();
}

void TForm::Show() {
    if (!isVisible() && windowModality() != Qt::NonModal) setWindowModality(Qt::NonModal);
    showing_ = true;
    FormShow();
    if (showing_) show();  // FormShow may already have closed the window again
}

void TForm::ShowModal() {
    // Qt takes the modality into account only when a window is shown.
    if (isVisible()) hide();
    setWindowModality(Qt::ApplicationModal);
    showing_ = true;
    FormShow();
    if (showing_) show();
    RunUntil([this] { return !showing_; });
}

void TForm::Close() {
    FormClose();
    showing_ = false;
    hide();
}

void TForm::SetDesignClientSize(int width, int height, int designDpi) {
    designDpi_ = designDpi;
    resize(Scaled(width, designDpi), Scaled(height, designDpi));
    CentreOnScreen();
}

void TForm::CentreOnScreen() {
    QRect area(0, 0, 1024, 768);
    if (QGuiApplication::instance())
        if (const QScreen* screen = QGuiApplication::primaryScreen()) area = screen->geometry();
    QSize size = frameGeometry().size();
    move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

void TForm::SetColor(const QColor& colour) {
    colour_ = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    update();
}

void TForm::MouseMove() {
    if (auto handler = OnMouseMove) handler();
}

void TForm::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colour_);
    FormPaint(painter);
}

void TForm::closeEvent(QCloseEvent* event) {
    // Qt's own close (window manager, QWidget::close) takes the program's way out: Close()
    // hides the window and ends a modal wait; Qt must not hide it a second time.
    event->ignore();
    Close();
}

void TForm::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    MouseMove();
}

// ---- Borderless screens ------------------------------------------------------------------

void MakeBorderless(TForm& form, const QColor& colour, bool stayOnTop) {
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (stayOnTop) flags |= Qt::WindowStaysOnTopHint;
    form.setWindowFlags(flags);
    form.SetColor(colour);
}

void PaintNavyFrame(QPainter& painter, int width, int height) {
    if (width <= 0 || height <= 0) return;
    painter.fillRect(0, 0, width, 1, clNavy);
    painter.fillRect(0, height - 1, width, 1, clNavy);
    painter.fillRect(0, 0, 1, height, clNavy);
    painter.fillRect(width - 1, 0, 1, height, clNavy);
}

}  // namespace kestrava::ui
