/*
 * Fills a test database with one fixed list of log rows, so that tests can compare what the log
 * shows with the list itself. A row's index ties the parts together: everyKind() gives its texts
 * and failure flag, createdAtOf() its time, and seedEveryKind() inserts both in index order, so
 * insertion order and time order agree.
 */
#pragma once

// events_and_failures rows of every kind the engine writes, one a minute on
// 2026-02-10 from 08:00, oldest first, for the log's tests.

#include "support/temporary_database.h"

#include <QString>

#include <vector>

namespace eventslog {

// The failure flag is set row by row and can't be worked out from the text: "Evento não executado"
// is a failure here, "Shutdown não executado" is not.
struct Row {
    QString event;
    QString alert;
    bool failure;
};

inline const std::vector<Row> &everyKind()
{
    // Built on the first call and kept until the program ends, so references to its rows stay
    // valid.
    static const std::vector<Row> rows = {
        {QStringLiteral("Atualização em tempo real"), QStringLiteral("Falha na rede elétrica"), true},
        {QStringLiteral("Atualização em tempo real"), QStringLiteral("Tensão de entrada (0VAC)"), true},
        {QStringLiteral("Atualização em tempo real"), QStringLiteral("Frequência de entrada (0 Hz)"), true},
        {QStringLiteral("Atualização em tempo real"), QStringLiteral("Rede elétrica reestabelecida"), false},
        {QStringLiteral("Atualização em tempo real"), QStringLiteral("Bateria (12%)"), true},
        {QStringLiteral("Atualização em tempo real"), QStringLiteral("Bateria descarregada"), true},
        {QStringLiteral("Teste bateria (10s)"), QStringLiteral("Evento ok"), false},
        {QStringLiteral("Teste bateria (1m)"), QStringLiteral("Evento ok"), false},
        {QStringLiteral("Teste bateria (15m)"), QStringLiteral("Evento cancelado"), false},
        {QStringLiteral("Teste bateria (120m)"), QStringLiteral("Falha no evento"), true},
        {QStringLiteral("Teste bateria (autonomia baixa)"), QStringLiteral("Nenhum"), true},
        {QStringLiteral("Desligar PC"), QStringLiteral("Evento acionado"), false},
        {QStringLiteral("Desligar PC + UPS"), QStringLiteral("Evento não executado"), true},
        {QStringLiteral("Shutdown"), QStringLiteral("Shutdown iniciado"), false},
        {QStringLiteral("Shutdown"), QStringLiteral("Shutdown não executado"), false},
        {QStringLiteral("Bipe"), QStringLiteral("Ativo"), false},
        {QStringLiteral("Bipe"), QStringLiteral("Desativo"), false},
    };
    return rows;
}

// created_at of row `index` of everyKind().
inline QString createdAtOf(int index)
{
    // Padded to two digits, so that sorting as text is sorting by time: index 5 gives "2026-02-10
    // 08:05:00". Holds for 0 to 59, as the hour is fixed.
    return QStringLiteral("2026-02-10 08:%1:00").arg(index, 2, 10, QLatin1Char('0'));
}

inline qint64 insert(TemporaryDatabase &db, const Row &row, const QString &createdAt)
{
    // The flag is stored as the text "true" or "false", not as a number. The values have to keep
    // the order of the columns.
    return db.insert(QStringLiteral("INSERT INTO events_and_failures (event_description, alert_description, "
                                    "is_failure, created_at) VALUES (?, ?, ?, ?)"),
                     {row.event, row.alert, row.failure ? QStringLiteral("true") : QStringLiteral("false"), createdAt});
}

inline void seedEveryKind(TemporaryDatabase &db)
{
    for (int i = 0; i < int(everyKind().size()); ++i)
        insert(db, everyKind()[i], createdAtOf(i));
}

} // namespace eventslog
