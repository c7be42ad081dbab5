// The program's output files: where a name leads, and one writer for every kind of file.
#include "platform/output_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kestrava::app {

namespace {

namespace fs = std::filesystem;

// The system's own bound on a chain of links; a loop ends there too.
constexpr int kMaxLinks = 40;

fs::path FsPath(const QString& path) { return fs::path(path.toStdU16String()); }
QString QtPath(const fs::path& path) { return QString::fromStdU16String(path.generic_u16string()); }

// `p` with its folder as the system resolves it (the folder's own links and "..", which the
// system counts from where a link really is, not from how its name was spelt).
fs::path InRealFolder(const fs::path& p) {
    std::error_code error;
    const fs::path name = p.filename();
    if (name.empty() || name == "." || name == "..") {
        const fs::path whole = fs::weakly_canonical(p, error);
        return error ? p.lexically_normal() : whole;
    }
    const fs::path folder = fs::weakly_canonical(p.parent_path(), error);
    return error ? p.lexically_normal() : folder / name;
}

// Every name `path` passes through, from the name itself to the one an open would write:
// each link's target in turn, a relative one counted from the link's own folder.
std::vector<fs::path> LinkChain(const QString& path) {
    std::error_code error;
    fs::path p = fs::absolute(FsPath(path), error);
    if (error) p = FsPath(path);
    std::vector<fs::path> chain;
    for (int links = 0; links <= kMaxLinks; ++links) {
        p = InRealFolder(p);
        chain.push_back(p);
        if (!fs::is_symlink(fs::symlink_status(p, error))) break;
        const fs::path target = fs::read_symlink(p, error);
        if (error) break;
        p = target.is_absolute() ? target : p.parent_path() / target;
    }
    return chain;
}

bool IsBrokenPipe(const QFileDevice& device) {
    return device.error() != QFileDevice::NoError && device.errorString() == qt_error_string(EPIPE);
}

}  // namespace

bool IsStandardOutput(const QString& path) {
    if (path == QLatin1String("-")) return true;
    if (path.isEmpty()) return false;
    // The entry of descriptor 1 where the system lists a process's descriptors (/dev/fd leads
    // to /proc/self/fd on Linux).
    const fs::path entries[] = {InRealFolder(fs::path("/proc/self/fd/1")), InRealFolder(fs::path("/dev/fd/1"))};
    for (const fs::path& name : LinkChain(path))
        for (const fs::path& entry : entries)
            if (name == entry) return true;
    std::error_code error;
    const fs::path file = FsPath(path);
    if (!fs::is_regular_file(fs::status(file, error))) return false;
    for (const fs::path& entry : entries)
        if (fs::equivalent(file, entry, error) && !error) return true;
    return false;
}

QString ResolvedPath(const QString& path) { return QtPath(LinkChain(path).back()); }

QString OutputName(const QString& path) {
    return path == QLatin1String("-") ? QStringLiteral("standard output") : path;
}

OutputFile::OutputFile() = default;
OutputFile::~OutputFile() = default;

bool OutputFile::Open(const QString& path, Keep keep, QString* reason, QIODevice::OpenMode extra) {
    device_.reset();
    whole_ = standardOutput_ = readerGone_ = false;
    failure_.clear();
    name_ = OutputName(path);
    const auto fail = [&](const QString& why) {
        if (reason) *reason = why;
        device_.reset();
        return false;
    };
    if (IsStandardOutput(path)) {
        // The descriptor itself, not a new opening of its name: that would start again at the
        // beginning of a file the shell redirected to (over whatever else went there) and, for
        // "-", make a file of that name.
        std::fflush(stdout);  // anything printed before comes first
        auto file = std::make_unique<QFile>();
        if (!file->open(1, QIODevice::WriteOnly | extra, QFileDevice::DontCloseHandle))
            return fail(file->errorString());
        standardOutput_ = true;
        device_ = std::move(file);
        return true;
    }
    const QFileInfo info(path);  // links followed
    if (info.isDir()) return fail(QStringLiteral("it is a folder"));
    // Only a regular file (or one still to be made) can be replaced by a temporary one.
    const bool regular = !info.exists() || info.isFile();
    if (keep == Keep::Whole && regular) {
        auto file = std::make_unique<QSaveFile>(path);
        if (!file->open(QIODevice::WriteOnly | extra)) return fail(file->errorString());
        whole_ = true;
        device_ = std::move(file);
        return true;
    }
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::WriteOnly | QIODevice::Truncate | extra)) return fail(file->errorString());
    device_ = std::move(file);
    return true;
}

bool OutputFile::ReaderGone() {
    if (standardOutput_ && device_ && IsBrokenPipe(*device_)) readerGone_ = true;
    return readerGone_;
}

qint64 OutputFile::Write(const char* data, qint64 size) {
    if (!device_) return 0;
    if (readerGone_) return size;
    // A write that the system took only in part (a pipe that filled, then lost its reader) is
    // given the rest again: only a write that takes nothing says why.
    qint64 written = 0;
    for (qint64 n = 0; written < size && (n = device_->write(data + written, size - written)) > 0;) written += n;
    if (written == size) return size;
    if (ReaderGone()) return size;
    // The first failure is kept: a later write may clear the device's own error.
    if (failure_.isEmpty()) failure_ = device_->errorString();
    return written;
}

QString OutputFile::Failure() const { return failure_; }

bool OutputFile::Close(QString* reason) {
    if (!device_) return true;
    bool ok = failure_.isEmpty();
    if (whole_) {
        auto& file = static_cast<QSaveFile&>(*device_);
        // A file with a failed write is dropped, and what stood there before stays.
        if (!ok) file.cancelWriting();
        const bool committed = file.commit();
        if (ok && !committed) failure_ = file.errorString();
        ok = ok && committed;
    } else {
        // A full disk shows up on the last flush at the latest, and the reason is taken
        // before closing, which forgets it.
        const bool flushed = device_->flush() && device_->error() == QFileDevice::NoError;
        if (!flushed && !ReaderGone() && failure_.isEmpty()) failure_ = device_->errorString();
        device_->close();
        if (device_->error() != QFileDevice::NoError && !ReaderGone() && failure_.isEmpty())
            failure_ = device_->errorString();
        ok = failure_.isEmpty();
    }
    device_.reset();
    if (!ok && reason) *reason = failure_;
    return ok;
}

}  // namespace kestrava::app
