#include "app/core/data/utils/sqlite_schema.h"

const QString &SqliteSchema::createTables()
{
    static const QString script = QStringLiteral(
        "CREATE TABLE IF NOT EXISTS `status_history` ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "input_voltage INTEGER NOT NULL, "
        "output_voltage INTEGER NOT NULL, "
        "power INTEGER NOT NULL, "
        "frequency INTEGER NOT NULL, "
        "battery_charge INTEGER NOT NULL, "
        "battery_voltage INTEGER NOT NULL, "
        "temperature INTEGER NOT NULL, "
        "status INTEGER NOT NULL, "
        "created_at DATETIME DEFAULT (datetime('now','localtime')) NOT NULL);\n"
        "CREATE TABLE IF NOT EXISTS events_and_failures ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "event_description TEXT NOT NULL, "
        "alert_description TEXT NOT NULL, "
        "is_failure BOOLEAN NOT NULL, "
        "created_at DATETIME DEFAULT (datetime('now','localtime')) NOT NULL);\n"
        "CREATE TABLE IF NOT EXISTS autonomy_tests ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "duration TEXT NOT NULL, "
        "test_performed TEXT NOT NULL, "
        "created_at DATETIME DEFAULT (datetime('now','localtime')) NOT NULL);\n"
        "CREATE TABLE IF NOT EXISTS scheduled_tasks ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "date_time DATETIME NOT NULL UNIQUE, "
        "events TEXT NOT NULL, "
        "frequency TEXT NOT NULL, "
        "created_at DATETIME DEFAULT (datetime('now','localtime')) NOT NULL);\n"
        "CREATE TABLE IF NOT EXISTS email_server_settings ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "email_server TEXT NOT NULL, "
        "port TEXT NOT NULL, "
        "user_smtp TEXT NOT NULL, "
        "password_smtp TEXT NOT NULL, "
        "recipient_email TEXT NOT NULL, "
        "isSSL BOOLEAN NOT NULL, "
        "isEmail BOOLEAN NOT NULL, "
        "isPopup BOOLEAN NOT NULL, "
        "created_at DATETIME DEFAULT CURRENT_TIMESTAMP NOT NULL);\n"
        "CREATE TABLE IF NOT EXISTS email_messages ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "event TEXT NOT NULL, "
        "description TEXT NOT NULL, "
        "created_at DATETIME DEFAULT CURRENT_TIMESTAMP NOT NULL);\n"
        "CREATE TABLE IF NOT EXISTS snmp_configuration ("
        "id INTEGER PRIMARY KEY AUTOINCREMENT, "
        "ip_address TEXT NOT NULL, "
        "snmp_port TEXT NOT NULL, "
        "snmp_trap_port TEXT NOT NULL, "
        "created_at DATETIME DEFAULT CURRENT_TIMESTAMP NOT NULL);\n");
    return script;
}

const QString &SqliteSchema::createIndexes()
{
    static const QString script = QStringLiteral(
        "CREATE INDEX IF NOT EXISTS status_history_created_at ON status_history (created_at);\n"
        "CREATE INDEX IF NOT EXISTS events_and_failures_created_at ON events_and_failures (created_at);\n"
        "CREATE INDEX IF NOT EXISTS autonomy_tests_created_at ON autonomy_tests (created_at);\n");
    return script;
}
