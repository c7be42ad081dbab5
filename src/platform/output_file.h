// The files the program writes (a tick log, a GIF, a soundtrack, a match file), whatever the
// name leads to: a regular file, a device, a FIFO, or standard output ("-", or a name that
// leads to it, /dev/stdout or /proc/self/fd/1). One writer for all of them, so that each is
// written the way its kind needs and every failure comes back with the system's reason.
#pragma once

#include <QFileDevice>
#include <QString>
#include <memory>

namespace kestrava::app {

// True when writing `path` writes the program's standard output: "-", a name whose links
// lead to the entry of its descriptor 1 (/dev/stdout, /dev/fd/1, /proc/self/fd/1), or the
// regular file standard output was sent to (> FILE). A device is standard output by name
// only: a second name for the terminal, or /dev/null, is a device like any other.
bool IsStandardOutput(const QString& path);

// Where `path` will lead when it is written: every link followed, a dangling one too (a link
// whose target does not exist yet creates that target), a relative target counted from the
// link's own folder, through chains of links, and the folders as the system resolves them.
// A name that leads nowhere further is returned as an absolute path.
QString ResolvedPath(const QString& path);

// The name a message gives an output: "standard output" for "-", else the path as given.
QString OutputName(const QString& path);

class OutputFile {
public:
    // Streamed: written as it comes (a tick log, a GIF). Whole: a regular file is written to a
    // temporary file beside it and put in its place once complete, so a stop or a failure in
    // the middle leaves the old file or none, never half a file. A device, a FIFO and
    // standard output are always written directly: a file renamed over them would replace
    // them, and their reader would get nothing.
    enum class Keep { Streamed, Whole };

    OutputFile();
    ~OutputFile();  // a Whole file not closed is dropped, and what stood there stays
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Opens `path` for writing (`extra`: QIODevice::Text for a text file). False with
    // `reason` saying why ("it is a folder", or the system's reason).
    bool Open(const QString& path, Keep keep, QString* reason, QIODevice::OpenMode extra = {});
    bool IsOpen() const { return device_ != nullptr; }
    // The name messages use (OutputName of the path opened).
    const QString& Name() const { return name_; }

    // Writes `size` bytes; returns how many were taken (`size`, or less on a failure). On
    // standard output whose reader has stopped reading (a closed pipe, as | head leaves it)
    // everything is taken and dropped: the reader has what it wanted.
    qint64 Write(const char* data, qint64 size);
    // Everything written is flushed (and a Whole file put in place) and the file closed.
    // False with `reason` when some of it did not arrive (a full disk, a broken FIFO); a
    // reader of standard output that stopped reading is no failure.
    bool Close(QString* reason);
    // Closes the file with nothing more written: a Whole file is dropped, and what stood there
    // stays.
    void Drop() { device_.reset(); }
    // The reason of the first failure so far (empty: none).
    QString Failure() const;

private:
    bool ReaderGone();

    std::unique_ptr<QFileDevice> device_;
    bool whole_ = false;  // device_ is a QSaveFile
    bool standardOutput_ = false;
    bool readerGone_ = false;
    QString name_;
    QString failure_;  // the reason of the first failure
};

}  // namespace kestrava::app
