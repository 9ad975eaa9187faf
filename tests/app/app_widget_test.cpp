#include "app/app_widget.h"

#include "app/app_bloc/app_bloc.h"
#include "app/app_module.h"
#include "app/core/data/services/tutorial/tutorial_status_service.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/root/app_window.h"
#include "app/root/battery_change_dialog_widget.h"
#include "platform/modular/router.h"

#include "support/wait_for_task.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct DataHome
{
    DataHome() : saved(qgetenv("XDG_DATA_HOME")) { qputenv("XDG_DATA_HOME", dir.path().toLocal8Bit()); }
    ~DataHome() { qputenv("XDG_DATA_HOME", saved); }
    QTemporaryDir dir;
    QByteArray saved;
};

} // namespace

TEST(AppWidget, AStateFromBeforeTheFirstPageIsShownOverItAndTheRouterPopsIt)
{
    DataHome home;
    std::shared_ptr<AppBloc> bloc;
    {
        Router router(std::make_unique<AppModule>());
        bloc = router.rootInjector()->get<AppBloc>();
        ASSERT_NE(bloc, nullptr);
        // The home page's first-start tutorial would open in the same layer and
        // could end above the reminder; this test is about the reminder alone.
        waitForTask(router.rootInjector()->get<TutorialStatusService>()->markAsPresented(QStringLiteral("/")));
        // As a reminder found due at start-up would: before any page stands.
        bloc->add<ShowBatteryChangeEvent>();
        {
            AppWindow window;
            new AppWidget(router, &window);
            router.start();
            window.show();
            auto dialog = [&]() -> DialogRoute * {
                QWidget *page = router.currentPage();
                DialogHost *host = page ? DialogHost::of(page) : nullptr;
                DialogRoute *top = host ? host->top() : nullptr;
                return top && qobject_cast<BatteryChangeDialogWidget *>(top->content()) ? top : nullptr;
            };
            ASSERT_TRUE(QTest::qWaitFor([&] { return dialog() != nullptr; }, 10000));
            QPointer<DialogRoute> route = dialog();
            EXPECT_FALSE(route->options().barrierDismissible);
            EXPECT_TRUE(router.canPop());
            router.pop();
            EXPECT_TRUE(QTest::qWaitFor([&] { return !route || route->isClosed(); }, 5000));
            EXPECT_EQ(router.currentPath(), "/"); // the pop closed the dialog, not the page
        }
        EXPECT_FALSE(bloc->isClosed());
    }
    EXPECT_TRUE(bloc->isClosed()); // the root module's dispose hook
}
