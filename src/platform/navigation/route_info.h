#pragma once

#include <QMap>
#include <QString>
#include <QVariantMap>

#include <optional>

// One navigation as the rest of the program sees it: the page path (empty
// for an unnamed route such as a dialog), the path parameters of its route
// pattern (":id") and the data map handed to the navigation.
struct RouteInfo
{
    QString name;
    QMap<QString, QString> params;
    QVariantMap data;

    bool isNamed() const { return !name.isEmpty(); }

    std::optional<QString> param(const QString &key) const
    {
        auto it = params.constFind(key);
        if (it == params.constEnd())
            return std::nullopt;
        return *it;
    }
};
