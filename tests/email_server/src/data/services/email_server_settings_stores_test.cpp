// The SMTP record and the enabled flag through the real stores: the desktop
// keyring and the preferences file.
#include "email_server/src/data/services/load_email_server_settings_service_impl.h"
#include "email_server/src/data/services/save_email_server_settings_service_impl.h"

#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/local_storage/storage_keys.h"
#include "email_server/src/interactor/services/email_alerts_enabled_state_service.h"
#include "support/wait_for_task.h"
#include "support/wait_until.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUuid>
#include <gtest/gtest.h>

// Saves through one service, inspects the raw stored text, then loads through the other. Looking
// at the text in between matters, because a round trip alone would still pass if both services
// changed the format in the same way.
TEST(EmailServerSettingsStoresTest, TheRecordReadsBackFromTheKeyringByteForByte)
{
    // A random suffix gives each run its own keyring service name, so it neither meets nor
    // overwrites entries stored by another run or by the application.
    auto keyring = std::make_shared<SecureStorage>(QStringLiteral("vantelo-test-") +
                                                   QUuid::createUuid().toString(QUuid::WithoutBraces));
    // The password mixes a non-ASCII letter, dollar signs, a space and double quotes, the
    // characters most likely to be damaged by encoding or escaping.
    const EmailServerModel model{"smtp.my-company.com", 465, "ana@my-company.com", "pä$$ \"w\"", true,
                                 {"bia@my-company.com", "caio@my-company.com"}};
    SaveEmailServerSettingsServiceImpl save(keyring);
    EXPECT_EQ(waitForTask(save.call(model)).server, model.server);

    const std::optional<QString> text = waitForTask(keyring->get<QString>(QString(StorageKeys::emailServer)));
    ASSERT_TRUE(text);
    // Compact JSON with its keys in alphabetical order, as QJsonObject keeps them. The quotes
    // inside the password are escaped, while the non-ASCII letter is stored as itself.
    EXPECT_EQ(*text, QStringLiteral("{\"password\":\"pä$$ \\\"w\\\"\",\"port\":465,\"recipients\":[\"bia@my-company."
                                    "com\",\"caio@my-company.com\"],\"server\":\"smtp.my-company.com\",\"ssl\":true,"
                                    "\"username\":\"ana@my-company.com\"}"));
    LoadEmailServerSettingsServiceImpl load(keyring);
    const std::optional<EmailServerModel> back = waitForTask(load.call());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->password, model.password);
    EXPECT_EQ(back->recipients, model.recipients);
    EXPECT_TRUE(back->ssl);
    // Takes the entry out of the real keyring again and also sets up the last check: a missing
    // record loads as an empty optional, not as a model with default values.
    waitForTask(keyring->remove(QString(StorageKeys::emailServer)));
    EXPECT_FALSE(waitForTask(load.call()));
}

TEST(EmailServerSettingsStoresTest, TheEnabledFlagIsWrittenToThePreferencesFile)
{
    QTemporaryDir dir;
    const QString file = dir.filePath("preferences.json");
    {
        auto prefs = std::make_shared<SharedPreferencesStorage>(file);
        auto service = std::make_shared<EmailAlertsEnabledStateService>(prefs);
        // The flag is an optional that stays empty until the stored value has been read, so the
        // test waits for a value before comparing it. An empty optional would not equal false.
        ASSERT_TRUE(waitUntil([&] { return service->isEnabled().has_value(); }));
        EXPECT_EQ(service->isEnabled(), false); // absent reads as off
        waitForTask(service->update(true));
        EXPECT_EQ(service->isEnabled(), true);
        prefs->flush();
    }
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    // The key is spelled out here so that the name on disk is pinned too. A missing key or the
    // string "true" would not equal the JSON boolean.
    EXPECT_EQ(QJsonDocument::fromJson(raw.readAll()).object().value("email_alerts_enabled_key"), QJsonValue(true));
    // A new storage object on the same path, made after the first pair has left scope, so the
    // value has to come from the file.
    auto reopened = std::make_shared<SharedPreferencesStorage>(file);
    auto service = std::make_shared<EmailAlertsEnabledStateService>(reopened);
    ASSERT_TRUE(waitUntil([&] { return service->isEnabled().has_value(); }));
    EXPECT_EQ(service->isEnabled(), true);
}
