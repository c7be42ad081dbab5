// scripts/run, the newcomer's first command, on a machine without a display: it reads the
// line as the program does (one or two dashes, values after "=" or in the next argument),
// keeps standard output for the program's output alone, and builds only the program. It
// runs here from a copy of the scripts folder whose setup and build only note that they ran,
// with the built program in place of the build's.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>

namespace kestrava::testing {
namespace {

class RunScriptTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tree.isValid() && work.isValid());
        QDir(tree.path()).mkpath(QStringLiteral("scripts"));
        QDir(tree.path()).mkpath(QStringLiteral("build"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KESTRAVA_SOURCE_DIR "/scripts/run"), Path("scripts/run")));
        Script("scripts/setup", "#!/bin/sh\necho setup >>\"$(dirname \"$0\")/../calls\"\n");
        Script("scripts/build", "#!/bin/sh\necho build \"$@\" >>\"$(dirname \"$0\")/../calls\"\n");
        ASSERT_TRUE(QFile::link(QStringLiteral(KESTRAVA_PROGRAM), Path("build/kestrava")));
    }
    QString Path(const char* name) const { return tree.filePath(QString::fromLatin1(name)); }
    void Script(const char* name, const char* text) {
        QFile file(Path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }
    struct ScriptRun {
        int code = -1;
        QByteArray out, err;
    };
    ScriptRun Run(const QStringList& arguments) {
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("HOME"), work.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), work.filePath(QStringLiteral("config")));
        run.setProcessEnvironment(env);
        run.setWorkingDirectory(work.path());
        run.start(Path("scripts/run"), arguments);
        EXPECT_TRUE(run.waitForFinished(120'000));
        return {run.exitStatus() == QProcess::NormalExit ? run.exitCode() : -1, run.readAllStandardOutput(),
                run.readAllStandardError()};
    }
    bool InWork(const char* name) const { return QFile::exists(work.filePath(QString::fromLatin1(name))); }

    QTemporaryDir tree, work;
};

TEST_F(RunScriptTest, OutputsForAProgramAreTheProgramsAlone) {
    const struct {
        QStringList arguments;
        int lines;  // JSON documents on standard output, one a line (0: one indented document)
    } cases[] = {
        {{"--headless", "--seed", "7", "--json"}, 0},
        {{"--seed", "7", "--json"}, 0},
        {{"-seed", "7", "-json"}, 0},
        {{"--seed", "7", "--jsonl"}, 1},
        {{"-seed=1", "-matches", "3", "-jsonl"}, 3},
        {{"--seed", "1", "--matches=2", "--jsonl", "--jobs", "1"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const ScriptRun run = Run(c.arguments);
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        if (c.lines == 0) {
            QJsonParseError error{};
            QJsonDocument::fromJson(run.out, &error);
            EXPECT_EQ(error.error, QJsonParseError::NoError) << run.out.toStdString();
        } else {
            const QList<QByteArray> lines = run.out.trimmed().split('\n');
            EXPECT_EQ(lines.size(), c.lines) << run.out.toStdString();
            for (const QByteArray& line : lines) EXPECT_TRUE(QJsonDocument::fromJson(line).isObject());
        }
        EXPECT_FALSE(InWork("match.gif")) << "output for a program records no GIF";
    }
    // Only the program is built.
    QFile calls(Path("calls"));
    ASSERT_TRUE(calls.open(QIODevice::ReadOnly));
    for (const QByteArray& call : calls.readAll().trimmed().split('\n'))
        EXPECT_TRUE(call == "setup" || call == "build build --target kestrava") << call.toStdString();
}

TEST_F(RunScriptTest, AWatchedMatchIsRecordedWhereTheLineSaysAndTheNoticeGoesToStandardError) {
    const struct {
        QStringList arguments;
        const char* gif;
    } cases[] = {
        {{"--seed", "7"}, "match.gif"},
        {{"--seed", "7", "-record", "x.gif"}, "x.gif"},
        {{"-seed", "7", "-record=y.gif"}, "y.gif"},
        {{"--record", "z.gif", "--seed=7"}, "z.gif"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        // Closed at minute 5: a short recording says as much as a whole one.
        const ScriptRun run = Run(c.arguments + QStringList{"-close-at", "5"});
        ASSERT_EQ(run.code, 0) << run.err.toStdString();
        EXPECT_TRUE(InWork(c.gif));
        if (QLatin1String(c.gif) != QLatin1String("match.gif")) {
            EXPECT_FALSE(InWork("match.gif"));
        }
        EXPECT_TRUE(run.out.startsWith("1-я команда")) << run.out.toStdString();
        EXPECT_FALSE(run.out.contains("recorded")) << run.out.toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("The match is recorded in %1").arg(work.filePath(c.gif)).toUtf8()))
            << run.err.toStdString();
        QFile::remove(work.filePath(QString::fromLatin1(c.gif)));
    }
}

}  // namespace
}  // namespace kestrava::testing
