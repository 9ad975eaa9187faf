#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The maker's support channels shown by "Suporte" (label, value). The values
// are the maker's to supply; these stand in until they do.
inline QList<QPair<QString, QString>> supportContacts()
{
    return {
        {QStringLiteral("Suporte a clientes: "), QStringLiteral("(00) 0000-0000")},
        {QStringLiteral("Fórum: "), QStringLiteral("forum.corvane.example")},
        {QStringLiteral("Suporte via chat: "), QStringLiteral("chat.corvane.example")},
        {QStringLiteral("Suporte via e-mail: "), QStringLiteral("suporte@corvane.example")},
        {QStringLiteral("SAC: "), QStringLiteral("0800 000 0000")},
    };
}
