#pragma once

// What a user does with the pointer on the kit's compound controls: pick an
// entry of a select, page a table, choose rows per page, export, sort. Each
// opens what it needs and clicks where the entry is drawn, through
// `pointerClick` (support/pointer.h). Header-only; GUI test folders only.

#include "app/core/data/utils/export_type.h"
#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/table/export_option_core.h"
#include "app/core/ui/table/header_button.h"
#include "app/core/ui/table/table_column.h"
#include "app/core/ui/table/table_core.h"
#include "app/core/ui/table/table_footer.h"
#include "app/core/ui/table/table_header.h"
#include "app/core/ui/widgets/icon_button.h"
#include "support/pointer.h"

#include <QScrollArea>
#include <QTest>

namespace pointer_detail {

// Waits until `entry` stands wholly inside the part of its menu that is
// drawn (the menu grows open), then clicks it.
inline bool clickWhenShown(const std::function<QWidget *()> &find)
{
    QWidget *entry = nullptr;
    const bool shown = QTest::qWaitFor(
        [&] {
            entry = find();
            if (!entry || !entry->isVisible())
                return false;
            const QRect inWindow(entry->mapTo(entry->window(), QPoint()), entry->size());
            return widgetUnder(entry->window(), inWindow.topLeft() + QPoint(1, 1)) == entry
                && widgetUnder(entry->window(), inWindow.bottomRight() - QPoint(1, 1)) == entry;
        },
        3000);
    if (!shown) {
        ADD_FAILURE() << "the entry to click is not drawn in its menu: "
                      << (entry ? describeWidget(entry).toStdString() : std::string("none"));
        return false;
    }
    pointerClick(entry);
    QCoreApplication::processEvents();
    return true;
}

} // namespace pointer_detail

// Opens `select` with a click on its field and clicks the entry `label`,
// scrolled into the list's view first as the wheel would.
inline bool chooseInSelect(SelectCore *select, const QString &label)
{
    if (!select) {
        ADD_FAILURE() << "no select to choose \"" << label.toStdString() << "\" in";
        return false;
    }
    if (!select->isOpen())
        pointerClick(select->field());
    QCoreApplication::processEvents();
    return pointer_detail::clickWhenShown([&]() -> QWidget * {
        QWidget *list = select->listWidget();
        QWidget *row = list ? list->findChild<QWidget *>(QStringLiteral("selectRow:") + label) : nullptr;
        if (auto *scroll = list ? list->findChild<QScrollArea *>() : nullptr; scroll && row)
            scroll->ensureWidgetVisible(row, 0, 0);
        return row;
    });
}

// Picks in `select` the entry whose value is `value`.
inline bool chooseValueInSelect(SelectCore *select, const QVariant &value)
{
    const auto label = select ? SelectListModel::findByValue(select->props().items, value) : std::nullopt;
    if (!label) {
        ADD_FAILURE() << "no entry holds " << value.toString().toStdString();
        return false;
    }
    return chooseInSelect(select, *label);
}

// The footer's paging icons: 0 first, 1 previous, 2 next, 3 last.
enum class PageStep { first = 0, previous = 1, next = 2, last = 3 };

inline void clickPaging(TableCore *table, PageStep step)
{
    pointerClick(table->footer()->pagingButton(int(step)));
    QCoreApplication::processEvents();
}

// Opens the rows-per-page menu and clicks `rows`.
inline bool chooseRowsPerPage(TableCore *table, int rows)
{
    pointerClick(table->footer()->rowsPerPageButton());
    QCoreApplication::processEvents();
    return pointer_detail::clickWhenShown([&] { return table->footer()->rowsPerPageEntry(rows); });
}

// "Exportar", then the format's entry once the menu has grown open.
inline bool exportAs(TableCore *table, ExportType type)
{
    ExportOptionCore *exporter = table->header()->exportOption();
    pointerClick(exporter->button());
    QCoreApplication::processEvents();
    return pointer_detail::clickWhenShown([&] { return exporter->menuEntry(type); });
}

// A click on the header of the column keyed `key`.
inline void sortBy(TableCore *table, const QString &key)
{
    pointerClick(table->columnHeader(key));
    QCoreApplication::processEvents();
}
