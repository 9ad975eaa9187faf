/*
 * Stores and reads the SNMP page's rows through the SQLite service it is given. Each method opens
 * the database, runs one fixed statement with its values bound to the placeholders, and turns a
 * standard exception into SnmpSettingsException, so that callers handle one type. The address and
 * port texts are not checked here.
 */
#include "serial_ups/snmp_settings.h"

#include "app/core/data/utils/sql_value_text.h"

namespace {
// The column order here must match the value list built in addSnmpConfiguration.
const char insertSql[] =
    "INSERT INTO snmp_configuration (ip_address, snmp_port, snmp_trap_port, created_at) VALUES (?, ?, ?, ?)";
const char updateSql[] = "UPDATE snmp_configuration SET ip_address = ?, snmp_port = ?, snmp_trap_port = ? WHERE id = ?";
const char findSql[] = "SELECT * FROM snmp_configuration ORDER BY id";
} // namespace

QCoro::Task<int> SnmpSettings::addSnmpConfiguration(QString ipAddress, QString snmpPort, QString trapPort)
{
    // Declared outside the try, so that the check further down can throw its own message without
    // the catch adding the prefix a second time.
    qint64 id = 0;
    try {
        auto database = co_await m_sqlite.openDatabase();
        const QVariantList values = {ipAddress, snmpPort, trapPort,
                                     SqlValueText::storedDateTime(QDateTime::currentDateTime())};
        auto inserting = database->insert(QString::fromLatin1(insertSql), values);
        id = co_await inserting;
    } catch (const std::exception &e) {
        throw SnmpSettingsException(std::string("Failed to insert panel: ") + e.what());
    }
    if (id < 1)
        throw SnmpSettingsException("Failed to insert panel");
    co_return static_cast<int>(id);
}

QCoro::Task<bool> SnmpSettings::updateSnmpConfiguration(int id, QString ipAddress, QString snmpPort, QString trapPort)
{
    try {
        auto database = co_await m_sqlite.openDatabase();
        const QVariantList values = {ipAddress, snmpPort, trapPort, id};
        auto updating = database->update(QString::fromLatin1(updateSql), values);
        const int changed = co_await updating;
        // A count of 0, as when no row has this id, is told as false and not thrown.
        co_return changed > 0;
    } catch (const std::exception &e) {
        throw SnmpSettingsException(std::string("Failed to update panel: ") + e.what());
    }
}

QCoro::Task<QList<SqlRow>> SnmpSettings::findSnmpConfiguration()
{
    try {
        auto database = co_await m_sqlite.openDatabase();
        auto finding = database->query(QString::fromLatin1(findSql));
        co_return co_await finding;
    } catch (const std::exception &) {
        throw SnmpSettingsException("");
    }
}
