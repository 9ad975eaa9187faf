/*
 * Checks the alert columns AlertsBuilder can produce: a skeleton in which the sub-alerts share one
 * value, a column of placeholders, and a build from chosen categories with a list of flags for
 * each. Position matters throughout, since keys, titles, event names and flags are matched by
 * index. A built alert is then copied and switched on, to show which parts follow the copy.
 */
#include "app/utils/alerts/alerts_builder.h"

#include "app/utils/alerts/alert_decorators.h"

#include <gtest/gtest.h>

#include <stdexcept>

TEST(AlertsBuilderTest, TheCatalogueInSlotOrder)
{
    const AlertColumn skeleton = AlertsBuilder().skeleton(true);
    // Stops the test on a wrong size, so that the loop below cannot index past the end.
    ASSERT_EQ(skeleton.size(), 9);
    const QStringList keys{"powerGrid", "shutdown", "battery", "quickTest", "test", "lowBatteryTest",
                           "changeBatteryWarning", "temperature", "blockedEvent"};
    const QStringList titles{"Rede elétrica", "Shutdown", "Carga da bateria", "Teste de bateria de 10 segundos",
                             "Teste de bateria em minutos", "Teste de bateria até autonomia baixa",
                             "Aviso de troca de bateria", "Temperatura elevada", "Evento não executado"};
    QStringList eventNames;
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(skeleton[i]->key(), keys[i]);
        EXPECT_EQ(skeleton[i]->title(), titles[i]);
        for (const SubAlertModel &subAlert : skeleton[i]->subAlerts()) {
            EXPECT_TRUE(subAlert.enabled);
            // Names from the nine alerts run into one list, so an alert without sub-alerts simply
            // adds nothing to it.
            eventNames.append(subAlert.eventType.name());
        }
    }
    EXPECT_EQ(eventNames, (QStringList{"gridFailure", "gridReestablished", "inputVoltage", "frequency", "power",
                                       "overload", "shutdownInitiated", "shutdownSuspended", "batteryRecovered",
                                       "lowBattery", "outOfBattery", "quickTestSuccess", "quickTestCanceled",
                                       "quickTestFailed", "testSuccess", "testCanceled", "testFailed",
                                       "lowBatteryTestSuccess", "lowBatteryTestCanceled", "lowBatteryTestFailed"}));
    EXPECT_EQ(skeleton[1]->subAlerts()[1].title, "Shutdown interrompido");
    EXPECT_TRUE(dynamic_cast<PowerGridAlerts *>(skeleton[0].get()));
    EXPECT_TRUE(dynamic_cast<BlockedEventAlert *>(skeleton[8].get()));
    for (const AlertPtr &alert : AlertsBuilder().placeholder()) {
        EXPECT_TRUE(dynamic_cast<PlaceholderAlert *>(alert.get()));
        EXPECT_TRUE(alert->key().isEmpty() && alert->title().isEmpty() && alert->subAlerts().isEmpty());
    }
}

TEST(AlertsBuilderTest, BuildsWithTheGivenFlags)
{
    const AlertColumn built = AlertsBuilder().build({AlertCategory::shutdown, AlertCategory::temperature},
                                                    {{true, false, true}, {}});
    ASSERT_EQ(built.size(), 2);
    EXPECT_EQ(built[0]->flags(), (QList<bool>{true, false})); // extra flags are ignored
    EXPECT_TRUE(dynamic_cast<TemperatureAlert *>(built[1].get()));
    // Too few flags are refused, unlike too many: build throws instead of filling in a default.
    EXPECT_THROW(AlertsBuilder().build({AlertCategory::battery}, {{true, true}}), std::out_of_range);

    // The empty list replaces the sub-alerts of the copy, while its concrete type and key stay.
    // The source keeps its own, which the calls below rely on.
    const AlertPtr copy = built[0]->copyWith({});
    EXPECT_TRUE(dynamic_cast<ShutdownAlerts *>(copy.get()));
    EXPECT_EQ(copy->key(), "shutdown");
    EXPECT_TRUE(copy->subAlerts().isEmpty());
    EXPECT_TRUE(built[0]->enable(1));
    EXPECT_EQ(built[0]->flags(), (QList<bool>{true, true}));
    // Index 2 is past the two sub-alerts, and the answer is false, not an exception.
    EXPECT_FALSE(built[0]->enable(2));
}
