// The two programs that read the headless command line, run as a user runs them: the desktop
// program (kestrava, with --headless) and the command line program without windows
// (kestrava-cli). A test suite parameterised over them (ProgramsUnderTest) checks that both
// give the same outputs for the same line; only the name in their messages differs.
#pragma once

#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <ostream>
#include <string>
#include <vector>

#include "../common/run_line.h"

namespace kestrava::testing {

struct ProgramUnderTest {
    QString name;  // as it names itself in its messages ("kestrava: ...")
    QString path;
};

// As GoogleTest names the parameter (ctest lists it): the program's name.
inline void PrintTo(const ProgramUnderTest& program, std::ostream* os) { *os << program.name.toStdString(); }

inline std::vector<ProgramUnderTest> ProgramsUnderTest() {
    return {{QStringLiteral("kestrava"), QStringLiteral(KESTRAVA_PROGRAM)},
            {QStringLiteral("kestrava-cli"), QStringLiteral(KESTRAVA_CLI_PROGRAM)}};
}

// "kestrava", "kestrava_cli": the parameter's part of a test's name.
inline std::string ProgramTestName(const ::testing::TestParamInfo<ProgramUnderTest>& info) {
    std::string name = info.param.name.toStdString();
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

struct ProcessOptions {
    QString standardOutputFile = {};  // instead of capturing it (/dev/full)
    QByteArray standardInput = {};
};

// Runs the program with `options` in a home of its own and returns its exit code (-1 when a
// signal ended it) and what it printed.
inline LineRun RunProgram(const ProgramUnderTest& program, const QStringList& options, const ProcessOptions& how = {}) {
    const QTemporaryDir home;
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path() + QStringLiteral("/.config"));
    process.setProcessEnvironment(environment);
    if (!how.standardOutputFile.isEmpty()) process.setStandardOutputFile(how.standardOutputFile);
    process.start(program.path, options);
    EXPECT_TRUE(process.waitForStarted()) << program.path.toStdString();
    if (!how.standardInput.isEmpty()) process.write(how.standardInput);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(600000)) << options.join(' ').toStdString();
    LineRun run;
    run.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// A test suite over both programs.
class EachProgram : public ::testing::TestWithParam<ProgramUnderTest> {
protected:
    const ProgramUnderTest& Program() const { return GetParam(); }
    LineRun Run(const QStringList& options, const ProcessOptions& how = {}) const {
        return RunProgram(GetParam(), options, how);
    }
    // "kestrava: " or "kestrava-cli: ", as the program's messages start.
    QString Prefix() const { return GetParam().name + QStringLiteral(": "); }
};

}  // namespace kestrava::testing
