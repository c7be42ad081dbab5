// A file's bytes, for tests that read back what the program wrote (empty when it cannot be
// read).
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

namespace kestrava::testing {

inline QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace kestrava::testing
