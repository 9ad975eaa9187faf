#pragma once

// Checks of the route walk that act on a page as a user does: every drop-down
// opened near the window's bottom edge, and the layout after the window was
// shrunk and enlarged again. Each returns what it found wrong.

#include "app/core/ui/controls/overlay_core.h"
#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/table/header_button.h"
#include "app/core/ui/table/export_option_core.h"
#include "app/core/ui/table/table_footer.h"
#include "app/core/ui/table/table_header.h"
#include "app/core/ui/widgets/loading_list_core.h"
#include "server/src/ui/widgets/overlay_server_widget.h"
#include "support/kit_tree_check.h"
#include "support/pointer.h"
#include "support/wait_until.h"

#include <QElapsedTimer>
#include <QMap>
#include <QPointer>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStringList>

#include <chrono>
#include <functional>

namespace route_walk {

inline QRect rectIn(const QWidget *window, const QWidget *w) { return {w->mapTo(window, QPoint()), w->size()}; }

// One drop-down of the page: what opens it and, while open, its entries.
struct DropDown
{
    QString name;
    QPointer<QWidget> opener;
    std::function<QList<QWidget *>()> entries;
    std::function<bool()> isOpen;
};

inline QList<DropDown> dropDownsIn(QWidget *page)
{
    QList<DropDown> found;
    for (SelectCore *select : page->findChildren<SelectCore *>()) {
        if (!select->isVisible() || !select->props().enabled || select->props().items.empty())
            continue;
        QPointer<SelectCore> guard = select;
        found.append({QStringLiteral("select \"%1\"").arg(select->props().label), select->field(),
                      [guard]() -> QList<QWidget *> {
                          QWidget *list = guard ? guard->listWidget() : nullptr;
                          return list ? list->findChildren<QWidget *>(QRegularExpression(QStringLiteral("^selectRow:")))
                                      : QList<QWidget *>();
                      },
                      [guard] { return guard && guard->listWidget() != nullptr; }});
    }
    for (ExportOptionCore *exporter : page->findChildren<ExportOptionCore *>()) {
        if (!exporter->isVisible())
            continue;
        QPointer<ExportOptionCore> guard = exporter;
        found.append({QStringLiteral("export menu"), exporter->button(),
                      [guard]() -> QList<QWidget *> {
                          QList<QWidget *> all;
                          for (ExportType type : {ExportType::pdf, ExportType::csv, ExportType::xlsx}) {
                              if (QWidget *entry = guard ? guard->menuEntry(type) : nullptr)
                                  all.append(entry);
                          }
                          return all;
                      },
                      [guard] { return guard && guard->menuEntry(ExportType::pdf) != nullptr; }});
    }
    for (TableFooter *footer : page->findChildren<TableFooter *>()) {
        if (!footer->isVisible())
            continue;
        QPointer<TableFooter> guard = footer;
        found.append({QStringLiteral("rows-per-page menu"), footer->rowsPerPageButton(),
                      [guard]() -> QList<QWidget *> {
                          QList<QWidget *> all;
                          for (int rows : TableFooter::rowsPerPageOptions) {
                              if (QWidget *entry = guard ? guard->rowsPerPageEntry(rows) : nullptr)
                                  all.append(entry);
                          }
                          return all;
                      },
                      [guard] { return guard && guard->rowsPerPageEntry(10) != nullptr; }});
    }
    for (OverlayServerWidget *languages : page->findChildren<OverlayServerWidget *>()) {
        if (!languages->isVisible())
            continue;
        QPointer<OverlayServerWidget> guard = languages;
        found.append({QStringLiteral("language list"), languages->header(),
                      [guard]() -> QList<QWidget *> {
                          if (!guard || !guard->list())
                              return {};
                          return {guard->list()};
                      },
                      [guard] { return guard && guard->list() != nullptr; }});
    }
    return found;
}

// Scrolls the page so that `widget` stands `margin` above the bottom of the
// page's view (as far as the page scrolls).
inline void scrollNearBottom(QScrollArea *scroll, QWidget *widget, int margin)
{
    if (!scroll || !scroll->widget())
        return;
    const int y = widget->mapTo(scroll->widget(), QPoint()).y() + widget->height();
    QScrollBar *bar = scroll->verticalScrollBar();
    bar->setValue(qBound(bar->minimum(), y + margin - scroll->viewport()->height(), bar->maximum()));
}

// Every drop-down of the page, opened by a click with its opener as low in
// the window as the page scrolls: each entry must lie inside the window and
// be what the pointer reaches at its centre (not hidden under another
// widget, not drawn outside its list).
inline QStringList dropDownsLeaveTheWindow(QWidget *window, QWidget *page, QScrollArea *scroll)
{
    using namespace std::chrono_literals;
    QStringList found;
    const int before = scroll ? scroll->verticalScrollBar()->value() : 0;
    for (const DropDown &dropDown : dropDownsIn(page)) {
        if (!dropDown.opener)
            continue;
        // Clear of the running-events button at the bottom right.
        scrollNearBottom(scroll, dropDown.opener, 96);
        pumpEvents(50ms);
        const QRect opener = rectIn(window, dropDown.opener);
        if (widgetUnder(window, opener.center()) != dropDown.opener
            && !dropDown.opener->isAncestorOf(widgetUnder(window, opener.center())))
            continue; // out of reach here (covered at the page's end): not a user's spot
        clickAt(window, opener.center());
        if (!waitUntil([&] { return dropDown.isOpen(); }, 2s)) {
            found << QStringLiteral("%1: a click on it opened nothing").arg(dropDown.name);
            continue;
        }
        pumpEvents(500ms); // the opening growth
        const QList<QWidget *> entries = dropDown.entries();
        if (entries.isEmpty())
            found << QStringLiteral("%1: no entries").arg(dropDown.name);
        QRect box;
        for (QWidget *entry : entries) {
            // A long list scrolls: each entry is seen once scrolled to.
            for (QWidget *p = entry->parentWidget(); p; p = p->parentWidget()) {
                if (auto *inner = qobject_cast<QScrollArea *>(p->parentWidget() ? p->parentWidget() : nullptr);
                    inner && inner->widget() == p) {
                    inner->ensureWidgetVisible(entry, 0, 0);
                    break;
                }
            }
            QCoreApplication::processEvents();
            const QRect r = rectIn(window, entry);
            box = box.united(r);
            QWidget *under = widgetUnder(window, r.center());
            if (!window->rect().contains(r))
                found << QStringLiteral("%1: %2 at %3,%4 %5x%6 runs out of the %7x%8 window")
                             .arg(dropDown.name, kit_tree_check::describe(entry))
                             .arg(r.x())
                             .arg(r.y())
                             .arg(r.width())
                             .arg(r.height())
                             .arg(window->width())
                             .arg(window->height());
            else if (under != entry && !entry->isAncestorOf(under))
                found << QStringLiteral("%1: the pointer at %2 reaches %3, not the entry")
                             .arg(dropDown.name, kit_tree_check::describe(entry), kit_tree_check::describe(under));
        }
        // Closed with a click away from the list, on the far half of the window.
        const QPoint away(box.center().x(), box.center().y() > window->height() / 2 ? 10 : window->height() - 10);
        clickAt(window, away);
        if (dropDown.isOpen())
            clickAt(window, opener.center()); // a list that a click away leaves open
        if (!waitUntil([&] { return !dropDown.isOpen(); }, 2s))
            found << QStringLiteral("%1: stays open").arg(dropDown.name);
        pumpEvents(100ms);
    }
    if (scroll)
        scroll->verticalScrollBar()->setValue(before);
    return found;
}

// Where every shown widget of `page` stands in the window, keyed by its
// path of object names (or class names) and sibling positions. Widgets
// under `skip` (live status widgets) are left out.
using Layout = QMap<QString, QRect>;

inline Layout layoutOf(QWidget *window, QWidget *page, const QList<QWidget *> &skip = {})
{
    Layout layout;
    const std::function<void(QWidget *, const QString &)> walk = [&](QWidget *parent, const QString &path) {
        QMap<QString, int> seen;
        for (QObject *object : parent->children()) {
            auto *w = qobject_cast<QWidget *>(object);
            if (!w || w->isWindow() || !w->isVisibleTo(window) || skip.contains(w))
                continue;
            QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className())
                                                     : w->objectName();
            const int n = seen[name]++;
            const QString key = path + QLatin1Char('/') + name + QLatin1Char('#') + QString::number(n);
            layout.insert(key, rectIn(window, w));
            walk(w, key);
        }
    };
    walk(page, QString());
    return layout;
}

// The frame around a page's content (`content` and what is under `skip`
// left out) and the footer of every list shown, where they stand. The view
// that scrolls the content is kept, its content's own size is not.
inline Layout frameLayoutOf(QWidget *window, QWidget *frame, QList<QWidget *> skip, QWidget *content)
{
    for (auto *scroll : frame->findChildren<QScrollArea *>()) {
        if (scroll->widget() && scroll->widget()->isAncestorOf(content))
            skip << scroll->widget();
    }
    Layout layout = layoutOf(window, frame, skip);
    int n = 0;
    for (TableFooter *footer : content->findChildren<TableFooter *>()) {
        if (footer->isVisibleTo(window))
            layout.insert(QStringLiteral("listFooter#%1").arg(n++), rectIn(window, footer));
    }
    return layout;
}

// A list's loader is shown while its rows are on their way (for as long as
// the database takes on a busy machine): a layout of that moment is not the
// page's.
inline bool showsLoader(QWidget *page)
{
    for (LoadingListCore *loader : page->findChildren<LoadingListCore *>()) {
        if (loader->isVisibleTo(page->window()))
            return true;
    }
    return false;
}

// The layout once it stops changing (a page loading its rows, a size
// passed on), at most `limit` later.
inline Layout steadyLayout(const std::function<QWidget *()> &page,
                           const std::function<Layout(QWidget *page)> &look, std::chrono::milliseconds limit)
{
    using namespace std::chrono_literals;
    Layout last;
    int same = 0;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < limit.count()) {
        pumpEvents(100ms);
        QWidget *current = page();
        const Layout now = current ? look(current) : Layout();
        same = now == last && current && !showsLoader(current) ? same + 1 : 0;
        last = now;
        if (same >= 3)
            break;
    }
    return last;
}

// A list's footer shows once its rows are loaded: one side may have caught
// the list still loading.
inline bool isLoadingAside(const QString &key) { return key.startsWith(QStringLiteral("listFooter#")); }

// What stands elsewhere (or is missing or extra) in `now` against `fresh`.
inline QStringList layoutDifferences(const Layout &fresh, const Layout &now, int limit = 12)
{
    QStringList found;
    for (auto it = fresh.cbegin(); it != fresh.cend() && found.size() < limit; ++it) {
        const auto other = now.constFind(it.key());
        if (other == now.cend() && isLoadingAside(it.key()))
            continue;
        if (other == now.cend()) {
            found << QStringLiteral("%1: shown at a fresh entry, missing now").arg(it.key());
            continue;
        }
        const QRect a = it.value();
        const QRect b = other.value();
        if (qAbs(a.x() - b.x()) > 1 || qAbs(a.y() - b.y()) > 1 || qAbs(a.width() - b.width()) > 1
            || qAbs(a.height() - b.height()) > 1)
            found << QStringLiteral("%1: %2,%3 %4x%5 at a fresh entry, %6,%7 %8x%9 now")
                         .arg(it.key())
                         .arg(a.x())
                         .arg(a.y())
                         .arg(a.width())
                         .arg(a.height())
                         .arg(b.x())
                         .arg(b.y())
                         .arg(b.width())
                         .arg(b.height());
    }
    for (auto it = now.cbegin(); it != now.cend() && found.size() < limit; ++it) {
        if (!fresh.contains(it.key()) && !isLoadingAside(it.key()))
            found << QStringLiteral("%1: shown now, not at a fresh entry").arg(it.key());
    }
    return found;
}

} // namespace route_walk
