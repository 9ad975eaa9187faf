/*
 * Checks the way alert choices travel between the stored string lists and the two aligned columns
 * shown for a channel. The loader is fed from memory storage, with good, missing and damaged
 * values, and the saving service is first checked through the lists it computes, without any
 * storage. The last test runs the full chain for both prefixes: save, preferences file, notifier
 * configuration and load. The flag texts have a fixed order, one per category, so a text's index
 * is also the row of its alert.
 */
#include "app/core/data/services/alerts/alert_columns_loader.h"

#include "app/core/data/services/alerts/implements/save_alerts_service_impl.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/notifiers/email_notifier_configuration.h"
#include "app/core/data/services/notifiers/telegram_notifier_configuration.h"
#include "app/utils/alerts/alert_decorators.h"
#include "support/memory_storage.h"
#include "support/wait_for_task.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// One text per category, with one flag per sub-alert: 6, 2, 3, 3, 3 and 3, which makes 20. The
// last three categories have no sub-alerts.
const QStringList kNineEmpty{"[false, false, false, false, false, false]", "[false, false]", "[false, false, false]",
                             "[false, false, false]", "[false, false, false]", "[false, false, false]", "[]", "[]",
                             "[]"};

// An absent value means that the key was not stored at all, unlike an empty list, which is stored
// and says that nothing is selected.
struct Stored {
    std::optional<QStringList> keys;
    std::optional<QStringList> flags;
};

// Each call starts with a fresh storage. An error in the loader comes out of waitForTask as an
// exception, which the test of damaged texts relies on.
AlertColumns load(const Stored &stored, const QString &prefix = QStringLiteral("email"))
{
    auto storage = std::make_shared<MemoryStorage>();
    const AlertStorageKeys keys = AlertStorageKeys::forPrefix(prefix);
    if (stored.keys)
        storage->put(keys.selectedAlerts, *stored.keys);
    if (stored.flags)
        storage->put(keys.selectedAlertMessages, *stored.flags);
    AlertColumnsLoader loader(storage, keys);
    return waitForTask(loader.call());
}

// Placeholders appear as dots, so a comparison checks the row of each alert as well as its key.
QStringList keysOf(const AlertColumn &column)
{
    QStringList keys;
    for (const AlertPtr &alert : column)
        keys.append(alert->isPlaceholder() ? QStringLiteral(".") : alert->key());
    return keys;
}

// Also returns an empty list when the channel has no entry, so an empty result alone does not show
// that the channel is configured.
QList<EventType> selectedOf(const NotificationConfiguration &configuration, NotificationType type)
{
    for (const auto &[channel, model] : configuration.configs()) {
        if (channel == type)
            return model->enabledEventAlerts;
    }
    return {};
}

} // namespace

TEST(AlertColumnsLoaderTest, BuildsAlignedColumnsFromTheStoredKeys)
{
    // Nothing stored, or keys without flags: all nine on the left, every sub-alert off.
    for (const Stored &stored : {Stored{}, Stored{QStringList{"powerGrid"}, std::nullopt}}) {
        const AlertColumns columns = load(stored);
        EXPECT_TRUE(columns.isAligned());
        EXPECT_FALSE(columns.hasSelection());
        for (const AlertPtr &alert : columns.nonSelectedAlerts)
            EXPECT_FALSE(alert->flags().contains(true));
    }

    // The power grid row has its second and last flags off; the shutdown row keeps its first. The
    // third key given to the loader belongs to no alert and must vanish without an error.
    QStringList flags = kNineEmpty;
    flags[0] = "[true, false, true, true, true, false]";
    flags[1] = "[true, false]";
    const AlertColumns columns = load({QStringList{"powerGrid", "temperature", "nosuchalert"}, flags});
    ASSERT_TRUE(columns.isAligned());
    // The column keeps all nine rows: the power grid stands in row 0, temperature in row 7, and
    // dots fill the rest.
    EXPECT_EQ(keysOf(columns.selectedAlerts), (QStringList{"powerGrid", ".", ".", ".", ".", ".", ".", "temperature", "."}));
    EXPECT_EQ(columns.selectedAlerts[0]->flags(), (QList<bool>{true, false, true, true, true, false}));
    // A category not selected keeps its stored flags on the left.
    EXPECT_EQ(columns.nonSelectedAlerts[1]->flags(), (QList<bool>{true, false}));
    // The loader must rebuild the concrete alert class, not just an alert with the right key.
    EXPECT_TRUE(dynamic_cast<TemperatureAlert *>(columns.selectedAlerts[7].get()));

    // Flags without keys (a save cut short between its writes): nothing selected, flags kept.
    const AlertColumns noKeys = load({std::nullopt, flags});
    ASSERT_TRUE(noKeys.isAligned());
    EXPECT_FALSE(noKeys.hasSelection());
    EXPECT_EQ(noKeys.nonSelectedAlerts[1]->flags(), (QList<bool>{true, false}));
}

TEST(AlertColumnsLoaderTest, DamagedFlagTextsFailTheLoad)
{
    // Replaces one slot in a copy of the valid list, so each case has a single defect.
    const auto damaged = [](int slot, const QString &text) {
        QStringList flags = kNineEmpty;
        flags[slot] = text;
        return flags;
    };
    const QList<QStringList> cases{
        kNineEmpty.mid(0, 8),                          // eight texts
        damaged(0, "[true, false]"),                   // shorter than its sub-alerts
        damaged(1, "true, false"),                     // no array
        damaged(2, "[1, 0, 1]"),                       // not booleans
        damaged(6, "{}"),                              // an object
    };
    for (const QStringList &flags : cases) {
        SCOPED_TRACE(flags.join(" ").toStdString());
        // The key list is present but empty, so the failure can come only from the flag texts.
        EXPECT_THROW(load({QStringList{}, flags}), std::runtime_error);
    }
}

TEST(SaveAlertsServiceImplTest, WritesTheThreeKeysAsTheNotifiersReadThem)
{
    // The documented example: power grid with two sub-alerts off, and temperature.
    AlertColumns columns = AlertColumns::defaults();
    // Moving an alert to the selected side turns its sub-alerts on. Switching off numbers 1 and 5
    // then gives the flags expected below.
    columns.toggleAlert(0, true);
    columns.toggleSubAlert(true, 0, 1);
    columns.toggleSubAlert(true, 0, 5);
    columns.toggleAlert(7, true);
    const auto lists = SaveAlertsServiceImpl::listsFor(AlertColumns::withoutPlaceholders(columns.nonSelectedAlerts),
                                                       AlertColumns::withoutPlaceholders(columns.selectedAlerts));
    EXPECT_EQ(lists.keys, (QStringList{"powerGrid", "temperature"}));
    // The four sub-alerts still on give a field each. Temperature has no sub-alerts, so its own
    // key serves as its field.
    EXPECT_EQ(lists.fields, (QStringList{"gridFailure", "inputVoltage", "frequency", "power", "temperature"}));
    ASSERT_EQ(lists.flagTexts.size(), 9);
    EXPECT_EQ(lists.flagTexts[0], "[true, false, true, true, true, false]");
    EXPECT_EQ(lists.flagTexts.mid(6), (QStringList{"[]", "[]", "[]"}));

    // Select all: nine keys, 23 fields, flags all on.
    columns.selectAll();
    const auto all = SaveAlertsServiceImpl::listsFor({}, AlertColumns::withoutPlaceholders(columns.selectedAlerts));
    EXPECT_EQ(all.keys.size(), 9);
    // The 20 sub-alerts plus the three categories without any, whose own keys stand last.
    EXPECT_EQ(all.fields.size(), 23);
    EXPECT_EQ(all.fields.mid(20), (QStringList{"changeBatteryWarning", "temperature", "blockedEvent"}));
    for (const QString &text : all.flagTexts.mid(0, 6))
        EXPECT_FALSE(text.contains("false"));

    // A selected alert with every sub-alert off: a key, no field.
    AlertColumns off = AlertColumns::defaults();
    // Switching off the last sub-alert does not move the alert back: it stays selected, but no
    // event would be notified.
    off.toggleAlert(1, true);
    off.toggleSubAlert(true, 1, 0);
    off.toggleSubAlert(true, 1, 1);
    const auto none = SaveAlertsServiceImpl::listsFor(AlertColumns::withoutPlaceholders(off.nonSelectedAlerts),
                                                      AlertColumns::withoutPlaceholders(off.selectedAlerts));
    EXPECT_EQ(none.keys, QStringList{"shutdown"});
    EXPECT_TRUE(none.fields.isEmpty());

    // A category missing from both lists fails the save.
    EXPECT_THROW(SaveAlertsServiceImpl::listsFor({}, {}), std::runtime_error);
}

TEST(SaveAlertsServiceImplTest, RoundTripThroughThePreferencesFileAndTheNotifierConfiguration)
{
    for (const QString prefix : {QStringLiteral("email"), QStringLiteral("telegram")}) {
        SCOPED_TRACE(prefix.toStdString());
        QTemporaryDir dir;
        const QString file = dir.filePath("preferences.json");
        AlertColumns columns = AlertColumns::defaults();
        columns.toggleAlert(8, true); // "Evento não executado" on its own
        columns.toggleAlert(2, true);
        // The flags turned on by selecting survive the way back, so switching off number 1 on the
        // left leaves true, false, true.
        columns.toggleAlert(2, false); // back, its flags all on now
        columns.toggleSubAlert(false, 2, 1);
        {
            auto storage = std::make_shared<SharedPreferencesStorage>(file);
            // Just one of the two is created. It shares the storage with the saving service, and
            // that is how it learns of the new selection.
            std::unique_ptr<EmailNotifierConfiguration> email;
            std::unique_ptr<TelegramNotifierConfiguration> telegram;
            if (prefix == "email")
                email = std::make_unique<EmailNotifierConfiguration>(*storage);
            else
                telegram = std::make_unique<TelegramNotifierConfiguration>(*storage);
            QTest::qWait(100); // the configuration's first read of its keys
            // The two prefixes use different write orders, and both must end in the same stored
            // values.
            SaveAlertsServiceImpl save(storage, AlertStorageKeys::forPrefix(prefix),
                                       prefix == "email" ? SaveAlertsServiceImpl::WriteOrder::together
                                                         : SaveAlertsServiceImpl::WriteOrder::oneAfterAnother);
            waitForTask(save.call(AlertColumns::withoutPlaceholders(columns.nonSelectedAlerts),
                                  AlertColumns::withoutPlaceholders(columns.selectedAlerts)));
            // The channel's configuration took the selected fields as event types.
            const QList<EventType> selected = email ? selectedOf(*email, NotificationType::email)
                                                    : selectedOf(*telegram, NotificationType::telegram);
            // The third category has flags on but is not selected, so none of its events may be
            // enabled.
            EXPECT_EQ(selected, QList<EventType>{EventType::blockedEvent});
            // Forces the values to disk, since the file is read directly below.
            storage->flush();
        }
        // Byte for byte in the file.
        QFile raw(file);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        const QJsonObject json = QJsonDocument::fromJson(raw.readAll()).object();
        EXPECT_EQ(json.value(prefix + "_selected_alerts").toVariant().toStringList(), QStringList{"blockedEvent"});
        EXPECT_EQ(json.value(prefix + "_selected_fields").toVariant().toStringList(), QStringList{"blockedEvent"});
        QStringList expectedFlags = kNineEmpty;
        // The flags of an alert left unselected are saved as well, in the slot of its category.
        expectedFlags[2] = "[true, false, true]";
        EXPECT_EQ(json.value(prefix + "_selected_alert_messages").toVariant().toStringList(), expectedFlags);

        // And back into the same columns.
        auto reopened = std::make_shared<SharedPreferencesStorage>(file);
        // A new storage object reads the file, so the values cannot come from the memory of the
        // first one.
        AlertColumnsLoader loader(reopened, AlertStorageKeys::forPrefix(prefix));
        const AlertColumns back = waitForTask(loader.call());
        EXPECT_EQ(keysOf(back.selectedAlerts), (QStringList{".", ".", ".", ".", ".", ".", ".", ".", "blockedEvent"}));
        EXPECT_EQ(back.nonSelectedAlerts[2]->flags(), (QList<bool>{true, false, true}));
    }
}
