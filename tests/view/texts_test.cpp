// The texts every face shows: the competition header by mode and round, the statistics rows
// (possession rounded half to even, penalties with the ones scored, tactic names, the clock),
// and the layouts' names, by which the faces find their controls.
#include <gtest/gtest.h>

#include <locale>
#include <set>
#include <sstream>
#include <string>

#include "../common/squads.h"
#include "engine/players.h"
#include "view/figures.h"
#include "view/layouts.h"
#include "view/texts.h"

namespace kestrava::testing {
namespace {

TEST(ViewTexts, CompetitionHeaderByModeAndRound) {
    struct Case {
        int mode;
        int round;
        const char* header;
    };
    for (const Case c : {Case{cmLeague, 0, "Чемпионат России :  0 тур"},
                         {cmLeague, 12, "Чемпионат России :  12 тур"},
                         {cmCup, 6, "Кубок России :  1/16 финала"},
                         {cmCup, 11, "Кубок России :  1/8 финала"},
                         {cmCup, 16, "Кубок России :  1/4 финала"},
                         {cmCup, 21, "Кубок России :  1/2 финала"},
                         {cmCup, 26, "Кубок России :  финал"},
                         {cmCup, 7, "Кубок России :  "},
                         // Any other mode keeps the header shown before.
                         {cmCupDecided, 16, "shown before"},
                         {cmCupExtra, 16, "shown before"}}) {
        Match m;
        m.CompetitionMode = c.mode;
        m.RoundCode = static_cast<std::uint8_t>(c.round);
        EXPECT_EQ(view::CompetitionHeader(m, "shown before"), c.header) << c.mode << " " << c.round;
    }
    EXPECT_EQ(view::DesignCompetitionHeader(), "Чемпионат России :  0 тур");
}

TEST(ViewTexts, StatisticsRowsAsTheScreenShowsThem) {
    Match m;
    m.MatchMinute = 8;
    m.Possession1 = 1;  // 12.5 -> 12
    m.Possession2 = 3;  // 37.5 -> 38
    m.Penalties1 = 2;
    m.PenaltyGoals1 = 1;
    m.Penalties2 = 1;  // awarded and missed
    m.ShownGoals1 = 3;
    m.Shots2 = 7;
    m.Tactic1 = tcStorm;
    m.Tactic2 = 9;  // only a host could set it: shown as its number
    const view::MatchFigures f = view::FiguresOf(m);
    EXPECT_EQ(f.header.title + "|" + f.header.team1 + "|" + f.header.team2, "Команды|1-я команда|2-я команда");
    std::string rows;
    for (const view::FigureRow& r : f.rows) rows += r.title + ": " + r.team1 + " / " + r.team2 + "\n";
    EXPECT_EQ(rows,
              "Голы: 3 / 0\n"
              "Пенальти: 2 (1) / 1 (0)\n"
              "Удары по воротам: 0 / 7\n"
              "Штрафные: 0 / 0\n"
              "Угловые: 0 / 0\n"
              "Владение мячем (%): 12 / 38\n"
              "Тактика: Штурм / 9\n");
    EXPECT_EQ(f.timeTitle + " " + f.time, "Время матча (мин) 08:00");

    // The report's numbers carry the same titles, and possession as the row shows it.
    const std::vector<view::FigureNumber> numbers = view::FigureNumbers(m);
    ASSERT_EQ(numbers.size(), 7u);
    EXPECT_EQ(numbers[0].title, f.rows[0].title);
    EXPECT_EQ(numbers[2].title, "Забитые пенальти");
    EXPECT_EQ(numbers[6].title, f.rows[5].title);
    EXPECT_EQ(numbers[6].team1, 12);
    EXPECT_EQ(numbers[6].team2, 38);

    struct Possession {
        int possession, minute, percent;
    };
    for (const Possession p : {Possession{45, 90, 50}, {40, 90, 44}, {0, 0, 0}, {5, 0, 0}, {3, 8, 38}})
        EXPECT_EQ(view::PossessionPercent(p.possession, p.minute), p.percent) << p.possession << "/" << p.minute;
}

TEST(ViewTexts, TacticNamesClockAndTheSmallCaptions) {
    const char* names[] = {"Штурм", "Атака", "Защита", "Крепость"};
    for (int code = 0; code < 4; ++code) EXPECT_EQ(view::TacticName(code), names[code]);
    EXPECT_EQ(view::TacticName(-1), "-1");
    for (auto [minute, text] : {std::pair{0, "00:00"}, {9, "09:00"}, {10, "10:00"}, {105, "105:00"}})
        EXPECT_EQ(view::ClockText(minute), text);
    EXPECT_EQ(view::OverlayText(true, false), "Пауза");
    EXPECT_EQ(view::OverlayText(true, true), "Esc ещё раз — закрыть");
    EXPECT_EQ(view::OverlayText(false, false), "");
    EXPECT_EQ(view::PlayerRowText(12), "Игрок 12");
    Match past;
    EXPECT_EQ(view::ReplayCaption(past), "Повтор");
    past.Flow.bannerUp = true;
    past.Flow.bannerWord = "Гол";
    EXPECT_EQ(view::ReplayCaption(past), "Повтор: Гол");
}

// A face finds each control by its name, so a name stands once on its screen, and every box
// starts inside its screen.
// A pace is written with six significant digits and no trailing zeros, as a classic-locale
// stream writes it, whatever the pace: the steps, paces between them, and rounding that
// carries into the next digit.
TEST(ViewTexts, PaceTextAsAClassicStreamWritesIt) {
    for (const double pace :
         {0.25, 0.5,         1.0,       2.0,       3.0,         4.0,    8.0,       16.0,     1.5,  0.3,   0.75,
          2.5,  0.333333333, 12.345678, 9.9999996, 0.999999949, 0.0125, 7.0 / 3.0, 15.99999, 0.26, 100.0, 123456.0}) {
        std::ostringstream expected;
        expected.imbue(std::locale::classic());
        expected.precision(6);
        expected << 'x' << pace;
        EXPECT_EQ(view::PaceText(pace), expected.str()) << pace;
    }
}

TEST(ViewLayouts, EveryControlHasANameOfItsOwnInsideItsScreen) {
    for (const view::ScreenLayout& s : {view::MatchScreenLayout(), view::StatisticsScreenLayout(),
                                        view::SubstitutionScreenLayout(), view::BannerLayout()}) {
        SCOPED_TRACE(std::string(s.name));
        std::set<std::string_view> names;
        for (const view::Control& c : s.controls) {
            EXPECT_TRUE(names.insert(c.name).second) << c.name;
            EXPECT_GE(c.left, 0);
            EXPECT_GE(c.top, 0);
            EXPECT_LE(c.left + c.width, s.width) << c.name;
            EXPECT_LE(c.top + c.height, s.height) << c.name;
            EXPECT_EQ(view::FindControl(s, c.name), &c);
        }
        EXPECT_EQ(view::FindControl(s, "noSuchControl"), nullptr);
    }
    // The lists stand for the team sheet: eleven on the pitch, four on the bench.
    const view::ScreenLayout change = view::SubstitutionScreenLayout();
    EXPECT_EQ(view::FindControl(change, "fieldPlayers")->rows.size(), 11u);
    EXPECT_EQ(view::FindControl(change, "bench")->rows.front(), "Игрок 12");
}

TEST(Texts, TheSubstitutionListsShowTheUserTeamsSquadAsItsSheetStands) {
    Match m;  // club ids 0 and 0: the user's team is team 2
    view::SubstitutionRows rows = view::SubstitutionListRows(m);
    ASSERT_EQ(rows.pitch.size(), 11u);
    EXPECT_EQ(rows.pitch[0], "Игрок 1");
    EXPECT_EQ(rows.bench, (std::vector<std::string>{"Игрок 12", "Игрок 13", "Игрок 14", "Игрок 15"}));
    // The host's squad: numbers and names, only the bench it has, the sheet's swaps followed.
    TeamSquad squad = NamedSquad("Гости", 2);
    squad.pitch[3].number = 44;
    squad.bench[1].name = "Жан Пьер";
    ASSERT_EQ(SetSquad(m, 2, squad), std::nullopt);
    std::swap(m.Sheet.pitch[3], m.Sheet.bench[1]);
    rows = view::SubstitutionListRows(m);
    EXPECT_EQ(rows.pitch[0], "1 Гости 1");
    EXPECT_EQ(rows.pitch[3], "13 Жан Пьер");
    EXPECT_EQ(rows.bench, (std::vector<std::string>{"12 Гости 12", "44 Гости 4"}));
    // Team 1's squad is not the user's; a bench of none offers nobody.
    ASSERT_EQ(SetSquad(m, 1, NamedSquad("Дом", 0)), std::nullopt);
    EXPECT_EQ(view::SubstitutionListRows(m).bench.size(), 2u);
    ASSERT_EQ(SetSquad(m, 2, NamedSquad("Гости", 0)), std::nullopt);
    EXPECT_TRUE(view::SubstitutionListRows(m).bench.empty());
}

TEST(Texts, TheChancesHeadingCountsItsFuturesInAgreeingWords) {
    const std::pair<int, const char*> cases[] = {
        {1, "1 исход"},      {2, "2 исхода"},     {4, "4 исхода"},     {5, "5 исходов"},   {11, "11 исходов"},
        {12, "12 исходов"},  {14, "14 исходов"},  {21, "21 исход"},    {22, "22 исхода"},  {100, "100 исходов"},
        {101, "101 исход"},  {111, "111 исходов"}, {200, "200 исходов"}, {1004, "1004 исхода"},
    };
    for (const auto& [futures, words] : cases)
        EXPECT_EQ(view::ChancesHeading(60, futures), std::string("Шансы с 60' · ") + words) << futures;
}

}  // namespace
}  // namespace kestrava::testing
