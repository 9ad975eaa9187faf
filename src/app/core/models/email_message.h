#pragma once

#include <QString>
#include <QStringList>

// One HTML mail.
struct EmailMessage {
    QString senderAddress;
    QString senderName;
    QStringList recipients;
    QString subject;
    QString html;
};
