#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "ups_status_monitoring/src/interactor/states/ups_status_monitoring_state.h"

#include <memory>
#include <optional>

class WrapLayout;

// The centred wrap of cards: eight placeholders while loading, the eight
// cards of the latest reading once connected, nothing while disconnected.
// Consecutive readings update the cards in place.
class CardListComponent : public KitWidget
{
    Q_OBJECT

public:
    explicit CardListComponent(QWidget *parent = nullptr);

    void setState(const std::shared_ptr<const UpsStatusMonitoringState> &state);

    // The cards or placeholders shown now, in order.
    QList<QWidget *> items() const { return m_items; }

protected:
    void rebuild() override;

private:
    enum class Shown { nothing, placeholders, cards };

    void clear();
    void applySpacing();

    WrapLayout *m_layout;
    Shown m_shown = Shown::nothing;
    // What the cards show now: a reading that grades alike leaves them be.
    std::optional<UpsStatusMonitoringModel> m_shownModel;
    QList<QWidget *> m_items;
};
