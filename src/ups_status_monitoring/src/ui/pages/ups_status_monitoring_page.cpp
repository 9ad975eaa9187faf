/*
 * Switches between the no-connection view and the cards with their legend as the bloc's states
 * arrive. The constructor builds the body first and subscribes only afterwards, because apply()
 * uses the stack, card list and legend that buildBody() creates. A state given to apply() picks
 * the visible view and is also passed to the card list and the legend, whichever view is showing.
 * The vertical gaps depend on the width tier and are set in rebuild().
 */
#include "ups_status_monitoring/src/ui/pages/ups_status_monitoring_page.h"

#include "app/core/ui/widgets/no_connection_core.h"
#include "platform/bloc/bloc_subscription.h"
#include "platform/modular/route_context.h"
#include "ups_status_monitoring/src/interactor/ups_status_monitoring_bloc.h"
#include "ups_status_monitoring/src/ui/components/card_list_component.h"
#include "ups_status_monitoring/src/ui/components/severity_label_component.h"

#include <QSpacerItem>
#include <QStackedLayout>
#include <QVBoxLayout>

UpsStatusMonitoringPage::UpsStatusMonitoringPage(const RouteContext &context, QWidget *parent)
    : UpsStatusMonitoringPage(context.get<UpsStatusMonitoringBloc>(), parent)
{
}

UpsStatusMonitoringPage::UpsStatusMonitoringPage(std::shared_ptr<UpsStatusMonitoringBloc> bloc, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc))
{
    setObjectName(QStringLiteral("UpsStatusMonitoringPage"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildBody());
    blocBuild<UpsStatusMonitoringBloc>(*m_bloc, this, [this](const auto &state) { apply(state); });
}

QWidget *UpsStatusMonitoringPage::buildBody()
{
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("body"));
    m_stack = new QStackedLayout(body);

    m_cards = new QWidget(body);
    auto *column = new QVBoxLayout(m_cards);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_topGap = new QSpacerItem(0, 48, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_legendGap = new QSpacerItem(0, 16, QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_cardList = new CardListComponent(m_cards);
    m_legend = new SeverityLabelComponent(m_cards);
    column->addSpacerItem(m_topGap);
    column->addWidget(m_cardList);
    column->addSpacerItem(m_legendGap);
    column->addWidget(m_legend);
    column->addStretch(1);
    // The first widget added to a QStackedLayout becomes the current one, so the cards are
    // selected until apply() chooses a view.
    m_stack->addWidget(m_cards);

    m_noConnection = new NoConnectionCore(false, body);
    m_stack->addWidget(m_noConnection);
    rebuild();
    return body;
}

bool UpsStatusMonitoringPage::showsNoConnection() const { return m_stack->currentWidget() == m_noConnection; }

void UpsStatusMonitoringPage::apply(const std::shared_ptr<const UpsStatusMonitoringState> &state)
{
    const bool disconnected = dynamic_cast<const DisconnectedState *>(state.get()) != nullptr;
    m_stack->setCurrentWidget(disconnected ? static_cast<QWidget *>(m_noConnection) : m_cards);
    m_cardList->setState(state);
    m_legend->setState(state);
}

void UpsStatusMonitoringPage::rebuild()
{
    // The gaps exist only once buildBody() has made them; an earlier call has nothing to resize.
    if (m_topGap) {
        const WidthTier t = tier();
        // Top and legend gaps are 32 and 16 when narrow, 48 and 16 when medium, 48 and 32 when
        // wide.
        m_topGap->changeSize(0, t == WidthTier::narrow ? 32 : 48, QSizePolicy::Minimum, QSizePolicy::Fixed);
        m_legendGap->changeSize(0, t == WidthTier::wide ? 32 : 16, QSizePolicy::Minimum, QSizePolicy::Fixed);
        // A layout does not notice changeSize() on its spacers, so without this the old gaps could
        // stay on screen.
        m_cards->layout()->invalidate();
    }
    KitWidget::rebuild();
}
