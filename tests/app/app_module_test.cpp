#include "app/app_module.h"

#include "app/core/ui/placeholder_page.h"
#include "platform/modular/router.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <optional>

namespace {

class AppModuleTest : public ::testing::Test
{
protected:
    AppModuleTest() : router(std::make_unique<AppModule>()) {}

    PlaceholderPage *go(const QString &path, const QVariantMap &data = {})
    {
        EXPECT_TRUE(router.navigate(path, data)) << path.toStdString();
        QCoreApplication::processEvents();
        return qobject_cast<PlaceholderPage *>(router.currentPage());
    }

    Router router;
};

} // namespace

TEST_F(AppModuleTest, TheFirstPageIsHome)
{
    ASSERT_TRUE(router.start());
    EXPECT_EQ(router.currentPath(), "/");
    ASSERT_NE(qobject_cast<PlaceholderPage *>(router.currentPage()), nullptr);
}

TEST_F(AppModuleTest, EveryFeaturePageStandsAtItsPathAndBackHome)
{
    const QStringList pages{
        "/block_monitoring/",
        "/scheduled_task_list/",
        "/scheduled_task_list/schedule_tasks/",
        "/scheduled_task_list/edit_tasks/3",
        "/events_and_failures/",
        "/status_history/",
        "/autonomy_test/",
        "/ups_history_management/",
        "/server/",
        "/snmp/",
        "/remote_connection/",
        "/oberix/",
        "/email_server/",
        "/telegram/",
        "/shutdown/",
        "/proxy/",
    };
    router.start();
    for (const QString &path : pages) {
        PlaceholderPage *page = go(path);
        ASSERT_NE(page, nullptr) << path.toStdString();
        EXPECT_EQ(router.currentPath(), path);
        EXPECT_EQ(page->route().name, path);
        EXPECT_FALSE(page->hasError()) << path.toStdString();
        go("/");
        EXPECT_EQ(router.currentPath(), "/");
    }
    go("/no_such_page/");
    EXPECT_EQ(router.currentPath(), "/");
}

TEST_F(AppModuleTest, TheEditTaskPageTakesItsIdAsTextAndShowsAnErrorForABadOne)
{
    struct Case
    {
        QString path;
        std::optional<QString> id;
        bool error;
    };
    const std::vector<Case> cases{
        {"/scheduled_task_list/edit_tasks/12", QStringLiteral("12"), false},
        {"/scheduled_task_list/edit_tasks/doze", QStringLiteral("doze"), true},
        {"/scheduled_task_list/edit_tasks/", std::nullopt, true},
    };
    router.start();
    for (const auto &c : cases) {
        PlaceholderPage *page = go(c.path);
        ASSERT_NE(page, nullptr) << c.path.toStdString();
        EXPECT_EQ(page->route().param("id"), c.id) << c.path.toStdString();
        EXPECT_EQ(page->hasError(), c.error) << c.path.toStdString();
    }
}

TEST_F(AppModuleTest, TheOberixPageReceivesTheDataMap)
{
    router.start();
    const QVariantMap data{{"initialStep", 1}, {"field", "trigger"}};
    PlaceholderPage *page = go("/oberix/", data);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->route().data, data);
}
