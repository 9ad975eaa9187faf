/*
 * Drives the theme bloc against a store held in memory and then a root widget that follows the
 * bloc. Events are handled asynchronously, so the tests add one and wait for the state before
 * going on. The bloc begins in the loading state, and a load event leads to a loaded state even
 * when the store cannot be read. A toggle is saved before it is shown, so a failed save leaves the
 * theme as it was.
 */
#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "app/utils/design_system/app_theme_mode.h"
#include "app/utils/design_system/design_system.h"
#include "app/utils/design_system/themed_app_root.h"

#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

namespace {

// A theme store in memory; can be made to fail.
class FakeThemeService : public AppThemeService {
public:
    std::optional<QString> stored;
    QStringList writes;
    bool failReads = false;
    bool failWrites = false;

    QCoro::Task<QString> load() override
    {
        if (failReads)
            throw std::runtime_error("store unreadable");
        // The first load writes the default through save, so it is recorded in writes and also
        // throws when failWrites is set.
        if (!stored)
            co_await save(AppThemeMode::kDark);
        co_return *stored;
    }
    QCoro::Task<void> save(QString value) override
    {
        // Throws before anything is recorded, so a failed write leaves both writes and stored
        // unchanged.
        if (failWrites)
            throw std::runtime_error("store unwritable");
        writes << value;
        stored = value;
        co_return;
    }
};

struct Fixture {
    // Test and bloc share this object, so a test can change the stored value or switch on failures
    // while the bloc is in use.
    std::shared_ptr<FakeThemeService> service = std::make_shared<FakeThemeService>();
    std::shared_ptr<AppThemeBloc> bloc = std::make_shared<AppThemeBloc>(service);

    // Empty until a theme is loaded, which keeps "not loaded yet" apart from "light". The tests
    // wait on this.
    std::optional<bool> isDark() const
    {
        const auto *loaded = bloc->stateAs<AppThemeLoadedState>();
        return loaded ? std::optional<bool>(loaded->isDark) : std::nullopt;
    }
};

TEST(AppThemeBloc, LoadReadsStoredChoice)
{
    // A stored text other than dark_theme counts as light, as "blue" shows, while an absent value
    // becomes dark.
    const struct {
        std::optional<QString> stored;
        bool dark;
    } cases[] = {{std::nullopt, true}, {QStringLiteral("dark_theme"), true}, {QStringLiteral("light_theme"), false},
        {QStringLiteral("blue"), false}};
    for (const auto &c : cases) {
        Fixture f;
        f.service->stored = c.stored;
        EXPECT_TRUE(f.bloc->stateIs<AppThemeLoadingState>());
        f.bloc->add<LoadAppThemeEvent>();
        QTRY_VERIFY(f.isDark().has_value());
        EXPECT_EQ(*f.isDark(), c.dark) << c.stored.value_or(QStringLiteral("<absent>")).toStdString();
    }
}

TEST(AppThemeBloc, FirstStartWritesDark)
{
    Fixture f;
    f.bloc->add<LoadAppThemeEvent>();
    QTRY_VERIFY(f.isDark().has_value());
    EXPECT_EQ(f.service->writes, QStringList{QStringLiteral("dark_theme")});
}

TEST(AppThemeBloc, ToggleStoresThenShows)
{
    Fixture f;
    f.service->stored = QStringLiteral("dark_theme");
    f.bloc->add<ToggleAppThemeEvent>(); // still loading: nothing
    EXPECT_TRUE(f.service->writes.isEmpty());
    EXPECT_TRUE(f.bloc->stateIs<AppThemeLoadingState>());

    f.bloc->add<LoadAppThemeEvent>();
    QTRY_VERIFY(f.isDark().has_value());
    f.bloc->add<ToggleAppThemeEvent>();
    // Waits for the first toggle to show before adding the second, which has to start from the
    // light theme.
    QTRY_COMPARE(f.isDark(), std::optional<bool>(false));
    f.bloc->add<ToggleAppThemeEvent>();
    QTRY_COMPARE(f.isDark(), std::optional<bool>(true));
    // The two writes come from the toggles; the load added none because a value was already
    // stored.
    EXPECT_EQ(f.service->writes, (QStringList{QStringLiteral("light_theme"), QStringLiteral("dark_theme")}));
}

TEST(AppThemeBloc, UnreadableStoreFallsBackToDark)
{
    Fixture f;
    f.service->failReads = true;
    f.bloc->add<LoadAppThemeEvent>();
    QTRY_COMPARE(f.isDark(), std::optional<bool>(true));

    // Once a theme is shown, a later failed load keeps it.
    f.service->failReads = false;
    f.service->stored = QStringLiteral("light_theme");
    f.bloc->add<LoadAppThemeEvent>();
    QTRY_COMPARE(f.isDark(), std::optional<bool>(false));
    f.service->failReads = true;
    f.bloc->add<LoadAppThemeEvent>();
    // No change of state is expected, so there is nothing to wait for; this gives the failing load
    // its turn.
    QCoreApplication::processEvents();
    EXPECT_EQ(f.isDark(), std::optional<bool>(false));
}

TEST(AppThemeBloc, FailedSaveKeepsTheme)
{
    Fixture f;
    f.bloc->add<LoadAppThemeEvent>();
    QTRY_VERIFY(f.isDark().has_value());
    // Set only after the load, because the store is empty and the first load has to write its
    // default.
    f.service->failWrites = true;
    f.bloc->add<ToggleAppThemeEvent>();
    QCoreApplication::processEvents();
    EXPECT_EQ(f.isDark(), std::optional<bool>(true));
}

TEST(ThemedAppRoot, LoadingThenDesignOfTheChoice)
{
    Fixture f;
    f.service->stored = QStringLiteral("light_theme");
    // Filled in by the factory below, which captures it by reference, so it is declared before the
    // root.
    QLabel *content = nullptr;
    ThemedAppRoot root(f.bloc, [&content] { return content = new QLabel(QStringLiteral("app")); });
    root.resize(800, 600);
    root.show();
    EXPECT_TRUE(root.isLoading());
    f.bloc->add<LoadAppThemeEvent>();
    QTRY_VERIFY(!root.isLoading());
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(&DesignSystem::of(content), &AppDesign::light());
    f.bloc->add<ToggleAppThemeEvent>();
    QTRY_COMPARE(&DesignSystem::of(content), &AppDesign::dark());
}

} // namespace
