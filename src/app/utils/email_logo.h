#pragma once

#include <QByteArray>
#include <QString>

// The logo in the header band of every event mail: a PNG drawn here, at twice
// the 167 x 33 pixels the mail shows it, so it stays sharp on dense screens.
// Drawing text needs the Qt GUI application.
class EmailLogo
{
public:
    static QString contentId() { return QStringLiteral("corvane-logo"); }
    static QByteArray png();
};
