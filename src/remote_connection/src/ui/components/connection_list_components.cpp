/*
 * Builds the two views of the device list: two centred lines of text for the empty one, and a
 * column of identical cards for the other. Both create their children once in the constructor;
 * rebuild() then adjusts just the spacing and sizes to the width tier.
 */
#include "remote_connection/src/ui/components/connection_list_components.h"

#include "app/core/ui/widgets/kit_label.h"
#include "remote_connection/src/ui/widgets/connection_card_widget.h"

#include <QVBoxLayout>

EmptyConnectionList::EmptyConnectionList(QWidget *parent) : KitWidget(parent)
{
    setObjectName(QStringLiteral("EmptyConnectionList"));
    m_layout = new QVBoxLayout(this);
    m_layout->setSpacing(4);
    auto *none = new KitLabel(
        kNone, [](const AppDesign &d, WidthTier t) {
            return t == WidthTier::narrow ? d.p2(d.secondaryText, 700) : d.p1(d.secondaryText, 700);
        },
        true, this);
    none->setAlignment(Qt::AlignHCenter);
    auto *limit = new KitLabel(
        kLimit, [](const AppDesign &d, WidthTier t) {
            return t == WidthTier::narrow ? d.p2(d.secondaryText) : d.p1(d.secondaryText);
        },
        true, this);
    limit->setAlignment(Qt::AlignHCenter);
    m_layout->addWidget(none);
    m_layout->addWidget(limit);
    m_layout->addStretch(1);
    // The top margin is set nowhere else, so the constructor has to run this once the layout
    // exists.
    rebuild();
}

void EmptyConnectionList::rebuild()
{
    KitWidget::rebuild();
    if (m_layout)
        m_layout->setContentsMargins(0, byTier(tier(), 80, 100, 150), 0, 0);
}

AddedConnectionComponent::AddedConnectionComponent(QWidget *parent) : KitWidget(parent)
{
    setObjectName(QStringLiteral("AddedConnectionComponent"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    for (int i = 0; i < kCards; ++i) {
        auto *card = new ConnectionCardWidget(this);
        m_cards << card;
        m_layout->addWidget(card);
    }
    m_layout->addStretch(1);
    rebuild();
}

void AddedConnectionComponent::rebuild()
{
    KitWidget::rebuild();
    // Without a layout there is nothing to size yet; the constructor calls again once the cards
    // are in.
    if (!m_layout)
        return;
    m_layout->setSpacing(tier() == WidthTier::wide ? 32 : 16);
    // The width is fixed per tier, so the cards do not stretch with the window.
    setFixedWidth(listWidth(tier()));
}
