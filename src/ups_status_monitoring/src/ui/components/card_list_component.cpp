/*
 * Keeps the wrapped cards in step with the home screen's state while creating as few widgets as
 * possible. setState remembers in m_shown which kind of widget m_items holds; a change of kind
 * clears and refills the list, and a further reading only hands new models to the existing cards.
 */
#include "ups_status_monitoring/src/ui/components/card_list_component.h"

#include "app/core/ui/widgets/wrap_layout.h"
#include "ups_status_monitoring/src/ui/widgets/loading_status_card.h"
#include "ups_status_monitoring/src/ui/widgets/status_card_metrics.h"
#include "ups_status_monitoring/src/ui/widgets/status_card_widget.h"

namespace {
// Must match the number of cards toStatusCardList returns, or the layout would jump when loading
// ends.
constexpr int kCardCount = 8;
}

CardListComponent::CardListComponent(QWidget *parent) : KitWidget(parent), m_layout(new WrapLayout(this))
{
    setObjectName(QStringLiteral("CardListComponent"));
    applySpacing();
}

void CardListComponent::setState(const std::shared_ptr<const UpsStatusMonitoringState> &state)
{
    if (const auto *connected = dynamic_cast<const ConnectedState *>(state.get())) {
        if (m_shown == Shown::cards && m_shownModel == connected->model)
            return;
        const auto cards = connected->model.toStatusCardList();
        if (m_shown != Shown::cards) {
            clear();
            for (const auto &card : cards) {
                auto *widget = new StatusCardWidget(card, this);
                m_layout->addWidget(widget);
                widget->show();
                m_items.append(widget);
            }
            m_shown = Shown::cards;
        } else {
            // The cast is sound because m_shown is set to cards only after m_items was filled with
            // StatusCardWidget objects.
            for (int i = 0; i < m_items.size() && i < int(cards.size()); ++i)
                static_cast<StatusCardWidget *>(m_items.at(i))->setModel(cards.at(i));
        }
        m_shownModel = connected->model;
        return;
    }
    if (dynamic_cast<const DisconnectedState *>(state.get())) {
        clear();
        return;
    }
    // Any other state, a null pointer included, ends here as loading.
    if (m_shown == Shown::placeholders)
        return;
    clear();
    for (int i = 0; i < kCardCount; ++i) {
        auto *widget = new LoadingStatusCard(this);
        m_layout->addWidget(widget);
        widget->show();
        m_items.append(widget);
    }
    m_shown = Shown::placeholders;
}

// Resets the list, the kind and the model together; a model left behind would describe cards that
// are gone.
void CardListComponent::clear()
{
    for (QWidget *item : std::as_const(m_items)) {
        m_layout->removeWidget(item);
        // Later: this may run while a rebuild walks the tree.
        item->hide();
        item->deleteLater();
    }
    m_items.clear();
    m_shown = Shown::nothing;
    m_shownModel.reset();
}

void CardListComponent::applySpacing()
{
    const WidthTier t = tier();
    const QMargins m = StatusCardMetrics::shadowMargins();
    // Gaps are 32 by 32 when wide, 16 by 16 when narrow, and 16 across by 32 down in between. With
    // shadow margins of 10 on each side, a gap of 32 leaves a spacing of 12.
    const int horizontal = t == WidthTier::wide ? 32 : 16;
    const int run = t == WidthTier::narrow ? 16 : 32;
    // The cards carry room for their shadows; the gaps between the painted
    // cards are what count.
    m_layout->setSpacings(qMax(0, horizontal - m.left() - m.right()), qMax(0, run - m.top() - m.bottom()));
}

void CardListComponent::rebuild()
{
    // The tier may have changed since the last build, so the spacing is worked out again.
    applySpacing();
    KitWidget::rebuild();
}
