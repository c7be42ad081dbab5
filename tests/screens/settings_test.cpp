// The settings file read strictly: the sound choice and numbers take only what the program
// writes, anything else falls back to the default with one notice; a file that cannot be
// written is told once. Every test points the settings at a temporary folder.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>

#include "../common/run_line.h"
#include "cli/session.h"
#include "media/sound_output.h"
#include "widgets/settings.h"

namespace kestrava::testing {
namespace {

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        widgets::ResetSettingsNotices();
        widgets::SetSettingsNotices([this](const QString& text) { notices << text; });
    }
    void TearDown() override {
        widgets::SetSettingsNotices({});
        widgets::ResetSettingsNotices();
    }
    // A fresh folder holding a settings file with `text` (a fresh path each time, so no
    // cached copy of an earlier file is read).
    void UseFile(const QByteArray& text) {
        folders.emplace_back(std::make_unique<QTemporaryDir>());
        const QString path = folders.back()->path();
        for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
            QSettings::setPath(format, QSettings::UserScope, path);
        QDir(path).mkpath(QStringLiteral("Kestrava"));
        QFile file(path + QStringLiteral("/Kestrava/Kestrava.conf"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }

    QStringList notices;
    std::vector<std::unique_ptr<QTemporaryDir>> folders;
};

TEST_F(SettingsTest, TheSoundChoiceIsTrueOrFalseAndAnythingElseIsOffWithANotice) {
    const struct {
        const char* line;  // in the [sound] group
        bool on;
        bool told;
    } cases[] = {
        {"enabled=true", true, false}, {"enabled=false", false, false}, {"enabled=True", true, false},
        {"enabled=no", false, true},   {"enabled=off", false, true},    {"enabled=yes", false, true},
        {"enabled=1", false, true},    {"enabled=", false, true},       {"enabled=true, false", false, true},
        {"other=1", false, false},  // absent: the default, nothing to tell
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        notices.clear();
        widgets::ResetSettingsNotices();
        UseFile(QByteArray("[sound]\n") + c.line + '\n');
        EXPECT_EQ(app::StoredSoundEnabled(), c.on);
        EXPECT_EQ(app::StoredSoundEnabled(), c.on);  // read again: told once
        ASSERT_EQ(notices.size(), c.told ? 1 : 0) << notices.join('\n').toStdString();
        if (c.told) {
            EXPECT_TRUE(notices[0].startsWith(QStringLiteral("sound/enabled in "))) << notices[0].toStdString();
            EXPECT_TRUE(notices[0].contains(QStringLiteral("Kestrava.conf")));
            EXPECT_TRUE(notices[0].endsWith(QStringLiteral("not true or false: using false.")));
        }
    }
}

TEST_F(SettingsTest, NumbersAreWholeAndInRangeOrTheDefaultWithANotice) {
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"1", 1},  {"4", 4},   {"0", 2},  {"5", 2},  {"+3", 2},
        {" 3", 2}, {"3.0", 2}, {"3x", 2}, {"-1", 2}, {"99999999999", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        notices.clear();
        widgets::ResetSettingsNotices();
        UseFile(QByteArray("[view]\nzoom=\"") + c.text + "\"\n");
        EXPECT_EQ(widgets::ReadIntSetting(QStringLiteral("view/zoom"), 1, 4, 2), c.value);
        EXPECT_EQ(notices.size(), c.value == 2 ? 1 : 0);
    }
}

TEST_F(SettingsTest, ASettingsFileThatCannotBeWrittenIsToldOnce) {
    // Where the folder should be there is a file: nothing can be written there, not even by root.
    QTemporaryDir dir;
    const QString blocked = dir.filePath(QStringLiteral("not-a-folder"));
    QFile file(blocked);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    for (auto format : {QSettings::NativeFormat, QSettings::IniFormat})
        QSettings::setPath(format, QSettings::UserScope, blocked);
    EXPECT_FALSE(widgets::WriteSetting(QStringLiteral("sound/enabled"), true));
    app::StoreSoundEnabled(false);
    ASSERT_EQ(notices.size(), 1) << notices.join('\n').toStdString();
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("cannot save the settings to ") + blocked))
        << notices[0].toStdString();

    // Through the command line: a watched run with --sound stores the choice, and the notice
    // goes to the run's error output, once, after the program's name.
    widgets::SetSettingsNotices({});
    widgets::ResetSettingsNotices();
    QTimer close;
    close.setSingleShot(true);
    QObject::connect(&close, &QTimer::timeout, [] { app::CloseMatchFromOutside(); });
    close.start(300);
    const LineRun run = RunLine({"--sound", "--not-watched", "--seed", "1"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList told = run.err.split('\n').filter(QStringLiteral("cannot save"));
    ASSERT_EQ(told.size(), 1) << run.err.toStdString();
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("kestrava: cannot save the settings to ") + blocked));
}

}  // namespace
}  // namespace kestrava::testing
