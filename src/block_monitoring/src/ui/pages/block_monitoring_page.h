#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "block_monitoring/src/interactor/states/block_monitoring_state.h"

#include <memory>
#include <optional>

class BlockMonitoringBloc;
class BlocksComponent;
class NoConnectionCore;
class QStackedLayout;
class StatusListComponent;
struct RouteContext;

// The block diagram page: the no-connection view (with its "Status do UPS"
// card) while no UPS port is open, otherwise the status panel beside the
// diagram. Every state of the module's state holder reaches both; a reading
// that follows a reading only repaints them.
class BlockMonitoringPage : public KitWidget
{
    Q_OBJECT

public:
    explicit BlockMonitoringPage(const RouteContext &context, QWidget *parent = nullptr);
    BlockMonitoringPage(std::shared_ptr<BlockMonitoringBloc> bloc, QWidget *parent = nullptr);

    const std::shared_ptr<BlockMonitoringBloc> &bloc() const { return m_bloc; }
    NoConnectionCore *noConnection() const { return m_noConnection; }
    StatusListComponent *statusList() const { return m_statusList; }
    BlocksComponent *blocks() const { return m_blocks; }
    // Whether the no-connection view is the one shown.
    bool showsNoConnection() const;

    // As wide as the frame's page area: the panel stands at its left edge
    // and the diagram is centred in the rest.
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;

private:
    void apply(const std::shared_ptr<const BlockMonitoring::BlockMonitoringState> &state);

    std::shared_ptr<BlockMonitoringBloc> m_bloc;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_content = nullptr;
    StatusListComponent *m_statusList = nullptr;
    BlocksComponent *m_blocks = nullptr;
    NoConnectionCore *m_noConnection = nullptr;
    // The width class and design the parts were last built for.
    std::optional<WidthTier> m_builtTier;
    const AppDesign *m_builtDesign = nullptr;
};
