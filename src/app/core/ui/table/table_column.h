#pragma once

#include "app/core/ui/table/column_type.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <functional>

class CheckboxCore;
class QVariantAnimation;

// One column header cell. A data column shows its label and the sort arrow
// (down while ascending), visible while hovered or sorted and fading over
// 300 ms between the two; a click sorts. The selection column shows the
// select-all box, whose tick is this cell's own state.
class TableColumn : public KitWidget {
    Q_OBJECT
public:
    struct Props {
        ColumnType column;
        bool isAsc = false;
        bool isSorted = false;
        std::function<void(bool)> onSelectAll;
        std::function<void(const QString &)> onSort;
        int width = 0;
        int height = 0;
    };

    explicit TableColumn(Props props, QWidget *parent = nullptr);
    void setProps(Props props);
    const Props &props() const { return m_props; }

    bool hovered() const { return m_hovered; }
    bool ticked() const { return m_ticked; }
    // Whether the arrow is (or is fading to) fully visible.
    bool arrowShown() const { return m_hovered || m_props.isSorted; }
    qreal arrowOpacity() const { return m_opacity; }
    QString arrowAsset() const;
    CheckboxCore *selectAll() const { return m_checkbox; }
    // Clears the select-all tick (a fresh page has nothing selected).
    void clearTick();

    QSize sizeHint() const override { return {m_props.width, m_props.height}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void fade();
    int arrowSize() const { return tier() == WidthTier::wide ? 30 : 20; }

    Props m_props;
    CheckboxCore *m_checkbox = nullptr;
    QVariantAnimation *m_fade;
    bool m_hovered = false;
    bool m_ticked = false;
    qreal m_opacity = 0;
};
