#pragma once

#include "app/core/ui/table/column_type.h"
#include "app/core/ui/table/table_row.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <functional>

class CheckboxCore;

// One line of the table body: a cell per drawn column, the row's box when
// the table is selectable, the card colour while selected. Cells are text
// in the grade's colour: danger and alert in bold.
class DataTableRow : public KitWidget {
    Q_OBJECT
public:
    struct Column {
        ColumnType column;
        int width = 0;
    };
    struct Props {
        QList<Column> columns;
        TableRow row;
        bool selected = false;
        std::function<void(bool)> onSelect;
        int height = 0;
    };

    explicit DataTableRow(Props props, QWidget *parent = nullptr);

    const TableRow &row() const { return m_props.row; }
    bool selected() const { return m_props.selected; }
    void setSelected(bool selected);
    CheckboxCore *checkbox() const { return m_checkbox; }
    // Where the cell of `key` is drawn, and how.
    QRect cellRect(const QString &key) const;
    QColor cellColor(const QString &key) const;
    int cellWeight(const QString &key) const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextStyle cellStyle(const TableCell &cell) const;

    Props m_props;
    CheckboxCore *m_checkbox = nullptr;
};
