#pragma once

#include <QMetaType>
#include <QString>

// The four tables that can be exported.
enum class ExportingTable { statusHistory, scheduledTasks, eventsAndFailures, autonomyTests };

// The table's title as the user reads it.
QString titleOf(ExportingTable table);

Q_DECLARE_METATYPE(ExportingTable)
