/*
 * Gives each exportable table its Portuguese title. The switch has no default, so a compiler can
 * warn about a table left out; a value outside the enum yields an empty string.
 */
#include "app/core/data/utils/exporting_table.h"

QString titleOf(ExportingTable table)
{
    switch (table) {
    case ExportingTable::statusHistory:
        return QStringLiteral("Histórico do UPS");
    case ExportingTable::scheduledTasks:
        return QStringLiteral("Tarefas Agendadas");
    case ExportingTable::eventsAndFailures:
        return QStringLiteral("Eventos e Falhas");
    case ExportingTable::autonomyTests:
        return QStringLiteral("Testes de Autonomia");
    }
    return {};
}
