#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "block_monitoring/src/interactor/states/block_monitoring_state.h"

#include <memory>

class QLabel;
class QVBoxLayout;
class StatusWidget;

// The side panel "Status do UPS": six placeholder rows while loading, the
// six graded rows of the latest reading once connected, nothing otherwise.
// Consecutive readings update the rows in place.
class StatusListComponent : public KitWidget
{
    Q_OBJECT

public:
    explicit StatusListComponent(QWidget *parent = nullptr);

    void setState(const std::shared_ptr<const BlockMonitoring::BlockMonitoringState> &state);

    QLabel *title() const { return m_title; }
    // The rows or placeholders shown now, in order.
    QList<QWidget *> items() const { return m_items; }
    QList<StatusWidget *> rows() const;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    enum class Shown { nothing, placeholders, rows };

    void clear();

    QVBoxLayout *m_layout;
    QVBoxLayout *m_rowsLayout;
    QLabel *m_title;
    Shown m_shown = Shown::nothing;
    QList<QWidget *> m_items;
};
