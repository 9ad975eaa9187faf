/*
 * Draws one card per bot in the bloc's state, or a two-line notice when there are none. Each state
 * goes through apply(), which compares the bots with those last drawn and remakes the cards only
 * when they differ, while rebuild() handles just the sizes that depend on the width tier. A press
 * on a card goes back to the bloc as an event carrying the bot's index.
 */
#include "telegram/src/ui/components/bot_list_component.h"

#include "app/core/ui/widgets/kit_label.h"
#include "platform/bloc/bloc_subscription.h"
#include "telegram/src/injector/blocs/telegram_bloc.h"
#include "telegram/src/ui/widgets/bot_card_widget.h"

#include <QVBoxLayout>

BotListComponent::BotListComponent(std::shared_ptr<TelegramBloc> bloc, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc))
{
    setObjectName(QStringLiteral("BotListComponent"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);

    // EmptyBotList: the two lines in the secondary colour.
    m_empty = new QWidget(this);
    m_empty->setObjectName(QStringLiteral("EmptyBotList"));
    auto *empty = new QVBoxLayout(m_empty);
    empty->setContentsMargins(0, 0, 0, 0);
    // The weight is captured by value because the returned style function outlives this call.
    const auto emptyStyle = [](int weight) {
        return [weight](const AppDesign &d, WidthTier t) {
            return t == WidthTier::wide ? d.h3(d.secondaryText, weight) : d.p1(d.secondaryText, weight);
        };
    };
    auto *first = new KitLabel(kEmpty, emptyStyle(900), true, m_empty);
    auto *second = new KitLabel(kLimit, emptyStyle(400), true, m_empty);
    first->setAlignment(Qt::AlignHCenter);
    second->setAlignment(Qt::AlignHCenter);
    empty->addWidget(first);
    empty->addWidget(second);
    m_layout->addWidget(m_empty);

    m_list = new QWidget(this);
    m_listLayout = new QVBoxLayout(m_list);
    m_listLayout->setContentsMargins(8, 8, 8, 8);
    m_layout->addWidget(m_list, 0, Qt::AlignHCenter);

    blocListen<TelegramBloc>(*m_bloc, this, [this](const auto &) { apply(); });
    apply();
    // A base constructor cannot reach this override, so the first sizing has to be asked for here.
    rebuild();
}

QList<BotCardWidget *> BotListComponent::cards() const
{
    // Cards on their way out are hidden until deleted.
    QList<BotCardWidget *> shown;
    for (BotCardWidget *card : m_list->findChildren<BotCardWidget *>(Qt::FindDirectChildrenOnly)) {
        // isHidden() rather than !isVisible(), so that cards still count while the page around
        // them is not on screen.
        if (!card->isHidden())
            shown.append(card);
    }
    return shown;
}

bool BotListComponent::showsEmpty() const { return !m_empty->isHidden(); }

void BotListComponent::apply()
{
    const auto &bots = m_bloc->state()->model.bots;
    QStringList names;
    // One key per bot from token and username, so a change in either redraws: token "1:a" with
    // username "x" gives "1:a", a line break, "x".
    for (const BotModel &bot : bots)
        names.append(bot.token + QLatin1Char('\n') + bot.chat.username);
    // Set before the early return: on a first call without bots, names equals the still empty
    // m_shown, and the notice would otherwise not be updated.
    m_empty->setVisible(bots.isEmpty());
    m_list->setVisible(!bots.isEmpty());
    if (names == m_shown)
        return;
    m_shown = names;
    for (BotCardWidget *card : cards()) {
        m_listLayout->removeWidget(card);
        card->hide();
        // Deletion waits for the event loop, since the call may come from a press inside this very
        // card.
        card->deleteLater();
    }
    std::weak_ptr<TelegramBloc> weak = m_bloc;
    for (int i = 0; i < bots.size(); ++i) {
        // The captured index stays right because any change of order changes the keys and remakes
        // all cards. With bots A and B, removing A gives B a new card with index 0.
        auto *card = new BotCardWidget(bots[i].chat.username,
                                       [weak, i] {
                                           if (auto bloc = weak.lock())
                                               bloc->add<Telegram::DeleteBotButtonPressedEvent>(i);
                                       },
                                       m_list);
        m_listLayout->addWidget(card, 0, Qt::AlignHCenter);
    }
}

void BotListComponent::rebuild()
{
    const WidthTier t = tier();
    // The layout's side margins of 8 come off this width, leaving 334 of 350 or 384 of 400 for the
    // cards.
    m_list->setFixedWidth(t == WidthTier::narrow ? 350 : 400);
    m_empty->setFixedWidth(t == WidthTier::narrow ? 350 : 400);
    m_listLayout->setSpacing(t == WidthTier::wide ? 32 : 16);
    KitWidget::rebuild();
}
