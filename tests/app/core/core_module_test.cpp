#include "app/core/core_module.h"

#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "platform/cron/cron_scheduler.h"
#include "platform/di/module_container.h"
#include "support/wait_for_task.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

// The core with its application folder in a temporary directory.
class CoreModuleTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(home.isValid());
        saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("XDG_DATA_HOME", saved); }

    QString preferencesFile() const { return home.filePath(QStringLiteral("vantelo/preferences.json")); }

    QTemporaryDir home;
    QByteArray saved;
};

} // namespace

TEST_F(CoreModuleTest, CoreServicesExistOnceForEveryRequester)
{
    ModuleContainer container;
    auto core = container.buildAndCommit(CoreModule());
    EXPECT_EQ(core->get<LocalStorage>(), core->get<LocalStorage>());
    EXPECT_EQ(core->get<SecureStorage>(), core->get<SecureStorage>());
    EXPECT_EQ(core->get<CronScheduler>(), core->get<CronScheduler>());
    EXPECT_NE(dynamic_cast<SharedPreferencesStorage *>(core->get<LocalStorage>().get()), nullptr);
}

TEST_F(CoreModuleTest, ASettingWrittenJustBeforeQuitIsOnDisk)
{
    {
        ModuleContainer container;
        auto core = container.buildAndCommit(CoreModule());
        waitForTask(core->get<LocalStorage>()->set(QStringLiteral("awake_time_key"), 7));
        core->dispose();
    }
    QFile file(preferencesFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << preferencesFile().toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("awake_time_key")).toInt(), 7);
}
