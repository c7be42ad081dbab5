// The layouts of the match screen (designed at 120 dpi), the statistics and substitution
// screens and the banner (96 dpi).
#include "view/layouts.h"

#include "view/figures.h"
#include "view/texts.h"

namespace kestrava::view {

namespace {

Control Text(std::string_view name, int left, int top, int width, int height, std::string text, int fontHeight,
             bool bold, Colour colour, Align align = Align::Left, bool fitsText = true) {
    Control c;
    c.name = name;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.text = std::move(text);
    c.fontHeight = fontHeight;
    c.bold = bold;
    c.colour = colour;
    c.align = align;
    c.fitsText = fitsText;
    return c;
}

Control Picture(std::string_view name, int left, int top, PictureName picture, bool clickable) {
    Control c;
    c.name = name;
    c.kind = ControlKind::Picture;
    c.left = left;
    c.top = top;
    c.picture = picture;
    c.clickable = clickable;
    return c;
}

Control Hidden(Control c) {
    c.visible = false;
    return c;
}

Control Clickable(Control c) {
    c.clickable = true;
    return c;
}

// ---- The statistics screen: every label 24 high in a bold 19 font ---------------------------

constexpr int StatRowHeight = 24;
constexpr int StatFontHeight = 19;

// The design widths were measured for the old bitmap sans; the sans we draw with is up to a
// fifth wider in bold, which cut the row titles off mid-word. So a left-aligned label whose
// design text does not fit grows to the right to take it (the titles then still end well
// before the value column at 297); centred labels keep their design box: their texts fit.
Control StatLabel(std::string_view name, int left, int top, int width, std::string text, Colour colour,
                  Align align = Align::Left) {
    Control c =
        Text(name, left, top, width, StatRowHeight, std::move(text), StatFontHeight, true, colour, align, false);
    c.growsToText = true;
    return c;
}

// A figure row: the title in white from left 53, team 1's value blue at 297, team 2's red at 488.
void AddFigureRow(std::vector<Control>& controls, std::string_view title, std::string_view team1,
                  std::string_view team2, int top, int titleWidth, std::string text) {
    controls.push_back(StatLabel(title, 53, top, titleWidth, std::move(text), White));
    controls.push_back(StatLabel(team1, 297, top, 85, DesignScore, Blue));
    controls.push_back(StatLabel(team2, 488, top, 81, DesignScore, Red));
}

// ---- The substitution screen -----------------------------------------------------------------

Control List(std::string_view name, int left, int top, int width, int height, int first, int last) {
    Control c;
    c.name = name;
    c.kind = ControlKind::List;
    c.left = left;
    c.top = top;
    c.width = width;
    c.height = height;
    c.fontHeight = 11;  // the window font
    c.rowHeight = 13;
    for (int number = first; number <= last; ++number) c.rows.push_back(PlayerRowText(number));
    return c;
}

// A text button: bold blue, 16 high, as wide as its text.
Control Button(std::string_view name, int left, int top, std::string text) {
    return Clickable(Text(name, left, top, 0, 16, std::move(text), 13, true, Blue));
}

}  // namespace

ScreenLayout MatchScreenLayout() {
    ScreenLayout s;
    s.name = "matchScreen";
    s.title = MatchScreenTitle;
    s.width = 754;
    s.height = 508;
    s.designDpi = 120;
    s.controls = {
        Text("competitionHeader", 197, 50, 365, 20, DesignCompetitionHeader(), 17, true, Blue, Align::Centre, false),
        [] {
            Control c = Text("walkCounter", 49, 39, 66, 25, DesignWalkCounter, 23, true, White);
            c.background = Black;
            return c;
        }(),
        Text("clock", 644, 87, 51, 20, DesignClock, 17, true, White),
        Text("team1Name", 224, 117, 116, 20, Team1Caption, 17, true, White, Align::Right),
        Text("team2Name", 425, 117, 116, 20, Team2Caption, 17, true, White),
        Text("scoreTeam1", 354, 113, 13, 25, DesignScore, 23, true, Yellow),
        Text("scoreDash", 375, 101, 13, 46, ScoreDash, 38, false, Yellow),
        Text("scoreTeam2", 394, 113, 13, 25, DesignScore, 23, true, Yellow),
        // The paint box takes the pitch picture's size (465 x 145); its design size is unused.
        [] {
            Control c;
            c.name = "pitchView";
            c.kind = ControlKind::PitchBox;
            c.left = 144;
            c.top = 184;
            c.width = 489;
            c.height = 169;
            return c;
        }(),
        Hidden(Picture("pitchPicture", 152, 192, PictureName::Pitch, false)),  // the frame's source, never shown
        Hidden(Clickable(Text("statisticsLink", 61, 402, 111, 20, StatisticsCaption, 17, true, Blue, Align::Right))),
        Hidden(Clickable(
            Text("substitutionsLink", 80, 422, 73, 20, SubstitutionsLinkCaption, 17, true, Blue, Align::Right))),
        Text("creditAuthor", 283, 401, 212, 20, CreditAuthor, 17, true, Navy),
        Text("creditAddress", 254, 421, 286, 20, CreditAddress, 17, true, Navy),
        Picture("closeButton", 684, 462, PictureName::Close, true),
        // The pace, sound and tactic caption, in the top right corner for a second.
        Hidden(Text("speedBadge", 662, 12, 80, 20, PaceText(1), 17, true, White, Align::Right)),
        // "Повтор" over the pitch while the past is shown.
        Hidden(Text("replayCaption", 152, 160, 300, 20, std::string(), 17, true, Yellow)),
        // The two lines the user turns on (off at the start): the chances in the strip between
        // the pitch's bottom line and the links, the commentary's latest line along the bottom
        // edge left of the close picture. Neither reaches another control's box.
        Hidden(Text("chancesLine", 8, 372, 738, 18, std::string(), 13, true, White, Align::Centre, false)),
        Hidden(Text("commentaryLine", 24, 462, 650, 20, std::string(), 15, true, White, Align::Left, false)),
    };
    return s;
}

ScreenLayout StatisticsScreenLayout() {
    ScreenLayout s;
    s.name = "statisticsScreen";
    s.title = StatisticsCaption;
    s.width = 613;
    s.height = 413;
    s.designDpi = 96;
    s.fontHeight = 11;
    std::vector<Control>& c = s.controls;
    c.push_back(StatLabel("teamsHeader", 53, 57, 90, TeamsTitle, White));
    c.push_back(StatLabel("team1Name", 211, 57, 185, Team1Caption, Blue, Align::Centre));
    c.push_back(StatLabel("team2Name", 406, 57, 178, Team2Caption, Red, Align::Centre));
    AddFigureRow(c, "goalsTitle", "goalsTeam1", "goalsTeam2", 89, 50, GoalsTitle);
    AddFigureRow(c, "penaltiesTitle", "penaltiesTeam1", "penaltiesTeam2", 121, 96, PenaltiesTitle);
    AddFigureRow(c, "shotsTitle", "shotsTeam1", "shotsTeam2", 153, 184, ShotsTitle);
    AddFigureRow(c, "freeKicksTitle", "freeKicksTeam1", "freeKicksTeam2", 185, 103, FreeKicksTitle);
    AddFigureRow(c, "cornersTitle", "cornersTeam1", "cornersTeam2", 217, 85, CornersTitle);
    AddFigureRow(c, "possessionTitle", "possessionTeam1", "possessionTeam2", 249, 201, PossessionTitle);
    c.push_back(StatLabel("tacticsTitle", 53, 281, 79, TacticsTitle, White));
    c.push_back(StatLabel("tacticsTeam1", 250, 281, 120, TacticName(tcAttack), Blue, Align::Centre));
    c.push_back(StatLabel("tacticsTeam2", 443, 281, 112, TacticName(tcDefence), Red, Align::Centre));
    c.push_back(StatLabel("matchTimeTitle", 53, 313, 185, MatchTimeTitle, White));
    Control time = StatLabel("matchTime", 379, 313, 0, DesignClock, White);
    time.fitsText = true;  // the one label sized to its text
    c.push_back(time);
    c.push_back(Picture("exitButton", 532, 362, PictureName::Exit, true));
    return s;
}

ScreenLayout SubstitutionScreenLayout() {
    ScreenLayout s;
    s.name = "substitutionScreen";
    s.title = SubstitutionScreenTitle;
    s.width = 280;
    s.height = 164;
    s.designDpi = 96;
    s.fontHeight = 11;
    s.stayOnTop = true;
    s.controls = {
        // Row k of the pitch list stands for the user's player k (row 1 the keeper).
        List("fieldPlayers", 8, 8, 129, 147, 1, TeamSheet::PitchRows),
        List("bench", 144, 8, 129, 81, TeamSheet::PitchRows + 1, TeamSheet::PitchRows + TeamSheet::BenchRows),
        Button("substituteButton", 172, 104, SubstituteCaption),
        Button("exitButton", 186, 128, ExitCaption),
    };
    return s;
}

ScreenLayout BannerLayout() {
    ScreenLayout s;
    s.name = "eventBanner";
    s.width = 148;
    s.height = 22;
    s.designDpi = 96;
    s.colour = White;
    s.stayOnTop = true;
    s.navyFrame = false;
    s.controls = {Text("word", 0, 0, 148, 22, DesignBannerWord, 16, true, Blue, Align::Centre, false)};
    return s;
}

// In the statistics screen's top right corner.
Control StatisticsCaptionControl() {
    return Text("LblCaption", 497, 8, 108, 20, std::string(), 16, true, White, Align::Right, false);
}

// Below the substitution screen's bench list.
Control SubstitutionCaptionControl() {
    return Text("LblCaption", 144, 89, 129, 15, std::string(), 12, true, White, Align::Right, false);
}

const Control* FindControl(const ScreenLayout& layout, std::string_view name) {
    for (const Control& c : layout.controls)
        if (c.name == name) return &c;
    return nullptr;
}

}  // namespace kestrava::view
