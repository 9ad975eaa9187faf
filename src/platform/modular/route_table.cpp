/*
 * Stores routes as split segments; an entry whose module is null is a page.
 */
#include "platform/modular/route_table.h"

#include <QWidget>

QStringList RouteTable::splitPath(const QString &path)
{
    // Empty parts are dropped, so "/" gives {} and "/a/" equals "/a".
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

void RouteTable::page(const QString &pattern, PageBuilder builder)
{
    m_entries.push_back(Entry{splitPath(pattern), std::move(builder), nullptr});
}

void RouteTable::module(const QString &mountPath, std::unique_ptr<Module> module)
{
    m_entries.push_back(Entry{splitPath(mountPath), {}, std::move(module)});
}
