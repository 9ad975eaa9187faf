/*
 * Runs the theme service on a real preferences file, first directly and then through the bloc. The
 * tests create the storage on the fixture's path, after writing the file where its content
 * matters.
 */
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "app/utils/design_system/app_theme_service_impl.h"
#include "support/wait_for_task.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class AppThemeServiceImplTest : public ::testing::Test {
protected:
    // The fixture is made anew for each test, so every test starts with its own empty directory.
    QString path() const { return dir.filePath(QStringLiteral("preferences.json")); }
    void writeFile(const QByteArray &json)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(json);
    }
    QTemporaryDir dir;
};

TEST_F(AppThemeServiceImplTest, AbsentKeyIsWrittenDark)
{
    auto storage = std::make_shared<SharedPreferencesStorage>(path());
    AppThemeServiceImpl service(storage);
    EXPECT_EQ(waitForTask(service.load()), QStringLiteral("dark_theme"));
    // Reads the key from the storage itself, which shows that load wrote the default and did not
    // merely return it.
    EXPECT_EQ(waitForTask(storage->get<QString>(QStringLiteral("app_theme_key"))), QStringLiteral("dark_theme"));
    waitForTask(service.save(QStringLiteral("light_theme")));
    EXPECT_EQ(waitForTask(service.load()), QStringLiteral("light_theme"));
}

TEST_F(AppThemeServiceImplTest, UnreadableValueShowsDarkNotASpinner)
{
    // The number makes the stored value unusable as text, yet the bloc must still leave its
    // loading state.
    writeFile(R"({"app_theme_key": 7})"); // not a text
    auto storage = std::make_shared<SharedPreferencesStorage>(path());
    auto bloc = std::make_shared<AppThemeBloc>(std::make_shared<AppThemeServiceImpl>(storage));
    bloc->add<LoadAppThemeEvent>();
    QTRY_VERIFY(bloc->stateIs<AppThemeLoadedState>());
    EXPECT_TRUE(bloc->stateAs<AppThemeLoadedState>()->isDark);
}

} // namespace
