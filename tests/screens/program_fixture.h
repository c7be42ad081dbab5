// A fixture that builds the program's six windows on a fresh timeline (drained clock) over a
// match of its own (its flow created, nothing declared yet), records every effect-hook call
// and answers the result provider from a script. Each test gets its own set of windows; the
// match screen shows and drives `match`, and passes every sound on to the effect hook.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

#include "engine/flow.h"
#include "engine/host_values.h"
#include "engine/match.h"
#include "host/host_hooks.h"
#include "screens/match_screen.h"
#include "screens/startup_window.h"
#include "widgets/timeline.h"

namespace kestrava::testing {

// Saves a screenshot as a test artifact into $KESTRAVA_ARTIFACTS (nothing when unset).
inline void SaveArtifact(const QImage& shot, const QString& name) {
    const QString dir = qEnvironmentVariable("KESTRAVA_ARTIFACTS");
    if (dir.isEmpty()) return;
    ASSERT_TRUE(QDir().mkpath(dir));
    EXPECT_TRUE(shot.save(QDir(dir).filePath(name), "PNG"));
}

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        CreateFlow(match);
        widgets::SetClockMode(widgets::TimelineMode::Drained);
        widgets::ResetTimeline();
        widgets::SetIdleHandler({});
        SetEffectHook([this](const std::string& name) { effects.push_back(QString::fromStdString(name)); });
        SetResultProvider([this](int id1, int id2, int& g1, int& g2) {
            requests.push_back({id1, id2});
            std::pair<int, int> answer = answers.empty() ? std::pair{0, 0} : answers.front();
            if (answers.size() > 1) answers.erase(answers.begin());  // the last answer repeats
            g1 = answer.first;
            g2 = answer.second;
        });
        if (createWindows) {
            CreateProgramWindows();
            matchScreen->Watch(match, nullptr, SimulateResult);
        }
    }

    // The start-up's declaration of the match (reset, a watched league match, the host's
    // values), then the match screen shown as the start-up shows it (without waiting).
    void ShowMatchScreen(const std::optional<HostValues>& host = std::nullopt) {
        DeclareMatch(match, host);
        matchScreen->Show();
    }

    void TearDown() override {
        DestroyProgramWindows();
        SetEffectHook({});
        SetResultProvider({});
        widgets::SetIdleHandler({});
        widgets::ResetTimeline();
    }

    bool createWindows = true;
    Match match;
    QStringList effects;
    std::vector<std::pair<int, int>> answers;   // provider answers in turn; the last repeats
    std::vector<std::pair<int, int>> requests;  // the ids of every provider request
};

}  // namespace kestrava::testing
