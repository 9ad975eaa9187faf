#pragma once

#include "app/core/data/services/sqlite/sqlite_service.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <stdexcept>

// The SNMP page's settings could not be stored or read.
class SnmpSettingsException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The one snmp_configuration row of the SNMP page. Address and ports are
// texts as typed. Failures throw SnmpSettingsException.
class SnmpSettings
{
public:
    explicit SnmpSettings(SQLiteService &sqlite) : m_sqlite(sqlite) {}

    // The new row id; created_at is the current local time.
    QCoro::Task<int> addSnmpConfiguration(QString ipAddress, QString snmpPort, QString trapPort);
    // True when a row changed.
    QCoro::Task<bool> updateSnmpConfiguration(int id, QString ipAddress, QString snmpPort, QString trapPort);
    // Every row, in table order.
    QCoro::Task<QList<SqlRow>> findSnmpConfiguration();

private:
    SQLiteService &m_sqlite;
};
