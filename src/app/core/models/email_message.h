#pragma once

#include <QString>
#include <QStringList>

// One HTML mail, with an optional plain-text alternative.
struct EmailMessage {
    QString senderAddress;
    QString senderName;
    QStringList recipients;
    QString subject;
    QString html;
    QString text; // empty: the mail is HTML only
};
