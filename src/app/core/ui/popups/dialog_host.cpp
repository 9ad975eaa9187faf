/*
 * Keeps the open dialogs of one window in a list ordered from bottom to top, along with the
 * window's current toast. showDialog finds or creates the host under the overlay root, and the
 * host wraps the content in a route and inserts it at its place in the list. Popping and focus
 * handling act on the last route that is not closed, and a route leaves the list when it emits
 * finished. Entries are guarded pointers, so a destroyed route reads as null and is skipped.
 */
#include "app/core/ui/popups/dialog_host.h"

#include "app/core/ui/popups/overlay_root.h"
#include "app/core/ui/popups/snack_bar_core.h"

#include <QApplication>

#include <qcoro/qcorosignal.h>

DialogHost::DialogHost(QWidget *root) : QObject(root), m_root(root)
{
    setObjectName(QStringLiteral("dialogHost"));
    // Modal: keyboard focus stays inside the topmost dialog.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) {
        // Focus leaving the application (null) or going to another window is left alone.
        DialogRoute *route = top();
        if (!route || !now || now->window() != m_root->window())
            return;
        if (now != route && !route->isAncestorOf(now))
            route->setFocus(Qt::OtherFocusReason);
    });
}

DialogHost *DialogHost::of(const QWidget *context)
{
    QWidget *root = overlayRootOf(context);
    if (!root)
        return nullptr;
    // Relies on the object name set in the constructor; if the two differ, each call creates
    // another host.
    if (auto *host = root->findChild<DialogHost *>(QStringLiteral("dialogHost"), Qt::FindDirectChildrenOnly))
        return host;
    return new DialogHost(root);
}

DialogRoute *DialogHost::show(QWidget *content, DialogOptions options)
{
    // Read before the options are moved into the route on the next line.
    const bool onTop = options.keepOnTop;
    auto *route = new DialogRoute(m_root, content, std::move(options));
    // A dialog that must stay on top keeps its place above this one.
    qsizetype at = m_routes.size();
    // With [A, B] where B is keepOnTop, the index goes from 2 to 1 and the list becomes [A, new,
    // B].
    if (!onTop) {
        while (at > 0 && (!m_routes.at(at - 1) || m_routes.at(at - 1)->options().keepOnTop))
            --at;
    }
    m_routes.insert(at, route);
    // The new route raised itself when constructed, so those above it are raised again, lowest
    // first, to keep their order.
    for (qsizetype i = at + 1; i < m_routes.size(); ++i) {
        if (m_routes.at(i))
            m_routes.at(i)->raise();
    }
    // The new route also took the focus in its constructor; this hands it back to the dialog that
    // is really on top.
    if (DialogRoute *shown = top(); shown && shown != route)
        shown->setFocus(Qt::OtherFocusReason);
    connect(route, &DialogRoute::finished, this, [this, route] {
        m_routes.removeIf([route](const QPointer<DialogRoute> &r) { return !r || r == route; });
    });
    return route;
}

QList<DialogRoute *> DialogHost::routes() const
{
    QList<DialogRoute *> out;
    for (const auto &r : m_routes) {
        if (r && !r->isClosed())
            out.append(r);
    }
    return out;
}

DialogRoute *DialogHost::top() const
{
    const auto all = routes();
    return all.isEmpty() ? nullptr : all.last();
}

SnackBarCore *DialogHost::currentToast() const
{
    return qobject_cast<SnackBarCore *>(m_toast.data());
}

void DialogHost::setCurrentToast(SnackBarCore *toast) { m_toast = toast; }

bool DialogHost::canPop() const { return top() != nullptr; }

void DialogHost::pop() { popWith(QVariant()); }

bool DialogHost::popWith(const QVariant &result)
{
    DialogRoute *route = top();
    if (!route)
        return false;
    route->close(result);
    return true;
}

DialogRoute *showDialog(const QWidget *context, QWidget *content, DialogOptions options)
{
    DialogHost *host = DialogHost::of(context);
    if (!host) {
        // The content is consumed even on failure, so the caller must not use it after a null
        // return.
        delete content;
        return nullptr;
    }
    return host->show(content, std::move(options));
}

QCoro::Task<QVariant> dialogResult(DialogRoute *route)
{
    // A closed route has already emitted finished, so waiting for the signal would miss it.
    if (!route || route->isClosed())
        co_return QVariant();
    QPointer<DialogRoute> guard(route);
    const auto result = co_await qCoro(route, &DialogRoute::finished);
    co_return result;
}
