/*
 * Feeds the card list and the severity legend the same states and checks what they put on screen:
 * eight placeholders while loading, eight cards when connected, no items when disconnected. A
 * KitHost carries both components, and apply() passes a state to each and then runs the pending
 * events before anything is read. The second test hides and shows the host's window to see the
 * loading animation stop and start with it.
 */
#include "ups_status_monitoring/src/ui/components/card_list_component.h"

#include "app/core/ui/widgets/loading_sweep.h"
#include "support/kit_host.h"
#include "support/status_readings.h"
#include "ups_status_monitoring/src/ui/components/severity_label_component.h"
#include "ups_status_monitoring/src/ui/widgets/label_widget.h"
#include "ups_status_monitoring/src/ui/widgets/loading_status_card.h"
#include "ups_status_monitoring/src/ui/widgets/status_card_widget.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

std::shared_ptr<const UpsStatusMonitoringState> connectedWith(int load)
{
    return std::make_shared<ConnectedState>(UpsStatusMonitoringModel::fromBlocCall(true, Reading::mains(load)));
}

bool tickerRunning(QWidget *widget)
{
    // A widget without a ticker counts as not running, so the false checks below hold whether the
    // ticker was stopped or removed.
    auto *ticker = widget->findChild<LoadingSweepTicker *>();
    return ticker && ticker->isRunning();
}

} // namespace

TEST(CardListComponent, ShowsPlaceholdersCardsOrNothingByState)
{
    KitHost host(1280, true);
    auto *list = host.add(new CardListComponent);
    auto *legend = host.add(new SeverityLabelComponent);
    auto apply = [&](const std::shared_ptr<const UpsStatusMonitoringState> &state) {
        list->setState(state);
        legend->setState(state);
        QCoreApplication::processEvents();
    };

    apply(std::make_shared<LoadingState>());
    ASSERT_EQ(list->items().size(), 8);
    for (QWidget *item : list->items())
        EXPECT_NE(qobject_cast<LoadingStatusCard *>(item), nullptr);
    for (LabelWidget *label : legend->labels())
        EXPECT_TRUE(label->isLoading());

    apply(connectedWith(30));
    ASSERT_EQ(list->items().size(), 8);
    // Kept as pointers, so comparing this list later proves that the same widgets are still there,
    // not just equal ones.
    const QList<QWidget *> first = list->items();
    for (LabelWidget *label : legend->labels())
        EXPECT_FALSE(label->isLoading());
    QStringList texts;
    for (LabelWidget *label : legend->labels())
        texts << label->text();
    EXPECT_EQ(texts, QStringList({"Normal", "Alerta", "Falha"}));

    // The next reading repaints the same cards: nothing is rebuilt.
    apply(connectedWith(95));
    EXPECT_EQ(list->items(), first);
    // The third card: its title is the load handed to connectedWith(), and 95 grades as danger.
    auto *power = qobject_cast<StatusCardWidget *>(list->items().at(2));
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->model()->title(), "95");
    EXPECT_EQ(power->model()->severity(), Severity::danger);

    // A reading that grades alike leaves the cards as they are.
    apply(connectedWith(95));
    EXPECT_EQ(list->items(), first);
    EXPECT_EQ(power->model()->title(), "95");

    apply(std::make_shared<DisconnectedState>());
    EXPECT_TRUE(list->items().isEmpty());

    // Back from no connection, the same reading as before brings the cards back.
    apply(connectedWith(95));
    ASSERT_EQ(list->items().size(), 8);
    // The earlier pointer is not reused, since the list was emptied in between and the card has to
    // be looked up again.
    power = qobject_cast<StatusCardWidget *>(list->items().at(2));
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->model()->title(), "95");

    // Loading swaps the cards for placeholders, so a reading equal to the last one must still
    // build cards again; a check against the last values alone would leave the placeholders up.
    apply(std::make_shared<LoadingState>());
    apply(connectedWith(95));
    ASSERT_EQ(list->items().size(), 8);
    EXPECT_NE(qobject_cast<StatusCardWidget *>(list->items().at(2)), nullptr);
}

TEST(CardListComponent, PlaceholdersSweepOnlyWhileTheWindowIsShown)
{
    KitHost host(1280, true);
    auto *list = host.add(new CardListComponent);
    auto *legend = host.add(new SeverityLabelComponent);
    list->setState(std::make_shared<LoadingState>());
    legend->setState(std::make_shared<LoadingState>());
    QCoreApplication::processEvents();
    EXPECT_TRUE(tickerRunning(list->items().first()));
    EXPECT_TRUE(tickerRunning(legend->labels().first()));

    host.window()->hide();
    QCoreApplication::processEvents();
    for (QWidget *item : list->items())
        EXPECT_FALSE(tickerRunning(item));
    for (LabelWidget *label : legend->labels())
        EXPECT_FALSE(tickerRunning(label));

    // Showing the window has to restart the sweep without a new setState().
    host.window()->show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(tickerRunning(list->items().first()));

    // Loaded values need no sweep at all.
    legend->setState(connectedWith(30));
    EXPECT_FALSE(tickerRunning(legend->labels().first()));
}
