#pragma once

#include "app/core/data/services/sqlite/sql_executor.h"

#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QVariantMap>

// One scheduled_tasks row as read back; events and frequency are the stored texts.
struct ScheduledTaskListModel {
    int id = 0;
    QDateTime dateTime;
    QString events;
    QString frequency;

    static ScheduledTaskListModel fromSQLite(const SqlRow &row);
    // Export row: "id", "dateTime" as "dd/MM/yyyy HH:mm:ss", "events", "frequency".
    QVariantMap toMap() const;
    static const QList<QPair<QString, QString>> &columns();

    bool operator==(const ScheduledTaskListModel &) const = default;
};
