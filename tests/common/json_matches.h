// The first match of a JSON document the command line printed ({"matches": [...], ...}).
#pragma once

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

namespace kestrava::testing {

inline QJsonObject FirstMatch(const QString& json) {
    return QJsonDocument::fromJson(json.toUtf8())[QStringLiteral("matches")][0].toObject();
}

}  // namespace kestrava::testing
