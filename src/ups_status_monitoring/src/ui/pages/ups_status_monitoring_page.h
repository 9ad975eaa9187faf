#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "ups_status_monitoring/src/interactor/states/ups_status_monitoring_state.h"

#include <memory>

class CardListComponent;
class NoConnectionCore;
class QSpacerItem;
class QStackedLayout;
class SeverityLabelComponent;
class UpsStatusMonitoringBloc;
struct RouteContext;

// The home page: the no-connection view while no UPS port is open, otherwise
// the cards (or their placeholders) over the legend. Every state of the
// module's state holder reaches the body, the card list and the legend; a
// reading that follows a reading only repaints the cards.
class UpsStatusMonitoringPage : public KitWidget
{
    Q_OBJECT

public:
    explicit UpsStatusMonitoringPage(const RouteContext &context, QWidget *parent = nullptr);
    UpsStatusMonitoringPage(std::shared_ptr<UpsStatusMonitoringBloc> bloc, QWidget *parent = nullptr);

    const std::shared_ptr<UpsStatusMonitoringBloc> &bloc() const { return m_bloc; }
    NoConnectionCore *noConnection() const { return m_noConnection; }
    CardListComponent *cardList() const { return m_cardList; }
    SeverityLabelComponent *legend() const { return m_legend; }
    // Whether the no-connection view is the one shown.
    bool showsNoConnection() const;

protected:
    void rebuild() override;

private:
    QWidget *buildBody();
    void apply(const std::shared_ptr<const UpsStatusMonitoringState> &state);

    std::shared_ptr<UpsStatusMonitoringBloc> m_bloc;
    QStackedLayout *m_stack = nullptr;
    NoConnectionCore *m_noConnection = nullptr;
    QWidget *m_cards = nullptr;
    CardListComponent *m_cardList = nullptr;
    SeverityLabelComponent *m_legend = nullptr;
    QSpacerItem *m_topGap = nullptr;
    QSpacerItem *m_legendGap = nullptr;
};
