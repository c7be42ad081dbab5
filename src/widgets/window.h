// The base of every screen: a QWidget with the handlers the screens are written against
// (create, show, close, paint) and modal showing that runs on our timeline.
//
//   Created  - once, from Create(), after the constructor has built the controls
//   Shown    - every time the window is shown (Show() or ShowModal())
//   Closing  - from Close(), before the window is hidden
//   Painting - from paintEvent, after the controls' background
//
// ShowModal() returns when the window has been closed by Close() (by a click or by one of
// its own timers), in both clock modes. Nested modal windows are fine: the timeline keeps
// running inside them. In drained mode a modal window that nothing will ever close (nothing
// scheduled, the idle handler did not close it) makes ShowModal give up and return with the
// window still showing.
//
// Close() only hides the window; it never quits the application. As the screens expect, it
// runs Closing even when the window is already hidden.
//
// Zoom: every form shows its design at a whole-pixel zoom (1 to 4, the same for all forms),
// on top of the design scaling: controls at z times their place and size, fonts z times
// their height, pictures z x z pixels per source pixel. A form in full screen keeps its
// content at that size, centred on its background. Controls that implement Zoomable are
// laid out again whenever the zoom changes.
//
// Also here: the helpers every borderless screen shares (MakeBorderless, PaintNavyFrame).
#pragma once

#include <QColor>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>

class QPainter;

namespace kestrava::widgets {

constexpr int kMinZoom = 1;
constexpr int kMaxZoom = 4;
constexpr int kMaxFullScreenZoom = 8;  // a bound for the largest zoom a full screen fits

// The zoom of every screen: kMinZoom..kMaxZoom chosen by the user, up to kMaxFullScreenZoom
// in full screen (values outside are clamped). Lays out every
// open or hidden form again (its size, its controls, its centre on the screen).
void SetScreenZoom(int zoom);
int ScreenZoom();
// The largest whole zoom at which `content` fits in `area` (at least 1, at most `maxZoom`).
int LargestZoomFitting(const QSize& content, const QSize& area, int maxZoom);
// The part of the primary screen a window may take: the screen less what the desktop keeps
// for itself (a panel, a dock), as the window manager tells it. A window is fitted to it.
QRect WindowArea();

// A control that lays itself out again when its form's zoom changes.
class Zoomable {
public:
    virtual ~Zoomable() = default;
    virtual void ApplyZoom() = 0;
};

class Window : public QWidget {
    Q_OBJECT
public:
    explicit Window(QWidget* parent = nullptr);
    ~Window() override;

    void Create();     // runs Created once
    void Show();       // shows without waiting; runs Shown
    void ShowModal();  // shows, runs Shown, returns after Close()
    // Shows as ShowModal does (the program's other windows take no clicks while it is up)
    // and returns at once: for a window whose time is kept by someone else (the banner,
    // which the match closes after its two seconds).
    void ShowOverOthers();
    void Close();  // runs Closing, hides, ends a running ShowModal
    bool Showing() const { return showing_; }
    // Whether the window was last shown while the user worked in another program (none of
    // the program's windows had the keyboard): then it came up without taking the keyboard.
    bool ShownAway() const { return shownAway_; }
    // A window that comes up on its own (a banner), not because the user asked for it. Only
    // such a window is shown quietly while the user is away: a side screen is opened by a
    // click in the match window, and shown quietly it could end up under the match window
    // (F11, zoom) with its exit out of reach.
    void SetAppearsUnasked(bool unasked) { appearsUnasked_ = unasked; }

    // Sets the client size from a design at `designDpi` to this screen (factor screen/design),
    // and centres the window on the primary screen. Centring keeps the window inside
    // WindowArea(); one larger than it shows its top left corner (the header, the clock).
    // Also records `designDpi` as the form's DesignDpi().
    void SetDesignClientSize(int width, int height, int designDpi);
    void CentreOnScreen();
    int DesignDpi() const { return designDpi_; }
    // The client size at zoom 1 (empty for a form that has no design size).
    QSize BaseSize() const { return baseSize_; }

    // The zoom the form is shown at, and where its design content lies in the window: the
    // whole client area in a window, a centred rectangle in full screen.
    int Zoom() const { return ScreenZoom(); }
    QRect ContentRect() const;
    // A rectangle laid out for zoom 1 in the content's coordinates, placed at the zoom.
    QRect ZoomRect(const QRect& atZoom1) const;

    // Full screen: the window covers its screen, the content stays centred at the zoom.
    void SetFullScreen(bool fullScreen);
    bool FullScreen() const { return fullScreen_; }

    // Lays the form and its controls out again at the current zoom (SetScreenZoom calls it).
    void ApplyZoom();
    // The window's font in design pixels, scaled and zoomed with the form.
    void SetDesignFont(int height);

    // Background colour, painted by paintEvent before Painting.
    void SetColor(const QColor& colour);
    QColor Color() const { return colour_; }

    // Mouse moves over the form's own background (not over its controls, which take their
    // own moves), with or without a button pressed. MouseMove() fires it, for tests.
    std::function<void()> OnMouseMove;
    void MouseMove();

protected:
    virtual void Created() {}
    virtual void Shown() {}
    virtual void Closing() {}
    virtual void Painting(QPainter&) {}

    void paintEvent(QPaintEvent* event) override;
    void closeEvent(QCloseEvent* event) override;  // a window-manager close goes through Close()
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    friend void MakeBorderless(Window& form, const QColor& colour, bool stayOnTop);
    void ShowWindow(bool away);  // show(), quietly while the user is away (UserAway in window.cpp)
    bool created_ = false;
    bool showing_ = false;
    bool stayOnTop_ = false;  // asked for by MakeBorderless; dropped while the user is away
    bool shownAway_ = false;
    bool appearsUnasked_ = false;
    std::unique_ptr<QObject> quietModal_;  // stands in for the modality while shown away
    int designDpi_ = 96;
    QSize baseSize_;
    bool fullScreen_ = false;
    int fontHeight_ = 0;
    QColor colour_;
};

// Makes `form` a borderless window (no caption bar, no border icons), optionally always on
// top, with a solid background colour. Call before the form is first shown.
void MakeBorderless(Window& form, const QColor& colour, bool stayOnTop = false);

// The one-pixel frame along the outer edge of `area` (`thickness` pixels wide at a zoom),
// for Painting.
void PaintNavyFrame(QPainter& painter, const QRect& area, int thickness = 1);

// The form a control sits on (null when none), and a zoom-1 rectangle of the control placed
// on it: the zoom of its form, shifted into the form's content when the control is the
// form's own child.
const Window* WindowOf(const QWidget* control);
QRect ZoomedRect(const QWidget* control, const QRect& atZoom1);
int ZoomOf(const QWidget* control);

// Scale factor from a design resolution to the primary screen's logical resolution (96 when
// unknown, and offscreen): 120 dpi designs are shown at 0.8, 96 dpi designs at 1.0.
double DesignScale(int designDpi);
// designPixels x screen dpi / designDpi, rounded half away from zero (754 -> 603 at 120 dpi).
int Scaled(int designPixels, int designDpi);
// A design rectangle scaled edge by edge (left and right edges, not left and width), the way
// the screens were laid out to scale, so neighbours that touch at design still touch.
QRect ScaledRect(int left, int top, int width, int height, int designDpi);

}  // namespace kestrava::widgets
