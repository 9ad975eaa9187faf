#pragma once

#include "app/core/data/services/sqlite/sql_executor.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <optional>

// One events_and_failures row.
struct EventsAndFailuresModel {
    std::optional<int> id;
    std::optional<QDateTime> createdAt;
    QString eventDescription;
    QString alertDescription;
    bool isFailure = false;

    // is_failure is a failure exactly when it holds the text "true".
    static EventsAndFailuresModel fromSQLite(const SqlRow &row);
    // Export row: "id", "createdAt" as "dd/MM/yyyy HH:mm:ss", the two texts
    // and "isFailure".
    QVariantMap toMap() const;
    // Export headers in order: key and header.
    static const QList<QPair<QString, QString>> &columns();

    bool operator==(const EventsAndFailuresModel &) const = default;
};
