#include "telegram/src/data/services/load_telegram_service_impl.h"

#include "app/core/data/services/local_storage/implements/secure_storage.h"
#include "support/memory_storage.h"
#include "support/wait_for_task.h"

#include <QCoreApplication>
#include <QProcess>
#include <QRandomGenerator>
#include <gtest/gtest.h>

namespace {

TelegramSettingsLoad loadWith(std::shared_ptr<LocalStorage> secure)
{
    LoadTelegramServiceImpl load(std::make_shared<MemoryStorage>(), AlertsBuilder(), std::move(secure));
    return waitForTask(load.call());
}

} // namespace

// With a keyring, a list never stored is no bots, not an error.
TEST(LoadTelegramServiceTest, AnAbsentListIsNoBots)
{
    const TelegramSettingsLoad load = loadWith(std::make_shared<SecureStorage>(
        QStringLiteral("vantelo-test-%1").arg(QRandomGenerator::system()->generate())));
    EXPECT_FALSE(load.error.has_value());
    EXPECT_TRUE(load.model.bots.isEmpty());
}

// Without a keyring (no session bus to reach it), the load fails: this
// test runs its disabled twin in a process of its own without the bus.
TEST(LoadTelegramServiceTest, NoKeyringIsALoadError)
{
    QProcess self;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("unix:path=/nonexistent/bus"));
    self.setProcessEnvironment(environment);
    self.setProcessChannelMode(QProcess::MergedChannels);
    self.start(QCoreApplication::applicationFilePath(),
               {QStringLiteral("--gtest_filter=LoadTelegramServiceTest.DISABLED_WithoutAKeyring"),
                QStringLiteral("--gtest_also_run_disabled_tests")});
    ASSERT_TRUE(self.waitForFinished(120000));
    const QByteArray output = self.readAll();
    EXPECT_EQ(self.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(LoadTelegramServiceTest, DISABLED_WithoutAKeyring)
{
    const TelegramSettingsLoad load = loadWith(std::make_shared<SecureStorage>(QStringLiteral("vantelo-test-none")));
    ASSERT_TRUE(load.error.has_value());
    EXPECT_EQ(*load.error, LoadTelegramServiceImpl::kLoadError);
    EXPECT_TRUE(load.model.bots.isEmpty());
    EXPECT_FALSE(load.model.isEnabled);
}
