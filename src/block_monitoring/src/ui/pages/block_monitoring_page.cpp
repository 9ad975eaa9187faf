/*
 * Puts the status panel and the diagram side by side, and swaps both for the no-connection view
 * while the UPS is disconnected. The page subscribes to its state holder once its parts exist, and
 * apply() hands each state to them. It also fills the width of its parent and rebuilds its parts
 * on showing if the tier or design has changed.
 */
#include "block_monitoring/src/ui/pages/block_monitoring_page.h"

#include "app/core/ui/widgets/no_connection_core.h"
#include "block_monitoring/src/interactor/block_monitoring_bloc.h"
#include "block_monitoring/src/ui/components/blocks_component.h"
#include "block_monitoring/src/ui/components/status_list_component.h"
#include "platform/bloc/bloc_subscription.h"
#include "platform/modular/route_context.h"

#include <QHBoxLayout>
#include <QStackedLayout>
#include <QVBoxLayout>

using namespace BlockMonitoring;

BlockMonitoringPage::BlockMonitoringPage(const RouteContext &context, QWidget *parent)
    : BlockMonitoringPage(context.get<BlockMonitoringBloc>(), parent)
{
}

BlockMonitoringPage::BlockMonitoringPage(std::shared_ptr<BlockMonitoringBloc> bloc, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc))
{
    setObjectName(QStringLiteral("BlockMonitoringPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("body"));
    layout->addWidget(body);
    m_stack = new QStackedLayout(body);

    m_content = new QWidget(body);
    auto *row = new QHBoxLayout(m_content);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_statusList = new StatusListComponent(m_content);
    m_blocks = new BlocksComponent(m_content);
    row->addWidget(m_statusList, 0, Qt::AlignTop);
    // Takes all the width the fixed-width panel leaves.
    row->addWidget(m_blocks, 1);
    m_stack->addWidget(m_content);

    m_noConnection = new NoConnectionCore(true, body);
    m_stack->addWidget(m_noConnection);

    // Comes last because apply() uses the stack, the panel and the diagram.
    blocBuild<BlockMonitoringBloc>(*m_bloc, this, [this](const auto &state) { apply(state); });
}

QSize BlockMonitoringPage::sizeHint() const
{
    // The parent's width is only a lower bound: a hint of 700 becomes 1200 in an area 1200 wide,
    // but stays 700 in one of 500.
    QSize hint = KitWidget::sizeHint();
    if (const QWidget *area = parentWidget())
        hint.setWidth(std::max(hint.width(), area->contentsRect().width()));
    return hint;
}

bool BlockMonitoringPage::event(QEvent *event)
{
    // The parts are made before the page is placed in its window, so they
    // may have been built for another width class or design: once shown
    // there, they are built again for the window's.
    if (event->type() == QEvent::Show && (m_builtTier != tier() || m_builtDesign != &design())) {
        // Remembered so that showing the page again with the same tier and design skips the
        // rebuild.
        m_builtTier = tier();
        m_builtDesign = &design();
        DesignSystem::rebuildTree(this);
    }
    return KitWidget::event(event);
}

bool BlockMonitoringPage::showsNoConnection() const { return m_stack->currentWidget() == m_noConnection; }

void BlockMonitoringPage::apply(const std::shared_ptr<const BlockMonitoringState> &state)
{
    const bool disconnected = dynamic_cast<const DisconnectedState *>(state.get()) != nullptr;
    // Loading keeps the content in view, where the parts show their own placeholders.
    m_stack->setCurrentWidget(disconnected ? static_cast<QWidget *>(m_noConnection) : m_content);
    // Both parts get the state even while hidden: on disconnection the panel drops its rows and
    // the tiles go inactive, so old values do not reappear on reconnecting.
    m_statusList->setState(state);
    m_blocks->setState(state);
}
