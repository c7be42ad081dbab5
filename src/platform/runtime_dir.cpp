// The private runtime folder: a new temporary folder per run (created with owner-only rights).
#include "runtime_dir.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

namespace kestrava::app {

namespace {

// Lives until the program ends; its destructor removes the folder.
std::unique_ptr<QTemporaryDir>& Folder() {
    static std::unique_ptr<QTemporaryDir> dir;
    return dir;
}

}  // namespace

void EnsurePrivateRuntimeDir() {
    if (!qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) return;
    Folder() = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/kestrava-runtime-XXXXXX"));
    const QTemporaryDir& dir = *Folder();
    if (!dir.isValid()) return;  // Qt then falls back to its own folder and says so
    QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(dir.path()));
}

void RemovePrivateRuntimeDir() { Folder().reset(); }

}  // namespace kestrava::app
