// Window: create/show/close/paint handlers and modal showing on the timeline; design-dpi
// scaling and the helpers of borderless screens.
#include "widgets/window.h"

#include "widgets/colours.h"
#include "widgets/controls.h"
#include "widgets/timeline.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>

namespace kestrava::widgets {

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

int zoomLevel = kMinZoom;

// True while the user works in another program: one of our windows is up, none has the
// keyboard. (The first window of a run is shown as windows are: the user has just asked for it.)
bool UserAway() {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return false;
    if (QApplication::activeWindow()) return false;
    for (const QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<const Window*>(w)) return true;
    return false;
}

// Qt asks the window manager to activate every application-modal window it shows, and the
// window manager then gives it the keyboard and raises it with the window it belongs to. So a
// window shown modally while the user is away is shown as a plain window, and this filter
// stands in for the modality: mouse buttons and the wheel on the program's other windows do
// nothing while it is up (keys go where the user has the keyboard, as always).
class QuietModal : public QObject {
public:
    explicit QuietModal(QWidget& window) : window_(window) { QCoreApplication::instance()->installEventFilter(this); }
    ~QuietModal() override { QCoreApplication::instance()->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            if (auto* widget = qobject_cast<QWidget*>(watched))
                return window_.isVisible() && widget->window() != &window_;
            return false;
        default: return false;
        }
    }

private:
    QWidget& window_;
};

QRect ScreenArea() {
    QRect area(0, 0, 1024, 768);
    if (QGuiApplication::instance())
        if (const QScreen* screen = QGuiApplication::primaryScreen()) area = screen->geometry();
    return area;
}

}  // namespace

void SetScreenZoom(int zoom) {
    zoomLevel = std::clamp(zoom, kMinZoom, kMaxFullScreenZoom);
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* form = qobject_cast<Window*>(w)) form->ApplyZoom();
}

int ScreenZoom() { return zoomLevel; }

QRect WindowArea() {
    if (QGuiApplication::instance())
        if (const QScreen* screen = QGuiApplication::primaryScreen())
            if (const QRect area = screen->availableGeometry(); !area.isEmpty()) return area;
    return ScreenArea();
}

int LargestZoomFitting(const QSize& content, const QSize& area, int maxZoom) {
    if (content.isEmpty()) return kMinZoom;
    const int z = std::min(area.width() / content.width(), area.height() / content.height());
    return std::clamp(z, kMinZoom, std::max(kMinZoom, maxZoom));
}

const Window* WindowOf(const QWidget* control) {
    for (const QWidget* w = control ? control->parentWidget() : nullptr; w; w = w->parentWidget())
        if (auto form = qobject_cast<const Window*>(w)) return form;
    return nullptr;
}

int ZoomOf(const QWidget* control) { return WindowOf(control) ? ScreenZoom() : kMinZoom; }

QRect ZoomedRect(const QWidget* control, const QRect& atZoom1) {
    const Window* form = WindowOf(control);
    if (!form) return atZoom1;
    if (control->parentWidget() == form) return form->ZoomRect(atZoom1);
    const int z = ScreenZoom();
    return QRect(atZoom1.x() * z, atZoom1.y() * z, atZoom1.width() * z, atZoom1.height() * z);
}

double DesignScale(int designDpi) { return designDpi > 0 ? static_cast<double>(ScreenDpi()) / designDpi : 1.0; }

int Scaled(int designPixels, int designDpi) {
    if (designDpi <= 0) return designPixels;
    return MulDiv(designPixels, ScreenDpi(), designDpi);
}

QRect ScaledRect(int left, int top, int width, int height, int designDpi) {
    int l = Scaled(left, designDpi);
    int t = Scaled(top, designDpi);
    return QRect(l, t, Scaled(left + width, designDpi) - l, Scaled(top + height, designDpi) - t);
}

// ---- Window -------------------------------------------------------------------------------

Window::Window(QWidget* parent) : QWidget(parent) {
    colour_ = palette().color(QPalette::Window);
    setMouseTracking(true);
}

void Window::Create() {
    if (created_) return;
    created_ = true;
    Created();
}

void Window::Show() {
    if (!isVisible() && windowModality() != Qt::NonModal) setWindowModality(Qt::NonModal);
    showing_ = true;
    Shown();
    if (showing_) ShowWindow(appearsUnasked_ && UserAway());  // Shown may already have closed the window again
}

void Window::ShowModal() {
    ShowOverOthers();
    RunUntil([this] { return !showing_; });
}

void Window::ShowOverOthers() {
    // Qt takes the modality into account only when a window is shown.
    if (isVisible()) hide();
    const bool away = appearsUnasked_ && UserAway();
    setWindowModality(away ? Qt::NonModal : Qt::ApplicationModal);
    showing_ = true;
    Shown();
    if (!showing_) return;  // Shown may already have closed the window again
    ShowWindow(away);
    if (away) quietModal_ = std::make_unique<QuietModal>(*this);
}

// While the user types in another program, a window of ours that comes up (a banner, a side
// screen) must not take the keyboard from it, nor bring itself or the match screen to the
// front: it is shown without activating, without its stay-on-top and (ShowModal) without
// Qt's modality, which would ask the window manager to activate it. While one of ours has
// the keyboard, windows are shown as always (activated, modal, a banner on top of the match).
void Window::ShowWindow(bool away) {
    if (stayOnTop_) {
        const Qt::WindowFlags flags = windowFlags();
        const bool onTop = flags & Qt::WindowStaysOnTopHint;
        if (onTop == away) setWindowFlags(away ? flags & ~Qt::WindowStaysOnTopHint : flags | Qt::WindowStaysOnTopHint);
    }
    setAttribute(Qt::WA_ShowWithoutActivating, away);
    shownAway_ = away;
    show();
}

void Window::Close() {
    Closing();
    showing_ = false;
    quietModal_.reset();
    hide();
}

Window::~Window() = default;

void Window::SetDesignClientSize(int width, int height, int designDpi) {
    designDpi_ = designDpi;
    baseSize_ = QSize(Scaled(width, designDpi), Scaled(height, designDpi));
    if (!fullScreen_) resize(baseSize_ * Zoom());
    CentreOnScreen();
}

QRect Window::ContentRect() const {
    if (baseSize_.isEmpty()) return rect();
    const QSize size = baseSize_ * Zoom();
    if (!fullScreen_) return QRect(QPoint(0, 0), size);
    return QRect((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
}

QRect Window::ZoomRect(const QRect& atZoom1) const {
    const int z = Zoom();
    return QRect(ContentRect().topLeft() + atZoom1.topLeft() * z, atZoom1.size() * z);
}

void Window::SetFullScreen(bool fullScreen) {
    if (fullScreen == fullScreen_) return;
    fullScreen_ = fullScreen;
    if (fullScreen)
        setWindowState(windowState() | Qt::WindowFullScreen);
    else
        setWindowState(windowState() & ~Qt::WindowFullScreen);
    ApplyZoom();
}

void Window::SetDesignFont(int height) {
    fontHeight_ = height;
    setFont(ScreenFont(Zoom() * Scaled(height, designDpi_)));
}

void Window::ApplyZoom() {
    if (fontHeight_ > 0) SetDesignFont(fontHeight_);
    if (fullScreen_) {
        // Also without a window manager that honours the full-screen state.
        setGeometry(ScreenArea());
    } else if (!baseSize_.isEmpty()) {
        resize(baseSize_ * Zoom());
        CentreOnScreen();
    }
    for (QWidget* child : findChildren<QWidget*>())
        if (auto* zoomable = dynamic_cast<Zoomable*>(child)) zoomable->ApplyZoom();
    update();
}

void Window::CentreOnScreen() {
    if (fullScreen_) return;
    const QRect area = ScreenArea();
    const QSize size = frameGeometry().size();
    const QPoint centred(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
    // Inside the part a window may take; a window larger than that keeps its top left corner
    // in view rather than its middle.
    const QRect free = WindowArea();
    move(std::clamp(centred.x(), free.left(), std::max(free.left(), free.left() + free.width() - size.width())),
         std::clamp(centred.y(), free.top(), std::max(free.top(), free.top() + free.height() - size.height())));
}

void Window::SetColor(const QColor& colour) {
    colour_ = colour;
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    setPalette(pal);
    update();
}

void Window::MouseMove() {
    if (auto handler = OnMouseMove) handler();
}

void Window::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colour_);
    Painting(painter);
}

void Window::closeEvent(QCloseEvent* event) {
    // Qt's own close (window manager, QWidget::close) takes the program's way out: Close()
    // hides the window and ends a modal wait; Qt must not hide it a second time.
    event->ignore();
    Close();
}

void Window::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    MouseMove();
}

// ---- Borderless screens ------------------------------------------------------------------

void MakeBorderless(Window& form, const QColor& colour, bool stayOnTop) {
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (stayOnTop) flags |= Qt::WindowStaysOnTopHint;
    form.setWindowFlags(flags);
    form.stayOnTop_ = stayOnTop;
    form.SetColor(colour);
}

void PaintNavyFrame(QPainter& painter, const QRect& area, int thickness) {
    const int t = std::max(1, thickness);
    if (area.width() <= 0 || area.height() <= 0) return;
    painter.fillRect(area.left(), area.top(), area.width(), t, clNavy);
    painter.fillRect(area.left(), area.bottom() - t + 1, area.width(), t, clNavy);
    painter.fillRect(area.left(), area.top(), t, area.height(), clNavy);
    painter.fillRect(area.right() - t + 1, area.top(), t, area.height(), clNavy);
}

}  // namespace kestrava::widgets
