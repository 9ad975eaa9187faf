#pragma once

#include "app/core/ui/popups/drop_down_placement.h"

#include <QPointer>
#include <QWidget>

#include <functional>

// An open drop-down menu: a transparent layer over the whole window that
// holds `panel` anchored to a widget, grown open by `setProgress` (0 closed,
// 1 fully open). It opens below the anchor, or above it (or moved in) where
// the window leaves no room below. A press on the layer outside the panel
// calls `onOutsideTap`.
class AnchoredMenu : public QWidget {
    Q_OBJECT
public:
    AnchoredMenu(QWidget *anchor, QPoint offset, QWidget *panel, std::function<void()> onOutsideTap);

    QWidget *panel() const { return m_panel; }
    void setProgress(qreal progress);
    qreal progress() const { return m_progress; }
    // Where the whole panel stands in this layer.
    QRect panelRect() const { return m_placement.rect; }
    bool opensUpward() const { return m_placement.upward; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void place();

    QPointer<QWidget> m_anchor;
    QPoint m_offset;
    QWidget *m_clip;
    QWidget *m_panel;
    std::function<void()> m_onOutsideTap;
    qreal m_progress = 0;
    DropDownPlacement m_placement;
};
