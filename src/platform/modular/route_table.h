#pragma once

#include "platform/di/module.h"
#include "platform/modular/route_context.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QWidget;

// Builds the page of a route. The router owns the returned widget.
using PageBuilder = std::function<QWidget *(const RouteContext &)>;

// A module's routes, in declaration order (the first match wins):
// - page("/", builder) or page("/:id", builder): a page at the module's
//   mount path, with literal segments and ":name" parameters; a parameter in
//   the last segment may be absent from the path;
// - module("/status_history", std::make_unique<StatusHistoryModule>()):
//   mounts a child module, whose own routes continue the path.
class RouteTable
{
public:
    struct Entry
    {
        QStringList segments; // "/" -> {}, "/:id" -> {":id"}
        PageBuilder builder;  // set for a page
        std::unique_ptr<Module> module; // set for a mounted module
    };

    void page(const QString &pattern, PageBuilder builder);
    void module(const QString &mountPath, std::unique_ptr<Module> module);

    std::vector<Entry> &entries() { return m_entries; }

    static QStringList splitPath(const QString &path);

private:
    std::vector<Entry> m_entries;
};
