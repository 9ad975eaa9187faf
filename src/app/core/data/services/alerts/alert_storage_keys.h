#pragma once

#include <QString>

// The three preferences keys of one channel's alert choice, named by the
// channel's prefix ("email", "telegram").
struct AlertStorageKeys {
    QString selectedAlerts;        // keys of the selected alerts, in slot order
    QString selectedAlertMessages; // nine flag texts such as "[true, false]"
    QString selectedFields;        // EventType names the notifier sends

    static AlertStorageKeys forPrefix(const QString &prefix)
    {
        return AlertStorageKeys{prefix + QStringLiteral("_selected_alerts"),
                                prefix + QStringLiteral("_selected_alert_messages"),
                                prefix + QStringLiteral("_selected_fields")};
    }
    static AlertStorageKeys email() { return forPrefix(QStringLiteral("email")); }
    static AlertStorageKeys telegram() { return forPrefix(QStringLiteral("telegram")); }
};
