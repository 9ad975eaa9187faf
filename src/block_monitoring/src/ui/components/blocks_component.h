#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "block_monitoring/src/interactor/states/block_monitoring_state.h"

#include <memory>

class AnimatedLine;
class IconWidget;
class QHBoxLayout;
class QVBoxLayout;

// The diagram: the stabiliser over a row of the battery and the inverter,
// centred, with the power lines under them. Which blocks are active, their
// grades and which lines carry power follow the state.
class BlocksComponent : public KitWidget
{
    Q_OBJECT

public:
    explicit BlocksComponent(QWidget *parent = nullptr);

    void setState(const std::shared_ptr<const BlockMonitoring::BlockMonitoringState> &state);

    AnimatedLine *line() const { return m_line; }
    IconWidget *stabilizer() const { return m_stabilizer; }
    IconWidget *battery() const { return m_battery; }
    IconWidget *inverter() const { return m_inverter; }
    // The diagram's top centre, in this widget's coordinates.
    QPointF origin() const;

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeLine();
    // Tells the lines what the tiles hide.
    void coverLines();

    AnimatedLine *m_line;
    QWidget *m_column;
    QVBoxLayout *m_columnLayout;
    QHBoxLayout *m_rowLayout;
    IconWidget *m_stabilizer;
    IconWidget *m_battery;
    IconWidget *m_inverter;
    QVBoxLayout *m_layout;
};
