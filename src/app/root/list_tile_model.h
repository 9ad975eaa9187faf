#pragma once

#include <QList>
#include <QString>

#include <memory>

// One entry of a drawer group: a page to open, a nested group, or the one
// action entry that opens a dialog instead of navigating.
struct ListTileModel
{
    QString title;
    QString route;
    // Set for a nested group: its own children.
    std::shared_ptr<QList<ListTileModel>> dropdown;
    bool isAction = false;

    static ListTileModel asDropdown(const QString &route, QList<ListTileModel> children, const QString &title)
    {
        ListTileModel m;
        m.title = title;
        m.route = route;
        m.dropdown = std::make_shared<QList<ListTileModel>>(std::move(children));
        return m;
    }
};
