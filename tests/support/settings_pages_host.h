#pragma once

// The real program (root module, core, window and frame) against the UPS
// simulator, for widget tests of the settings pages through their routes.
// The engine's timers run on a hand-driven clock (the status poll keeps the
// real one), so a test lets minutes of automatic shutdown pass at once.
// Files live in a temporary folder and every page's tutorial counts as
// presented. Header-only; GUI test folders only.

#include "app/core/core_module.h"
#include "platform/di/binder.h"
#include "support/manual_timekeeper.h"
#include "support/task_pages_host.h"

#include <QLineEdit>
#include <QTest>

// Replaces a field's text as typing does (select all, then the keys).
inline void typeText(QLineEdit *editor, const QString &text)
{
    editor->setFocus();
    editor->selectAll();
    if (text.isEmpty())
        QTest::keyClick(editor, Qt::Key_Backspace);
    else
        QTest::keyClicks(editor, text);
}

class SettingsPagesHost : public UpsSimulatorFixture
{
protected:
    void SetUp() override
    {
        UpsSimulatorFixture::SetUp();
        saved = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", home.path().toLocal8Bit());
        clock = std::make_shared<ManualTimekeeper>(QDateTime::currentDateTime());
        std::shared_ptr<Timekeeper> engineClock = clock;
        router = std::make_unique<Router>(std::make_unique<AppModule>(), nullptr, [engineClock](Binder &host) {
            host.instance<Timekeeper>(engineClock).named(CoreModule::hostClockName);
        });
        window = std::make_unique<AppWindow>();
        widget = new AppWidget(*router, window.get());
        auto tutorials = router->rootInjector()->get<TutorialStatusService>();
        for (const char *path : {"/", "/shutdown/", "/snmp/", "/server/", "/proxy/", "/remote_connection/"})
            waitForTask(tutorials->markAsPresented(QString::fromLatin1(path)));
        router->start();
        window->resize(1280, 800);
        window->show();
        ASSERT_TRUE(waitUntil([&] { return widget->themeBloc()->stateIs<AppThemeLoadedState>(); }));
        toasts = std::make_unique<ToastRecorder>(window.get());
    }

    void TearDown() override
    {
        toasts.reset();
        if (window)
            window->setPreventClose(false);
        window.reset();
        router.reset();
        qputenv("XDG_DATA_HOME", saved);
        UpsSimulatorFixture::TearDown();
    }

    template <typename P>
    P *go(const QString &path)
    {
        EXPECT_TRUE(router->navigate(path)) << path.toStdString();
        P *page = nullptr;
        EXPECT_TRUE(waitUntil([&] {
            QWidget *current = router->currentPage();
            page = current ? current->findChild<P *>() : nullptr;
            return page && page->isVisible();
        })) << path.toStdString();
        return page;
    }

    bool toastSaid(const QString &message, int times = 1)
    {
        return waitUntil([&] { return toasts->messages.count(message) >= times; }, std::chrono::seconds(10));
    }

    static void type(QLineEdit *editor, const QString &text) { typeText(editor, text); }

    static void click(QWidget *widget)
    {
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(waitUntil([&] { return widget->isVisible() && !widget->rect().isEmpty(); }));
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        QCoreApplication::processEvents();
    }

    // Lets engine time pass (the automatic shutdown's timers).
    void pass(std::chrono::milliseconds time)
    {
        clock->advance(time);
        QCoreApplication::processEvents();
    }

    QTemporaryDir home;
    QByteArray saved;
    ShutdownLog shutdownLog;
    std::shared_ptr<ManualTimekeeper> clock;
    std::unique_ptr<Router> router;
    std::unique_ptr<AppWindow> window;
    AppWidget *widget = nullptr;
    std::unique_ptr<ToastRecorder> toasts;
};
