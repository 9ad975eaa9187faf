#pragma once

#include "app/core/data/services/sqlite/sql_executor.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

#include <optional>

// One autonomy_tests row.
struct AutonomyTestModel {
    std::optional<int> id;
    std::optional<QDateTime> createdAt;
    QString duration;
    QString testPerformed;

    static AutonomyTestModel fromSQLite(const SqlRow &row);
    // Keeps the two texts.
    AutonomyTestModel copyWith(std::optional<QDateTime> newCreatedAt, std::optional<int> newId) const;
    // Export row: "id", "duration", "testPerformed", "createdAt" as
    // "dd/MM/yyyy HH:mm:ss".
    QVariantMap toMap() const;
    static const QList<QPair<QString, QString>> &columns();

    bool operator==(const AutonomyTestModel &) const = default;
};
