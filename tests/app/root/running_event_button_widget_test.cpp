#include "app/root/running_event_button_widget.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/root/ongoing_run_watcher.h"
#include "shell_host.h"
#include "support/event_engine_fixture.h"
#include "support/fake_export_data_service.h"

#include <gtest/gtest.h>

#include <QLabel>

namespace {

struct RunningEventsTest : ::testing::Test, EventEngine
{
    ShellHost host;
    std::shared_ptr<OngoingRunWatcher> runs;
    std::shared_ptr<FakeExportDataService> exports = std::make_shared<FakeExportDataService>();

    void SetUp() override
    {
        start();
        runs = std::make_shared<OngoingRunWatcher>(mediator.get());
    }
    RunningEventButtonWidget *button()
    {
        // On a page, as the frame places it: it shows itself only while
        // something runs.
        QWidget *page = host.put(new QWidget);
        return new RunningEventButtonWidget(runs, exports, page);
    }
    static QStringList listed(RunningEventButtonWidget *widget)
    {
        QStringList out;
        for (const OnGoingEvent &e : widget->ongoingEvents())
            out << e.description + (e.isEvent ? "|stop" : "");
        return out;
    }
    static QStringList cardRows(RunningEventButtonWidget *widget)
    {
        QStringList out;
        if (!widget->card())
            return out;
        for (QWidget *row : widget->card()->findChildren<QWidget *>()) {
            if (row->objectName().startsWith("runningEntry:"))
                out << row->objectName().mid(13) +
                           (row->findChild<IconButton *>("runningEntryStop") ? "|stop" : "");
        }
        return out;
    }
};

} // namespace

TEST_F(RunningEventsTest, FollowsTheMediatorAndTheExport)
{
    auto *widget = button();
    EXPECT_FALSE(widget->isVisible());

    execute(quick);
    EXPECT_TRUE(widget->isVisible());
    exports->exporting(ExportingTable::statusHistory);
    const QStringList both{quick.description() + "|stop", "Exportando Histórico do UPS"};
    EXPECT_EQ(listed(widget), both);
    widget->toggle();
    EXPECT_EQ(cardRows(widget), both);

    // A refused second export leaves the running one listed.
    exports->fail(std::make_shared<ConcurrentExportError>());
    EXPECT_EQ(listed(widget), both);

    exports->succeed("/tmp/x.csv");
    EXPECT_EQ(listed(widget), QStringList{quick.description() + "|stop"});

    mediator->cancelLastEvent();
    EXPECT_TRUE(listed(widget).isEmpty());
    EXPECT_FALSE(widget->isVisible());
    EXPECT_FALSE(widget->isOpen());
}

TEST_F(RunningEventsTest, ANewPageListsTheActionFirstWithTheCardClosed)
{
    exports->exporting(ExportingTable::autonomyTests);
    execute(quick);
    auto *widget = button();
    EXPECT_EQ(listed(widget), (QStringList{quick.description() + "|stop", "Exportando Testes de Autonomia"}));
    EXPECT_FALSE(widget->isOpen());
    EXPECT_TRUE(widget->isVisible());
}

TEST_F(RunningEventsTest, TheStopIconAsksBeforeInterrupting)
{
    auto *widget = button();
    execute(quick);
    struct Case
    {
        const char *button;
        bool stillRunning;
    };
    for (const Case &c : {Case{"Cancelar", true}, Case{"Interromper Evento", false}}) {
        SCOPED_TRACE(c.button);
        widget->onCancel();
        QCoreApplication::processEvents();
        DialogRoute *route = DialogHost::of(widget)->top();
        ASSERT_NE(route, nullptr);
        EXPECT_FALSE(route->options().barrierDismissible);
        auto *popup = qobject_cast<PopupCore *>(route->content());
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->titleLabel()->text(), "Deseja interromper o evento em andamento?");
        ButtonCore *pressed = QString(c.button) == "Cancelar" ? popup->secondaryButton() : popup->primaryButton();
        EXPECT_EQ(pressed->props().label, c.button);
        pressed->props().onPressed();
        QCoreApplication::processEvents();
        EXPECT_TRUE(route->isClosed());
        EXPECT_EQ(mediator->ongoingEvent() != nullptr, c.stillRunning);
    }
    EXPECT_FALSE(widget->isVisible());
}

TEST_F(RunningEventsTest, AConfirmationForAnEndedRunStopsNothingLater)
{
    auto *widget = button();
    execute(quick);
    widget->onCancel();
    QCoreApplication::processEvents();
    DialogRoute *route = DialogHost::of(widget)->top();
    ASSERT_NE(route, nullptr);
    // The test ends and a new one starts before the user answers.
    mediator->cancelLastEvent();
    execute(quick);
    qobject_cast<PopupCore *>(route->content())->primaryButton()->props().onPressed();
    QCoreApplication::processEvents();
    EXPECT_EQ(mediator->ongoingEvent(), &quick);
}

TEST_F(RunningEventsTest, TheCloseDialogLearnsTheRunningActionsFamily)
{
    EXPECT_FALSE(runs->ongoingAction().has_value());
    execute(quick);
    std::optional<RunningAction> test = runs->ongoingAction();
    ASSERT_TRUE(test.has_value());
    EXPECT_EQ(test->description, quick.description());
    EXPECT_EQ(test->warning, ApplicationClosingStatus::testInProgress);
    mediator->cancelLastEvent();

    execute(shutdownPC);
    ASSERT_TRUE(settle([this] { return shutdownLog.calls() == QStringList{"+1"}; }));
    std::optional<RunningAction> shutdown = runs->ongoingAction();
    ASSERT_TRUE(shutdown.has_value());
    EXPECT_EQ(shutdown->warning, ApplicationClosingStatus::shutdownInProgress);
    waitForTask(shutdown->cancel());
    EXPECT_TRUE(settle([this] { return shutdownLog.calls() == QStringList({"+1", "-c"}); }));
}

TEST_F(RunningEventsTest, TheCloseDialogsCancelLeavesALaterRunAlone)
{
    execute(shutdownPC);
    std::optional<RunningAction> first = runs->ongoingAction();
    ASSERT_TRUE(first.has_value());
    ASSERT_TRUE(settle([this] { return shutdownLog.calls() == QStringList{"+1"}; }));
    mediator->cancelLastEvent();
    ASSERT_TRUE(settle([this] { return shutdownLog.calls() == QStringList({"+1", "-c"}); }));
    execute(shutdownPC);
    ASSERT_TRUE(settle([this] { return shutdownLog.calls() == QStringList({"+1", "-c", "+1"}); }));
    waitForTask(first->cancel());
    QCoreApplication::processEvents();
    EXPECT_EQ(shutdownLog.calls(), QStringList({"+1", "-c", "+1"}));
    EXPECT_EQ(mediator->ongoingEvent(), &shutdownPC);
    mediator->cancelLastEvent();
    EXPECT_TRUE(settle([this] { return shutdownLog.calls().size() == 4; }));
}
