#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A picture the HTML body shows through "cid:" + `contentId`.
struct InlineImage {
    QString contentId;
    QByteArray mimeType;
    QByteArray data;
};

// One HTML mail, with an optional plain-text alternative and the pictures
// its body refers to.
struct EmailMessage {
    QString senderAddress;
    QString senderName;
    QStringList recipients;
    QString subject;
    QString html;
    QString text; // empty: the mail is HTML only
    QList<InlineImage> inlineImages = {};
};
