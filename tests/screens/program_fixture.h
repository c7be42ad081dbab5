// A fixture that builds the program's six windows on a fresh timeline (drained clock) and
// a clean match state, records every effect-hook call and answers the result provider from
// a script. Each test gets its own set of windows.
#pragma once

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QString>
#include <QStringList>
#include <utility>
#include <vector>

#include "engine/match.h"
#include "host/host_hooks.h"
#include "screens/current_match.h"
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
        ClearMatchState(CurrentMatch());
        widgets::SetClockMode(widgets::TimelineMode::Drained);
        widgets::ResetTimeline();
        widgets::SetIdleHandler({});
        SetEffectHook([this](const QString& name, bool flag) {
            effects.push_back(name);
            flags.push_back(flag);
        });
        SetResultProvider([this](int id1, int id2, int& g1, int& g2) {
            requests.push_back({id1, id2});
            std::pair<int, int> answer = answers.empty() ? std::pair{0, 0} : answers.front();
            if (answers.size() > 1) answers.erase(answers.begin());  // the last answer repeats
            g1 = answer.first;
            g2 = answer.second;
        });
        if (createWindows) CreateProgramWindows();
    }

    void TearDown() override {
        DestroyProgramWindows();
        SetEffectHook({});
        SetResultProvider({});
        widgets::SetIdleHandler({});
        widgets::ResetTimeline();
    }

    bool createWindows = true;
    QStringList effects;
    std::vector<bool> flags;
    std::vector<std::pair<int, int>> answers;   // provider answers in turn; the last repeats
    std::vector<std::pair<int, int>> requests;  // the ids of every provider request
};

}  // namespace kestrava::testing
