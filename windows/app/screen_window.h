// One borderless Win32 window built from a screen's layout (view/layouts.h): it places every
// control at the window's whole-pixel zoom, draws the labels, pictures and the navy frame
// itself (double-buffered), makes list controls for the lists, shows the hand cursor over
// what takes clicks, and hands the mouse and the keys to its owner by control name. It keeps
// no rules: what a click, a hover or a key does is the owner's.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "view/layouts.h"

namespace kestrava::win {

// UTF-8 (the layer's texts) to UTF-16 (the wide Win32 calls).
std::wstring Wide(std::string_view utf8);

// Design pixels at `designDpi` to the window's pixels at zoom 1: every screen is laid out for
// a logical 96 dpi, the zoom does the rest (a 4K screen gets a larger whole-pixel zoom, as the
// Linux program does). Rounded half away from zero (754 at 120 dpi -> 603).
int Scaled(int designPixels, int designDpi);

// A picture: 32-bit pixels 0xAARRGGBB, row-major (a bottom-up DIB is not used).
struct Picture {
    int width = 0;
    int height = 0;
    const std::uint32_t* pixels = nullptr;
};

class ScreenWindow {
public:
    // What the owner hears. `control` is the layout's name; empty for the window's background.
    std::function<void(std::string_view control)> OnClick;
    std::function<void(std::string_view control)> OnHover;
    // A key pressed (virtual key, repeat flag) while this window or one of its lists has the
    // keyboard; true when it was taken (a list then does not see it).
    std::function<bool(UINT vk, bool repeat)> OnKey;
    // The window manager or the system asks the window to close (Alt+F4).
    std::function<void()> OnCloseAsked;
    // Paints the pitch box into `dc` at `place` (already zoomed).
    std::function<void(HDC dc, const RECT& place)> OnPaintPitch;
    // The mouse moved over a list.
    std::function<void(std::string_view list)> OnListHover;
    // Told every change of what the window shows, one line each ("matchScreen clock text
    // 05:00", "eventBanner shown"): the screen log that the tests read beside their screenshots.
    std::function<void(const std::string& line)> OnShown;

    ScreenWindow(view::ScreenLayout layout, HWND owner, bool appWindow);
    ~ScreenWindow();
    ScreenWindow(const ScreenWindow&) = delete;
    ScreenWindow& operator=(const ScreenWindow&) = delete;

    HWND Handle() const { return hwnd_; }
    const view::ScreenLayout& Layout() const { return layout_; }

    // Controls by name (nothing happens for a name the layout does not hold).
    void SetText(std::string_view control, std::string_view utf8);
    std::wstring Text(std::string_view control) const;
    void SetVisible(std::string_view control, bool visible);
    bool Visible(std::string_view control) const;
    void SetStyle(std::string_view control, const view::TextStyle& style);
    bool Underlined(std::string_view control) const;
    view::Colour TextColour(std::string_view control) const;
    // A control made after the layout's (a side screen's caption).
    void AddControl(const view::Control& control);
    // The control's place in the window's client area, at the current zoom.
    RECT Place(std::string_view control) const;
    void Repaint(std::string_view control);
    void RepaintAll();

    // Lists: rows, selection (0-based, -1 none).
    void SetRows(std::string_view list, const std::vector<std::string>& rows);
    int RowCount(std::string_view list) const;
    int Selected(std::string_view list) const;
    void Select(std::string_view list, int row);
    std::wstring RowText(std::string_view list, int row) const;
    void SetRowText(std::string_view list, int row, const std::wstring& text);

    // Zoom and place: the window at `zoom` centred on `monitor`'s area, or covering it in full
    // screen with the content centred.
    void ApplyZoom(int zoom, HMONITOR monitor, bool fullScreen);
    SIZE BaseSize() const;  // the client size at zoom 1
    int Zoom() const { return zoom_; }
    POINT ContentOrigin() const { return origin_; }

    void Show(bool activate);
    void Hide();
    bool Showing() const { return showing_; }

    // The window procedures (registered with the class and the lists).
    static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l);
    static LRESULT CALLBACK ListProcEntry(HWND hwnd, UINT message, WPARAM w, LPARAM l);

private:
    struct Item {
        view::Control design;
        std::wstring text;
        bool visible = true;
        bool bold = false;
        bool underline = false;
        view::Colour colour;
        RECT place{};  // client coordinates at the current zoom
        HWND list = nullptr;
        HFONT listFont = nullptr;
    };
    LRESULT Handle(UINT message, WPARAM w, LPARAM l);
    Item* Find(std::string_view name);
    const Item* Find(std::string_view name) const;
    const Item* At(POINT p) const;
    HFONT Font(int designHeight, bool bold, bool underline);
    void PlaceItem(Item& item, HDC measure);
    void PlaceAll();
    void Paint(HDC dc, const RECT& dirty);
    void PaintItem(HDC dc, const Item& item);

    view::ScreenLayout layout_;
    std::vector<Item> items_;
    HWND hwnd_ = nullptr;
    int zoom_ = 1;
    bool fullScreen_ = false;
    POINT origin_{0, 0};  // where the content lies in the client area
    bool showing_ = false;
    std::string pressed_;  // the control a left press began on
    bool pressedValid_ = false;
    struct CachedFont {
        int height;
        bool bold;
        bool underline;
        HFONT font;
    };
    std::vector<CachedFont> fonts_;
};

// The built-in pictures (made from assets/ by the build).
Picture PictureOf(view::PictureName name);

}  // namespace kestrava::win
