// The screens' layouts as numbers, for every face: each screen's size and design resolution,
// and each of its controls in the order it is made, with its place and size in the screen's
// design pixels, its design text, font, colour and alignment, whether it starts visible and
// takes clicks. The window builds its widgets from these tables and the page can place its
// elements from them, so a control's place is written once.
//
// Built by functions rather than kept in tables of pointers: a table of strings is data the
// loader writes, and this layer keeps no such data.
//
// Standard library only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kestrava::view {

struct Colour {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Colour&, const Colour&) = default;
};

// The named colours the screens are designed in.
constexpr Colour Black{0, 0, 0};
constexpr Colour White{255, 255, 255};
constexpr Colour Blue{0, 0, 255};
constexpr Colour Red{255, 0, 0};
constexpr Colour Yellow{255, 255, 0};
constexpr Colour Navy{0, 0, 128};  // the one-pixel frame of the match and side screens

enum class Align { Left, Centre, Right };

enum class ControlKind {
    Label,     // text; also a link or a text button
    Picture,   // a picture at the size of its bitmap (only its place is laid out)
    PitchBox,  // the frame: the pitch picture and the entities (its size is the pitch's)
    List,      // a single-selection list
};

enum class PictureName { None, Pitch, Close, Exit };

struct Control {
    std::string_view name;  // the widget's object name, the page element's id
    ControlKind kind = ControlKind::Label;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::string text;    // the design text of a label
    int fontHeight = 0;  // character height in design pixels; 0: the screen's font
    bool bold = false;
    Colour colour = White;
    Align align = Align::Left;
    // A label's box follows its text (a right-aligned one keeps its right edge). A label that
    // does not, but grows to the right where its text is wider than the box: growsToText.
    bool fitsText = true;
    bool growsToText = false;
    bool visible = true;               // at design
    bool clickable = false;            // a link, a button or a picture that takes clicks (hand cursor)
    std::optional<Colour> background;  // a label with a background of its own
    PictureName picture = PictureName::None;
    int rowHeight = 0;              // a list's row height in design pixels
    std::vector<std::string> rows;  // a list's rows at design
};

struct ScreenLayout {
    std::string_view name;  // the window's object name
    std::string title;
    int width = 0;  // client area in design pixels
    int height = 0;
    int designDpi = 96;
    int fontHeight = 0;     // the window font's character height; 0: the platform's
    Colour colour = Black;  // once created (the design's button face is the platform's)
    bool stayOnTop = false;
    bool navyFrame = true;  // a one-pixel navy line along the edge
    std::vector<Control> controls;
};

ScreenLayout MatchScreenLayout();
ScreenLayout StatisticsScreenLayout();
ScreenLayout SubstitutionScreenLayout();
ScreenLayout BannerLayout();

// The pace and sound caption of a side screen (the match screen's is in its layout), made
// when first needed: the side screens cover the match screen's, so each answers on its own.
Control StatisticsCaptionControl();
Control SubstitutionCaptionControl();

// A control of a layout by name; nullptr when it has none of that name.
const Control* FindControl(const ScreenLayout& layout, std::string_view name);

// Text styles that follow the mouse. A link is plain (bold, blue) or hot (bold, underlined,
// red); a text button of the substitution screen only gains the underline, its colour stays.
struct TextStyle {
    bool bold = true;
    bool underline = false;
    std::optional<Colour> colour;  // none: left as it is
};
constexpr TextStyle LinkPlain{true, false, Blue};
constexpr TextStyle LinkHot{true, true, Red};
constexpr TextStyle ButtonPlain{true, false, std::nullopt};
constexpr TextStyle ButtonHot{true, true, std::nullopt};
// The substitution screen puts the "Замены" link back to bold without underline as it closes,
// and leaves its colour to the match screen.
constexpr TextStyle LinkUnderlineOff{true, false, std::nullopt};

// The caption over the pitch (OverlayText): its font height in the match screen's design
// pixels, smaller for the longer second-Esc prompt.
constexpr int OverlayFontHeight(bool escArmed) { return escArmed ? 17 : 23; }

}  // namespace kestrava::view
