// A borderless window laid out from a screen's layout: placing, drawing, the mouse and keys.
#include "screen_window.h"

#include <windowsx.h>

#include <algorithm>
#include <cstdint>

namespace kestrava::win {

namespace {

// Shared by the class registration and CreateWindowExW; the two must agree or no window is made.
constexpr wchar_t kClassName[] = L"KestravaScreen";
// Names the window property that leads from a list box back to its ScreenWindow. The list's
// GWLP_USERDATA can't hold that pointer, as it keeps the list's former window procedure.
constexpr wchar_t kListProperty[] = L"KestravaScreenOfList";
constexpr int kLogicalDpi = 96;

// n * num / den, rounded half away from zero.
int MulDivRound(int n, int num, int den) {
    // A zero divisor hands the number back unscaled, so a layout with a design dpi of 0 is used
    // pixel for pixel.
    if (den == 0) return n;
    // The product is taken in 64 bits so that it can't overflow an int before the division brings
    // it down again.
    const std::int64_t p = std::int64_t(n) * num;
    // Integer division cuts towards zero, so half the divisor is added first, and a negative
    // product is turned positive for the sum and back afterwards. 754 at 120 dpi: 754 * 96 =
    // 72384, plus 60 is 72444, over 120 gives 603. The divisor is taken to be positive.
    return int(p >= 0 ? (p + den / 2) / den : -((-p + den / 2) / den));
}

// A COLORREF keeps red in its lowest byte, the reverse of the 0xAARRGGBB pixels of a Picture, so
// the two can't be swapped for each other.
COLORREF Ref(const view::Colour& c) { return RGB(c.red, c.green, c.blue); }

// Runs for every window made, but registers the class on the first call only; the class is shared
// by them all.
void RegisterScreenClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = ScreenWindow::Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1));
    wc.lpszClassName = kClassName;
    RegisterClassExW(&wc);
    registered = true;
}

// Draws with the top left corner at x, y, enlarging each pixel to a zoom by zoom square. A picture
// without pixels, as PictureOf gives for None, draws nothing.
void DrawPicture(HDC dc, const Picture& picture, int x, int y, int zoom) {
    if (!picture.pixels) return;
    BITMAPINFO bmi{};
    bmi.bmiHeader.biSize = sizeof bmi.bmiHeader;
    bmi.bmiHeader.biWidth = picture.width;
    bmi.bmiHeader.biHeight = -picture.height;  // top-down rows
    bmi.bmiHeader.biPlanes = 1;
    // At 32 bits a pixel the rows need no padding, so the pixel array can be handed over as it is.
    // BI_RGB reads blue from the lowest byte, which matches 0xAARRGGBB, and ignores the top byte:
    // there is no blending.
    bmi.bmiHeader.biBitCount = 32;
    bmi.bmiHeader.biCompression = BI_RGB;
    SetStretchBltMode(dc, COLORONCOLOR);  // whole pixels, no smoothing
    StretchDIBits(dc, x, y, picture.width * zoom, picture.height * zoom, 0, 0, picture.width, picture.height,
                  picture.pixels, &bmi, DIB_RGB_COLORS, SRCCOPY);
}

}  // namespace

std::wstring Wide(std::string_view utf8) {
    // MultiByteToWideChar treats a length of zero as an error, so empty text is answered here.
    if (utf8.empty()) return {};
    // The first call only measures, the second fills. The length is passed explicitly, so the view
    // needs no terminating zero and none is counted in the result. A failed measure gives 0 and so
    // an empty string.
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), nullptr, 0);
    std::wstring out(std::size_t(std::max(0, n)), L'\0');
    if (n > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), int(utf8.size()), out.data(), n);
    return out;
}

int Scaled(int designPixels, int designDpi) { return MulDivRound(designPixels, kLogicalDpi, designDpi); }

// The window starts hidden and one pixel in size; ApplyZoom gives it its real place and Show
// brings it up. The body reads layout_ and not the parameter, which has been moved from.
ScreenWindow::ScreenWindow(view::ScreenLayout layout, HWND owner, bool appWindow) : layout_(std::move(layout)) {
    RegisterScreenClass();
    // WS_EX_APPWINDOW puts a button on the taskbar, WS_EX_TOOLWINDOW keeps the window off it.
    DWORD exStyle = appWindow ? WS_EX_APPWINDOW : WS_EX_TOOLWINDOW;
    if (layout_.stayOnTop) exStyle |= WS_EX_TOPMOST;
    // `this` travels as the creation parameter to Proc, which sets hwnd_ while this call is still
    // running, since messages already arrive by then. WS_CLIPCHILDREN keeps our own painting off
    // the list boxes.
    hwnd_ = CreateWindowExW(exStyle, kClassName, Wide(layout_.title).c_str(), WS_POPUP | WS_CLIPCHILDREN, 0, 0, 1, 1,
                            owner, nullptr, GetModuleHandleW(nullptr), this);
    for (const view::Control& c : layout_.controls) AddControl(c);
}

ScreenWindow::~ScreenWindow() {
    // Goes first: it destroys the child lists as well, so their fonts are no longer in use when
    // they are deleted below. The messages sent meanwhile still reach this object, whose members
    // are all alive.
    if (hwnd_) DestroyWindow(hwnd_);
    for (Item& item : items_)
        if (item.listFont) DeleteObject(item.listFont);
    for (const CachedFont& f : fonts_) DeleteObject(f.font);
}

void ScreenWindow::AddControl(const view::Control& control) {
    Item item;
    // The design is kept unchanged beside the live text and style, so every zoom is worked out
    // afresh from design pixels and rounding doesn't build up.
    item.design = control;
    item.text = Wide(control.text);
    item.visible = control.visible;
    item.bold = control.bold;
    item.colour = control.colour;
    if (control.kind == view::ControlKind::List) {
        // LBS_NOTIFY makes the list report selections through WM_COMMAND. LBS_NOINTEGRALHEIGHT
        // keeps it at the exact height asked for, where it would otherwise shrink to whole rows.
        // Without LBS_SORT the rows stay in the order given, which the row numbers rely on.
        item.list = CreateWindowExW(WS_EX_CLIENTEDGE, L"LISTBOX", L"",
                                    WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
                                    0, 0, 1, 1, hwnd_, nullptr, GetModuleHandleW(nullptr), nullptr);
        SetPropW(item.list, kListProperty, this);
        // The inner call puts ListProcEntry in place and returns the former procedure, which the
        // outer call stores for ListProcEntry to pass messages on to.
        SetWindowLongPtrW(item.list, GWLP_USERDATA,
                          SetWindowLongPtrW(item.list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ListProcEntry)));
        for (const std::string& row : control.rows)
            SendMessageW(item.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(row).c_str()));
    }
    // Growing the vector may move the items, so a pointer from Find or At must not be kept across
    // this call.
    items_.push_back(std::move(item));
    // Placed at the present zoom and origin, so a control added after ApplyZoom lands correctly.
    // During construction that means zoom 1 at 0, 0.
    if (hwnd_) {
        HDC dc = GetDC(hwnd_);
        PlaceItem(items_.back(), dc);
        ReleaseDC(hwnd_, dc);
    }
}

// ---- Controls by name ------------------------------------------------------------------------

ScreenWindow::Item* ScreenWindow::Find(std::string_view name) {
    // With two controls of one name, the one made first is found.
    for (Item& item : items_)
        if (item.design.name == name) return &item;
    return nullptr;
}

const ScreenWindow::Item* ScreenWindow::Find(std::string_view name) const {
    for (const Item& item : items_)
        if (item.design.name == name) return &item;
    return nullptr;
}

void ScreenWindow::SetText(std::string_view control, std::string_view utf8) {
    Item* item = Find(control);
    if (!item) return;
    std::wstring text = Wide(utf8);
    // Setting the same text again costs no measuring, no repaint and no line in the log.
    if (text == item->text) return;
    // The old place is marked before the label is measured again, the new one after. A fitted
    // label with its right edge at 200 whose text shrinks from 50 to 30 pixels moves from 150-200
    // to 170-200; without this call the old letters would stay at 150-170.
    if (item->visible) InvalidateRect(hwnd_, &item->place, FALSE);
    item->text = std::move(text);
    if (OnShown) OnShown(std::string(layout_.name) + " " + std::string(control) + " text " + std::string(utf8));
    // Done for a hidden control too, so its place is already right when it is shown.
    HDC dc = GetDC(hwnd_);
    PlaceItem(*item, dc);
    ReleaseDC(hwnd_, dc);
    if (item->visible) InvalidateRect(hwnd_, &item->place, FALSE);
}

std::wstring ScreenWindow::Text(std::string_view control) const {
    const Item* item = Find(control);
    return item ? item->text : std::wstring();
}

void ScreenWindow::SetVisible(std::string_view control, bool visible) {
    Item* item = Find(control);
    if (!item || item->visible == visible) return;
    item->visible = visible;
    if (OnShown) OnShown(std::string(layout_.name) + " " + std::string(control) + (visible ? " shown" : " hidden"));
    // SW_SHOWNA shows the list without activating it. Labels and pictures have no window of their
    // own; for them the flag and the repaint are enough.
    if (item->list) ShowWindow(item->list, visible ? SW_SHOWNA : SW_HIDE);
    InvalidateRect(hwnd_, &item->place, FALSE);
}

bool ScreenWindow::Visible(std::string_view control) const {
    const Item* item = Find(control);
    return item && item->visible;
}

void ScreenWindow::SetStyle(std::string_view control, const view::TextStyle& style) {
    Item* item = Find(control);
    if (!item) return;
    // A style without a colour keeps the present one, whereas bold and underline are taken as
    // given, so leaving them false switches them off.
    const view::Colour colour = style.colour.value_or(item->colour);
    if (item->bold == style.bold && item->underline == style.underline && item->colour == colour) return;
    item->bold = style.bold;
    item->underline = style.underline;
    item->colour = colour;
    if (OnShown)
        OnShown(std::string(layout_.name) + " " + std::string(control) + " style" + (style.bold ? " bold" : "") +
                (style.underline ? " underlined" : "") + " " + std::to_string(colour.red) + "," +
                std::to_string(colour.green) + "," + std::to_string(colour.blue));
    // Bold letters are wider, so a label sized by its text has to be measured again.
    HDC dc = GetDC(hwnd_);
    PlaceItem(*item, dc);
    ReleaseDC(hwnd_, dc);
    InvalidateRect(hwnd_, &item->place, FALSE);
}

bool ScreenWindow::Underlined(std::string_view control) const {
    const Item* item = Find(control);
    return item && item->underline;
}

view::Colour ScreenWindow::TextColour(std::string_view control) const {
    const Item* item = Find(control);
    return item ? item->colour : view::Colour{};
}

RECT ScreenWindow::Place(std::string_view control) const {
    const Item* item = Find(control);
    return item ? item->place : RECT{};
}

void ScreenWindow::Repaint(std::string_view control) {
    if (const Item* item = Find(control)) InvalidateRect(hwnd_, &item->place, FALSE);
}

// No erase is asked for here or in the other calls, as Paint fills the background itself.
void ScreenWindow::RepaintAll() { InvalidateRect(hwnd_, nullptr, FALSE); }

// ---- Lists -----------------------------------------------------------------------------------------

void ScreenWindow::SetRows(std::string_view list, const std::vector<std::string>& rows) {
    const Item* item = Find(list);
    if (!item || !item->list) return;
    // Emptying the list drops the selection too, so Selected gives -1 until a row is picked again.
    SendMessageW(item->list, LB_RESETCONTENT, 0, 0);
    for (const std::string& row : rows)
        SendMessageW(item->list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(row).c_str()));
}

int ScreenWindow::RowCount(std::string_view list) const {
    const Item* item = Find(list);
    return item && item->list ? int(SendMessageW(item->list, LB_GETCOUNT, 0, 0)) : 0;
}

int ScreenWindow::Selected(std::string_view list) const {
    const Item* item = Find(list);
    if (!item || !item->list) return -1;
    const LRESULT row = SendMessageW(item->list, LB_GETCURSEL, 0, 0);
    return row == LB_ERR ? -1 : int(row);
}

void ScreenWindow::Select(std::string_view list, int row) {
    // A row of -1 clears the selection. The list sends no LBN_SELCHANGE for a selection set by
    // message, so this writes no "selected" line to the log.
    if (const Item* item = Find(list); item && item->list) SendMessageW(item->list, LB_SETCURSEL, WPARAM(row), 0);
}

std::wstring ScreenWindow::RowText(std::string_view list, int row) const {
    const Item* item = Find(list);
    if (!item || !item->list) return {};
    // The length comes without the terminating zero and is LB_ERR for a row that doesn't exist.
    const LRESULT n = SendMessageW(item->list, LB_GETTEXTLEN, WPARAM(row), 0);
    if (n == LB_ERR) return {};
    // One character more than the length, for the zero that LB_GETTEXT writes; the resize below
    // cuts it off again.
    std::wstring text(std::size_t(n) + 1, L'\0');
    SendMessageW(item->list, LB_GETTEXT, WPARAM(row), reinterpret_cast<LPARAM>(text.data()));
    text.resize(std::size_t(n));
    return text;
}

void ScreenWindow::SetRowText(std::string_view list, int row, const std::wstring& text) {
    const Item* item = Find(list);
    // The range is checked first because LB_INSERTSTRING takes -1 to mean the end of the list,
    // which would add a row instead of replacing one.
    if (!item || !item->list || row < 0 || row >= RowCount(list)) return;
    // Read before the row goes, since deleting the selected row loses the selection.
    const int selected = Selected(list);
    // A list box has no message that changes a row's text, so the row is deleted and a new one
    // inserted at its index. For the last of three rows, index 2, two rows remain and inserting at
    // 2 puts it back at the end.
    SendMessageW(item->list, LB_DELETESTRING, WPARAM(row), 0);
    SendMessageW(item->list, LB_INSERTSTRING, WPARAM(row), reinterpret_cast<LPARAM>(text.c_str()));
    if (selected >= 0) Select(list, selected);
    if (OnShown) {
        std::string utf8(
            std::size_t(WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr)),
            '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), utf8.data(), int(utf8.size()), nullptr,
                            nullptr);
        // The log counts rows from 1, the methods from 0.
        OnShown(std::string(layout_.name) + " " + std::string(list) + " row " + std::to_string(row + 1) + " text " +
                utf8);
    }
}

// ---- Layout at a zoom --------------------------------------------------------------------------

SIZE ScreenWindow::BaseSize() const {
    // Rounded at zoom 1 and multiplied afterwards, so the window at zoom 3 is exactly three times
    // this size.
    return SIZE{Scaled(layout_.width, layout_.designDpi), Scaled(layout_.height, layout_.designDpi)};
}

HFONT ScreenWindow::Font(int designHeight, bool bold, bool underline) {
    // Scaled first, then zoomed: a height of 15 at 120 dpi is 12, and 36 at zoom 3. At least 1,
    // because CreateFontW takes a height of 0 as its default size.
    const int pixels = std::max(1, zoom_ * Scaled(designHeight, layout_.designDpi));
    for (const CachedFont& f : fonts_)
        if (f.height == pixels && f.bold == bold && f.underline == underline) return f.font;
    // The negative height is the character (em) height, as the design gives it.
    HFONT font = CreateFontW(-pixels, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, FALSE, underline, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY, DEFAULT_PITCH | FF_SWISS,
                             L"Microsoft Sans Serif");
    // The cache owns the font. Callers only borrow the handle, which holds until PlaceAll empties
    // the cache.
    fonts_.push_back({pixels, bold, underline, font});
    return font;
}

// A control's design box, scaled edge by edge (neighbours that touch at design still touch),
// then zoomed and shifted into the content.
void ScreenWindow::PlaceItem(Item& item, HDC measure) {
    const view::Control& c = item.design;
    const int dpi = layout_.designDpi;
    const int l = Scaled(c.left, dpi), t = Scaled(c.top, dpi);
    // The right edge is scaled from left + width, not the width alone. At 120 dpi, a box at 3 and
    // 3 wide has edges 3 -> 2 and 6 -> 5, and a neighbour at 6 also starts at 5. Scaling the width
    // alone gives 2 and would leave a gap of one pixel.
    RECT r{origin_.x + l * zoom_, origin_.y + t * zoom_, origin_.x + Scaled(c.left + c.width, dpi) * zoom_,
           origin_.y + Scaled(c.top + c.height, dpi) * zoom_};
    switch (c.kind) {
    case view::ControlKind::Picture:
    case view::ControlKind::PitchBox: {
        // These boxes take their size from the picture's own pixels, not the design's width and
        // height, so it is zoomed but not scaled by dpi. A missing picture gives an empty box,
        // which is neither painted nor hit by the mouse.
        const Picture p = PictureOf(c.kind == view::ControlKind::PitchBox ? view::PictureName::Pitch : c.picture);
        r.right = r.left + p.width * zoom_;
        r.bottom = r.top + p.height * zoom_;
        break;
    }
    case view::ControlKind::List:
        if (item.list) {
            MoveWindow(item.list, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
            if (item.listFont) DeleteObject(item.listFont);
            // Each list owns its font outside the cache, so emptying the cache can't take away a
            // font that a list box still uses. Without a height of its own the list uses the
            // layout's.
            const int pixels = std::max(1, zoom_ * Scaled(c.fontHeight > 0 ? c.fontHeight : layout_.fontHeight, dpi));
            item.listFont = CreateFontW(-pixels, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                                        OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, ANTIALIASED_QUALITY,
                                        DEFAULT_PITCH | FF_SWISS, L"Microsoft Sans Serif");
            SendMessageW(item.list, WM_SETFONT, WPARAM(item.listFont), TRUE);
            // Sent after the font, as a list box takes its row height from a newly set font. Index
            // 0 stands for every row, since they all share one height.
            SendMessageW(item.list, LB_SETITEMHEIGHT, 0, LPARAM(zoom_ * Scaled(c.rowHeight, dpi)));
        }
        break;
    case view::ControlKind::Label: {
        // Measured with the same font that PaintItem draws with, so the box fits the text.
        SelectObject(measure, Font(c.fontHeight, item.bold, item.underline));
        SIZE extent{};
        GetTextExtentPoint32W(measure, item.text.c_str(), int(item.text.size()), &extent);
        TEXTMETRICW metrics{};
        GetTextMetricsW(measure, &metrics);
        if (c.fitsText) {
            // Fitted to its text; a right-aligned label keeps its right edge.
            if (c.align == view::Align::Right)
                r.left = r.right - extent.cx;
            else
                r.right = r.left + extent.cx;
            // The height comes from the font and not the text, so an empty label is still one line
            // high but has no width.
            r.bottom = r.top + metrics.tmHeight;
        } else if (c.growsToText && c.align == view::Align::Left && extent.cx > r.right - r.left) {
            // Widens only: in a box of 100 pixels, text of 130 makes it 130, while text of 60
            // leaves it at 100.
            r.right = r.left + extent.cx;
        }
        break;
    }
    }
    // Drawing, hit testing and repainting all go by this rectangle, so it has to be renewed
    // whenever zoom, origin, text or style changes.
    item.place = r;
}

void ScreenWindow::PlaceAll() {
    // The cached heights belong to the former zoom. Fonts for the new one are made on demand as
    // the labels are measured.
    for (const CachedFont& f : fonts_) DeleteObject(f.font);
    fonts_.clear();
    HDC dc = GetDC(hwnd_);
    for (Item& item : items_) PlaceItem(item, dc);
    ReleaseDC(hwnd_, dc);
}

void ScreenWindow::ApplyZoom(int zoom, HMONITOR monitor, bool fullScreen) {
    zoom_ = std::max(1, zoom);
    fullScreen_ = fullScreen;
    MONITORINFO info{};
    info.cbSize = sizeof info;
    GetMonitorInfoW(monitor, &info);
    // The monitor's whole area, with the part under the taskbar, not its work area.
    const RECT area = info.rcMonitor;
    const SIZE base = BaseSize();
    const int w = base.cx * zoom_, h = base.cy * zoom_;
    RECT window{};
    if (fullScreen) {
        window = area;
        // In client coordinates, so the monitor's own position is left out. Content 1206 wide on a
        // monitor of 1920 starts at 357. Content larger than the monitor gets a negative origin
        // and is cut on both sides.
        origin_ = POINT{(area.right - area.left - w) / 2, (area.bottom - area.top - h) / 2};
    } else {
        // In screen coordinates, so the monitor's left edge is added; it is negative for a monitor
        // left of the primary one: -1920 + 357 = -1563.
        const int x = area.left + (area.right - area.left - w) / 2;
        const int y = area.top + (area.bottom - area.top - h) / 2;
        window = RECT{x, y, x + w, y + h};
        origin_ = POINT{0, 0};
    }
    // Needs zoom_ and origin_ set above, but not the window's new size, so the places are ready
    // before resizing can cause a paint.
    PlaceAll();
    SetWindowPos(hwnd_, nullptr, window.left, window.top, window.right - window.left, window.bottom - window.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    InvalidateRect(hwnd_, nullptr, FALSE);
}

void ScreenWindow::Show(bool activate) {
    // Logged only when the state changes; showing it again can still bring the window to the
    // front.
    if (OnShown && !showing_) OnShown(std::string(layout_.name) + " shown");
    showing_ = true;
    ShowWindow(hwnd_, activate ? SW_SHOW : SW_SHOWNOACTIVATE);
    if (activate) SetForegroundWindow(hwnd_);
    // Paints at once instead of waiting until the message queue is empty.
    UpdateWindow(hwnd_);
}

void ScreenWindow::Hide() {
    if (OnShown && showing_) OnShown(std::string(layout_.name) + " hidden");
    showing_ = false;
    ShowWindow(hwnd_, SW_HIDE);
}

// ---- Drawing -------------------------------------------------------------------------------

void ScreenWindow::PaintItem(HDC dc, const Item& item) {
    const view::Control& c = item.design;
    switch (c.kind) {
    case view::ControlKind::PitchBox:
        // The owner draws the pitch; without a callback the window's background stays visible
        // here.
        if (OnPaintPitch) OnPaintPitch(dc, item.place);
        break;
    case view::ControlKind::Picture:
        DrawPicture(dc, PictureOf(c.picture), item.place.left, item.place.top, zoom_);
        break;
    case view::ControlKind::List: break;  // a child window draws itself
    case view::ControlKind::Label: {
        if (c.background) {
            HBRUSH brush = CreateSolidBrush(Ref(*c.background));
            FillRect(dc, &item.place, brush);
            DeleteObject(brush);
        }
        SelectObject(dc, Font(c.fontHeight, item.bold, item.underline));
        SetTextColor(dc, Ref(item.colour));
        SetBkMode(dc, TRANSPARENT);
        // A copy, because DrawTextW takes a rectangle it may change and the item is const.
        RECT r = item.place;
        const UINT align = c.align == view::Align::Right    ? DT_RIGHT
                           : c.align == view::Align::Centre ? DT_CENTER
                                                            : DT_LEFT;
        // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter. The text
        // is clipped to the box, so a label that neither fits nor grows to its text is cut off.
        DrawTextW(dc, item.text.c_str(), int(item.text.size()), &r, align | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
        break;
    }
    }
}

void ScreenWindow::Paint(HDC dc, const RECT& dirty) {
    RECT client{};
    GetClientRect(hwnd_, &client);
    HBRUSH background = CreateSolidBrush(Ref(layout_.colour));
    FillRect(dc, &dirty, background);
    DeleteObject(background);
    if (layout_.navyFrame) {
        // A frame along the content's edge, as thick as one design pixel at the zoom.
        const SIZE base = BaseSize();
        const RECT content{origin_.x, origin_.y, origin_.x + base.cx * zoom_, origin_.y + base.cy * zoom_};
        HBRUSH navy = CreateSolidBrush(Ref(view::Navy));
        // The four strips lie inside the content and overlap at the corners, which doesn't show in
        // one colour.
        const RECT edges[] = {{content.left, content.top, content.right, content.top + zoom_},
                              {content.left, content.bottom - zoom_, content.right, content.bottom},
                              {content.left, content.top, content.left + zoom_, content.bottom},
                              {content.right - zoom_, content.top, content.right, content.bottom}};
        for (const RECT& e : edges) FillRect(dc, &e, navy);
        DeleteObject(navy);
    }
    // Painted in the order they were made, so later controls cover earlier ones; At searches the
    // other way round to match.
    for (const Item& item : items_) {
        RECT overlap{};
        if (item.visible && IntersectRect(&overlap, &item.place, &dirty)) PaintItem(dc, item);
    }
}

// ---- Messages --------------------------------------------------------------------------------

const ScreenWindow::Item* ScreenWindow::At(POINT p) const {
    // The last made lies on top.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it)
        if (it->visible && !it->list && PtInRect(&it->place, p)) return &*it;
    return nullptr;
}

LRESULT CALLBACK ScreenWindow::Proc(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    // The first message that carries the pointer given to CreateWindowExW. Any message before it
    // finds no object and gets the default handling.
    if (message == WM_NCCREATE) {
        auto* self = static_cast<ScreenWindow*>(reinterpret_cast<CREATESTRUCTW*>(l)->lpCreateParams);
        self->hwnd_ = hwnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<ScreenWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return self ? self->Handle(message, w, l) : DefWindowProcW(hwnd, message, w, l);
}

LRESULT CALLBACK ScreenWindow::ListProcEntry(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    auto* self = static_cast<ScreenWindow*>(GetPropW(hwnd, kListProperty));
    const auto previous = reinterpret_cast<WNDPROC>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    if (self) {
        // The owner is asked before the list, so a key it takes doesn't move the selection. Bit 30
        // of l is set when the key was already down, which marks a repeat.
        if ((message == WM_KEYDOWN || message == WM_SYSKEYDOWN) && self->OnKey && self->OnKey(UINT(w), (l >> 30) & 1))
            return 0;
        if (message == WM_MOUSEMOVE && self->OnListHover)
            for (const Item& item : self->items_)
                if (item.list == hwnd) self->OnListHover(item.design.name);
        // The last message a window gets, and properties must be removed before it is gone. The
        // former procedure still runs below to do the list's own cleaning up.
        if (message == WM_NCDESTROY) RemovePropW(hwnd, kListProperty);
    }
    return CallWindowProcW(previous, hwnd, message, w, l);
}

LRESULT ScreenWindow::Handle(UINT message, WPARAM w, LPARAM l) {
    switch (message) {
    // Claims the background is erased; clearing it here would flash before the finished frame is
    // copied.
    case WM_ERASEBKGND: return 1;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd_, &ps);
        RECT client{};
        GetClientRect(hwnd_, &client);
        // Drawn off screen and copied in one go: no flicker as the frame changes.
        HDC buffer = CreateCompatibleDC(dc);
        // As large as the whole client area, so the same coordinates serve in the buffer and the
        // window, though only the part to be repainted is copied.
        HBITMAP bitmap = CreateCompatibleBitmap(dc, std::max<LONG>(1, client.right), std::max<LONG>(1, client.bottom));
        HGDIOBJ old = SelectObject(buffer, bitmap);
        Paint(buffer, ps.rcPaint);
        BitBlt(dc, ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right - ps.rcPaint.left,
               ps.rcPaint.bottom - ps.rcPaint.top, buffer, ps.rcPaint.left, ps.rcPaint.top, SRCCOPY);
        // A bitmap can't be deleted while it is selected into a device context, so the old one
        // goes back first.
        SelectObject(buffer, old);
        DeleteObject(bitmap);
        DeleteDC(buffer);
        EndPaint(hwnd_, &ps);
        return 0;
    }
    case WM_CTLCOLORLISTBOX: break;  // the system window colour, as designed
    case WM_COMMAND:
        // Sent for the user's selections; the first row is logged as "selected 1".
        if (HIWORD(w) == LBN_SELCHANGE && OnShown)
            for (const Item& item : items_)
                if (item.list == reinterpret_cast<HWND>(l))
                    OnShown(std::string(layout_.name) + " " + std::string(item.design.name) + " selected " +
                            std::to_string(Selected(item.design.name) + 1));
        break;
    case WM_SETCURSOR:
        // Over a list w holds the list's handle, so that case goes to the default handling.
        if (LOWORD(l) == HTCLIENT && reinterpret_cast<HWND>(w) == hwnd_) {
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(hwnd_, &p);
            const Item* item = At(p);
            SetCursor(LoadCursorW(nullptr, item && item->design.clickable ? IDC_HAND : IDC_ARROW));
            // TRUE ends the handling here, so the cursor just set stays.
            return TRUE;
        }
        break;
    case WM_MOUSEMOVE: {
        const POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        const Item* item = At(p);
        // Called for every move, not just on entering a control, and with an empty name over the
        // background.
        if (OnHover) OnHover(item ? item->design.name : std::string_view());
        return 0;
    }
    case WM_LBUTTONDOWN: {
        const POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        const Item* item = At(p);
        pressedValid_ = item && item->design.clickable;
        pressed_ = pressedValid_ ? std::string(item->design.name) : std::string();
        // With the mouse captured, the release arrives here even when it happens outside the
        // window.
        SetCapture(hwnd_);
        return 0;
    }
    case WM_LBUTTONUP: {
        ReleaseCapture();
        const POINT p{GET_X_LPARAM(l), GET_Y_LPARAM(l)};
        const Item* item = At(p);
        // A click counts when press and release fall on the same control, so dragging off before
        // letting go cancels it.
        const bool click = pressedValid_ && item && item->design.name == pressed_;
        // Cleared before the callback, so the press is finished whatever the owner does in
        // OnClick.
        pressedValid_ = false;
        if (click && OnClick) OnClick(pressed_);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        // A key the owner doesn't take goes on to DefWindowProcW, which is how Alt+F4 turns into
        // WM_CLOSE.
        if (OnKey && OnKey(UINT(w), (l >> 30) & 1)) return 0;
        break;
    case WM_CLOSE:
        // Returning 0 keeps DefWindowProcW from destroying the window; whether it goes is up to
        // the owner.
        if (OnCloseAsked) OnCloseAsked();
        return 0;
    case WM_DPICHANGED:
        // The zoom is the user's: a move to a screen of another resolution keeps it (the
        // pixels stay whole), so the size Windows suggests is not taken.
        return 0;
    default: break;
    }
    return DefWindowProcW(hwnd_, message, w, l);
}

}  // namespace kestrava::win
