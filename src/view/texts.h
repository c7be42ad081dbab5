// Every text the screens show, as UTF-8, for every face: the window, the page and a report
// take them from here, so a caption is written once. The fixed captions (titles, team names,
// links, buttons, credits) and the ones computed from a match (competition header, clock,
// score, walk counter, tactic names, the replay caption, the overlays, the pace and sound
// captions, the substitution lists). The statistics rows are in figures.h.
//
// The fixed texts are character arrays (read-only data, nothing the loader has to write), so
// the layer holds no variable a check of mutable globals could take for one.
//
// Standard library only, like the engine below it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/futures.h"
#include "engine/match.h"

namespace kestrava::view {

// ---- Window titles ------------------------------------------------------------------------
constexpr char MatchScreenTitle[] = "Игра";
constexpr char SubstitutionScreenTitle[] = "Замена игроков";

// ---- Fixed captions -----------------------------------------------------------------------
constexpr char Team1Caption[] = "1-я команда";
constexpr char Team2Caption[] = "2-я команда";
constexpr char ScoreDash[] = "-";
// The statistics link, and the title of the screen it opens.
constexpr char StatisticsCaption[] = "Статистика";
constexpr char SubstitutionsLinkCaption[] = "Замены";
constexpr char CreditAuthor[] = "Автор: студия Kestrava";
constexpr char CreditAddress[] = "www.kestrava.example";
constexpr char SubstituteCaption[] = "Заменить";
constexpr char ExitCaption[] = "Выход";
// What a label shows before the match writes it for the first time.
constexpr char DesignWalkCounter[] = "Label9";
constexpr char DesignBannerWord[] = "Label1";
constexpr char DesignClock[] = "00:00";
constexpr char DesignScore[] = "0";

// ---- The match screen ---------------------------------------------------------------------

// The header the match screen is designed with, shown until a match sets its own.
std::string DesignCompetitionHeader();
// The header for the match's competition and round: a league matchday or a cup stage. A mode
// that is neither league nor cup keeps `current`, the header shown before.
std::string CompetitionHeader(const Match& m, std::string_view current);
// Clock text of a minute: two digits at least, then ":00" (07:00, 45:00, 105:00).
std::string ClockText(int minute);
// A team's goals as the score shows them.
std::string ScoreText(const Match& m, int team);
// Players still walking on or off.
std::string WalkCounterText(int walking);

// Over the pitch while the past is shown: "Повтор", with the word of a banner up then
// ("Повтор: Гол").
constexpr char ReplayWord[] = "Повтор";
std::string ReplayCaption(const Match& shown);

// The caption laid over the pitch: the second-Esc prompt, else "Пауза" while paused, else
// nothing (empty).
constexpr char PauseOverlay[] = "Пауза";
constexpr char SecondEscOverlay[] = "Esc ещё раз — закрыть";
std::string_view OverlayText(bool paused, bool escArmed);

// The caption that answers a pace step ("x4", "x0.25") and the sound key.
std::string PaceText(double speed);
std::string_view SoundText(bool on);

// ---- The chances and commentary lines ------------------------------------------------------

// The caption that answers the two line keys.
std::string_view ChancesSwitchText(bool on);
std::string_view CommentarySwitchText(bool on);
// The chances line before its first figures come.
constexpr char ChancesWaitText[] = "Шансы: считаем…";
// The chances line: the moment the futures start from and their shares, each rounded to a
// whole percent: in a league match who wins or a draw ("Шансы на 28': 1-я 41% · ничья 27% ·
// 2-я 32%"), in a cup tie who goes through in the futures decided on the pitch and how many
// are left to the closing after 120 minutes ("проходит 1-я 55% · 2-я 40% · после 120' 5%").
// With a what-if (`tactic` >= 0), the same shares for `team` (the user's) playing that tactic
// from now on follow ("— 2-я в «Штурм»: 48% · 22% · 30%").
std::string ChancesLineText(const FutureTally& now, int team = 0, int tactic = -1,
                            const FutureTally* withTactic = nullptr);

// ---- Tactics ------------------------------------------------------------------------------

// The one table of the tactics' names as the screens show them: 0 "Штурм", 1 "Атака",
// 2 "Защита", 3 "Крепость". Only a host could set another code; it has no name and is shown
// as its number, so the odd value is seen rather than hidden behind a name it does not mean.
std::string TacticName(int tactic);

// ---- The substitution screen ---------------------------------------------------------------

// A row of the lists: the player's number on the team sheet ("Игрок 7").
std::string PlayerRowText(int number);

// The lists' rows for the user's team as its sheet stands: pitch rows 1..11 and as many bench
// rows as its bench has (at most the sheet's four). The default squad's rows are
// PlayerRowText's ("Игрок 7"); the host's players are "number name" ("7 Иван Петров").
struct SubstitutionRows {
    std::vector<std::string> pitch, bench;
};
SubstitutionRows SubstitutionListRows(const Match& m);

// ---- The chances and commentary panels (the page) -----------------------------------------

// The panels' fixed texts: the buttons that show them (the commentary's is its title too), the
// figures' rows, the what-if's choice, the chart's title, the waiting line before the
// futures' first figures come and the commentary's before its first line.
constexpr char ChancesButtonText[] = "Шансы";
constexpr char CommentaryTitleText[] = "Комментарий";
constexpr char ChancesWaitingText[] = "Считаем исходы…";
constexpr char Team1WinsText[] = "Победа 1-й команды";
constexpr char DrawText[] = "Ничья";
constexpr char Team2WinsText[] = "Победа 2-й команды";
constexpr char Team1ThroughText[] = "Проходит 1-я команда";
constexpr char Team2ThroughText[] = "Проходит 2-я команда";
constexpr char DecidedOnClosingText[] = "Решится после 120'";
constexpr char ExpectedGoalsText[] = "Ещё голов до конца (в среднем)";
constexpr char LikelyScoresText[] = "Вероятный счёт";
constexpr char WhatIfText[] = "Если ваша команда сыграет";
constexpr char WhatIfNoneText[] = "Выберите тактику";
constexpr char WithoutMoveText[] = "Как сейчас";
constexpr char WithMoveText[] = "С новой тактикой";
constexpr char ChancesChartTitle[] = "Шансы по ходу матча";
constexpr char CommentaryEmptyText[] = "Матч ещё не начался";

// The heading of a count of futures: "Шансы с 28' · 200 исходов" (the moment they start from
// and how many were played, the count's word agreeing with it).
std::string ChancesHeading(int minute, int futures);


}  // namespace kestrava::view
