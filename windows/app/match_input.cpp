// The Win32 face's input: the keys (to the layer's watching actions), the clicks and hovers of
// the match screen, and the two side screens (statistics, substitution) with their modality.
#include <algorithm>

#include "match_face.h"
#include "view/figures.h"
#include "view/layouts.h"
#include "view/offers.h"
#include "view/texts.h"
#include "view/watch_keys.h"

namespace kestrava::win {

namespace {

// The statistics rows in the order the layer gives them, by the names of their labels.
constexpr const char* kFigureRows[] = {"goals", "penalties", "shots", "freeKicks", "corners", "possession", "tactics"};

// A Windows virtual key as the layer's key table names keys: a key that types a character by
// its upper-case code point, the others by the layer's numbers; 0 for a key it has no name
// for. Letters and digits are the same virtual keys on every keyboard layout (a Russian
// layout's M key is still VK 'M'), so the keys work whatever layout is on.
int KeyOf(UINT vk, bool shift) {
    if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) return int(vk);
    if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) return int('0' + (vk - VK_NUMPAD0));
    switch (vk) {
    case VK_SPACE: return ' ';
    case VK_ESCAPE: return view::KeyEscape;
    case VK_F11: return view::KeyF11;
    case VK_LEFT: return view::KeyLeft;
    case VK_RIGHT: return view::KeyRight;
    case VK_HOME: return view::KeyHome;
    case VK_END: return view::KeyEnd;
    case VK_PRIOR: return view::KeyPageUp;
    case VK_NEXT: return view::KeyPageDown;
    case VK_ADD: return '+';
    case VK_SUBTRACT:
    case VK_OEM_MINUS: return '-';
    case VK_OEM_PLUS: return shift ? '+' : '=';  // "=" is "+" without Shift
    default: return 0;
    }
}

int Modifiers(bool numpad) {
    int m = 0;
    if (GetKeyState(VK_SHIFT) < 0 && !numpad) m |= view::ModShift;
    if (GetKeyState(VK_CONTROL) < 0) m |= view::ModControl;
    if (GetKeyState(VK_MENU) < 0) m |= view::ModAlt;
    if (GetKeyState(VK_LWIN) < 0 || GetKeyState(VK_RWIN) < 0) m |= view::ModMeta;
    return m;
}

}  // namespace

// ---- Keys ---------------------------------------------------------------------------------------

// A watching key acts once however long it is held: its repeats are swallowed. A key the
// layer does not take (a looking-back key over a side screen's lists) goes on to the list.
bool MatchFace::Key(UINT vk, bool repeat) {
    if (done_) return false;
    // Tab goes from one list of the substitution screen to the other, as in a dialog.
    if (vk == VK_TAB && substitution_->Showing()) {
        const HWND first = FindWindowExW(substitution_->Handle(), nullptr, L"LISTBOX", nullptr);
        const HWND second = first ? FindWindowExW(substitution_->Handle(), first, L"LISTBOX", nullptr) : nullptr;
        if (first && second) SetFocus(GetFocus() == first ? second : first);
        return true;
    }
    const bool numpad = (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD9) || vk == VK_ADD || vk == VK_SUBTRACT;
    const int modifiers = Modifiers(numpad);
    const int key = KeyOf(vk, modifiers & view::ModShift);
    if (key == 0 || !view::IsWatchingKey(key)) return false;
    if (repeat) return true;
    return watching_.Key(key, modifiers);
}

// ---- The match screen's clicks and hovers ------------------------------------------------------

// The banner is modal as the side screens are: the match screen takes no click while it is
// up. The statistics screen's exit picture lies over the match screen's close picture, so
// the second click of a double-click on "Выход" lands on the match screen once the side
// screen has gone: within the double-click time of a side screen closing, a click there is
// that second click, not a decision to end the match.
bool MatchFace::ClickTaken() {
    if (banner_->Showing()) return false;
    return sideScreenClosedAt_ == 0 || GetTickCount64() - sideScreenClosedAt_ >= GetDoubleClickTime();
}

void MatchFace::MatchClicked(std::string_view control) {
    if (!ClickTaken()) return;
    if (control == "statisticsLink")
        StatisticsLinkClicked();
    else if (control == "substitutionsLink")
        SubstitutionsLinkClicked();
    else if (control == "closeButton")
        CloseMatch();
}

// A link is hot under the mouse; the background, the credits and the close picture make both
// plain; the other captions leave them as they are.
void MatchFace::MatchHovered(std::string_view control) {
    if (control == "statisticsLink") {
        matchScreen_->SetStyle("statisticsLink", view::LinkHot);
        matchScreen_->SetStyle("substitutionsLink", view::LinkPlain);
    } else if (control == "substitutionsLink") {
        matchScreen_->SetStyle("substitutionsLink", view::LinkHot);
        matchScreen_->SetStyle("statisticsLink", view::LinkPlain);
    } else if (control.empty() || control == "creditAuthor" || control == "creditAddress" || control == "closeButton") {
        matchScreen_->SetStyle("statisticsLink", view::LinkPlain);
        matchScreen_->SetStyle("substitutionsLink", view::LinkPlain);
    }
}

void MatchFace::StatisticsLinkClicked() {
    Effect("Click");
    watching_.ReturnToLive();  // the side screens are about the match as it stands
    ShowSideScreen(*statistics_);
    ShowFigures();
}

void MatchFace::SubstitutionsLinkClicked() {
    Effect("Click");
    watching_.ReturnToLive();  // a substitution is made in the live match
    if (!view::SubstitutionScreenOpens(m_)) return;
    // The lists show the team sheet as it stands; each opening starts from the first rows.
    std::vector<std::string> pitch, bench;
    for (int number : m_.Sheet.pitch) pitch.push_back(view::PlayerRowText(number));
    for (int number : m_.Sheet.bench) bench.push_back(view::PlayerRowText(number));
    substitution_->SetRows("fieldPlayers", pitch);
    substitution_->SetRows("bench", bench);
    substitution_->Select("fieldPlayers", 0);
    if (substitution_->RowCount("bench") > 0) substitution_->Select("bench", 0);
    ShowSideScreen(*substitution_);
}

// A side screen is modal: the match's time stands while it is open (everything on it, a
// banner's two seconds too), and the match screen takes no input meanwhile.
void MatchFace::ShowSideScreen(ScreenWindow& screen) {
    HoldTime(true);
    EnableWindow(matchScreen_->Handle(), FALSE);
    screen.ApplyZoom(zoom_, Monitor(), false);
    screen.Show(true);
    if (&screen == substitution_.get()) {
        HWND list = FindWindowExW(screen.Handle(), nullptr, L"LISTBOX", nullptr);
        if (list) SetFocus(list);
    }
}

void MatchFace::SideScreenClosed(ScreenWindow& screen) {
    EnableWindow(matchScreen_->Handle(), TRUE);
    screen.Hide();
    SetForegroundWindow(matchScreen_->Handle());
    SetFocus(matchScreen_->Handle());
    HoldTime(false);
    sideScreenClosedAt_ = GetTickCount64();
}

void MatchFace::ShowFigures() {
    const view::MatchFigures f = view::FiguresOf(m_);
    statistics_->SetText("matchTime", f.time);
    for (std::size_t row = 0; row < f.rows.size() && row < std::size(kFigureRows); ++row) {
        statistics_->SetText(std::string(kFigureRows[row]) + "Team1", f.rows[row].team1);
        statistics_->SetText(std::string(kFigureRows[row]) + "Team2", f.rows[row].team2);
    }
}

// No sound here, unlike the match screen's links; the link's underline stays until the next
// hover resets it, only its colour goes back.
void MatchFace::StatisticsExitClicked() {
    if (!statistics_->Showing()) return;
    SideScreenClosed(*statistics_);
    const view::Colour blue = view::Blue;
    matchScreen_->SetStyle("statisticsLink", {true, matchScreen_->Underlined("statisticsLink"), blue});
}

void MatchFace::SubstituteClicked() {
    Effect("Click");
    const int out = substitution_->Selected("fieldPlayers");
    const int in = substitution_->Selected("bench");
    switch (view::ChooseSubstitution(substitution_->RowCount("bench"), out, in)) {
    case view::SubstitutionChoice::NothingChosen: return;  // the screen stays open for the choice
    case view::SubstitutionChoice::NobodyToBringOn: break;
    case view::SubstitutionChoice::Substitute: {
        const std::wstring leaving = substitution_->RowText("fieldPlayers", out);
        substitution_->SetRowText("fieldPlayers", out, substitution_->RowText("bench", in));
        substitution_->SetRowText("bench", in, leaving);
        RaiseSubstitution(m_, out + 1, in + 1);  // list positions count from 1
        break;
    }
    }
    // Hidden until the player is back in place, so only one substitution runs at a time.
    matchScreen_->SetStyle("substitutionsLink", view::ButtonPlain);
    matchScreen_->SetVisible("substitutionsLink", false);
    substitution_->SetStyle("substituteButton", view::ButtonPlain);
    substitution_->SetStyle("exitButton", view::ButtonPlain);
    SideScreenClosed(*substitution_);
    matchScreen_->SetStyle("substitutionsLink", {true, false, view::Blue});
}

void MatchFace::SubstitutionExitClicked() {
    if (!substitution_->Showing()) return;
    Effect("Click");
    substitution_->SetStyle("substituteButton", view::ButtonPlain);
    substitution_->SetStyle("exitButton", view::ButtonPlain);
    SideScreenClosed(*substitution_);
    matchScreen_->SetStyle("substitutionsLink", {true, false, view::Blue});
}

void MatchFace::SubstitutionHovered(std::string_view control) {
    if (control == "substituteButton") {
        substitution_->SetStyle("substituteButton", view::ButtonHot);
        substitution_->SetStyle("exitButton", view::ButtonPlain);
    } else if (control == "exitButton") {
        substitution_->SetStyle("exitButton", view::ButtonHot);
        substitution_->SetStyle("substituteButton", view::ButtonPlain);
    } else if (control.empty()) {
        substitution_->SetStyle("substituteButton", view::ButtonPlain);
        substitution_->SetStyle("exitButton", view::ButtonPlain);
    }
}

}  // namespace kestrava::win
