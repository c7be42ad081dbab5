// The private runtime folder the program makes when the session has none: new on every run,
// only for its owner, and never one that somebody could have prepared under a known name.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "platform/runtime_dir.h"

namespace kestrava::testing {
namespace {

TEST(RuntimeDirTest, AFreshOwnerOnlyFolderWhenTheSessionHasNone) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    QTemporaryDir tmp;  // the system's temporary folder, as far as the program can tell
    qputenv("TMPDIR", QFile::encodeName(tmp.path()));
    // Folders somebody else could have made beforehand, open to all.
    const QStringList prepared = {tmp.filePath(QStringLiteral("runtime-kestrava-0")),
                                  tmp.filePath(QStringLiteral("kestrava-runtime"))};
    for (const QString& path : prepared) {
        ASSERT_TRUE(QDir().mkpath(path));
        QFile::setPermissions(path, QFileDevice::Permissions(0x7777));
    }
    const QStringList before = QDir(tmp.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);

    qunsetenv("XDG_RUNTIME_DIR");
    app::EnsurePrivateRuntimeDir();
    const QString made = QString::fromLocal8Bit(qgetenv("XDG_RUNTIME_DIR"));
    const QFileInfo info(made);
    EXPECT_TRUE(info.isDir());
    EXPECT_TRUE(made.startsWith(tmp.path()));
    EXPECT_FALSE(before.contains(info.fileName())) << made.toStdString();  // made now, not found
    EXPECT_EQ(info.permissions() & QFileDevice::Permissions(0x0077), QFileDevice::Permissions(0));  // group, others
    EXPECT_EQ(info.permissions() & QFileDevice::ReadOwner, QFileDevice::ReadOwner);
    app::RemovePrivateRuntimeDir();
    EXPECT_FALSE(QFileInfo::exists(made));

    // A session that has one keeps it.
    qputenv("XDG_RUNTIME_DIR", "/somewhere/given");
    app::EnsurePrivateRuntimeDir();
    EXPECT_EQ(qgetenv("XDG_RUNTIME_DIR"), QByteArray("/somewhere/given"));

    qputenv("TMPDIR", savedTmp);
    if (savedTmp.isEmpty()) qunsetenv("TMPDIR");
    qputenv("XDG_RUNTIME_DIR", saved);
    if (saved.isEmpty()) qunsetenv("XDG_RUNTIME_DIR");
}

}  // namespace
}  // namespace kestrava::testing
