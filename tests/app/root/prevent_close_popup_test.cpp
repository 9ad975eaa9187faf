/*
 * Opens the close dialog in a shell window, presses its buttons and counts which callbacks ran.
 * Quitting while an event runs takes two steps: the first press on the secondary button only swaps
 * the question for a warning, and the next press decides. Both buttons get new labels and actions
 * with the warning, so the tests fetch their props afresh for each press. The last test covers the
 * asynchronous way out, where the program may end only after the event's cancel command has
 * completed.
 */
#include "app/root/prevent_close_popup.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "shell_host.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include <qcoro/qcorotimer.h>

#include <stdexcept>

namespace {

// Counts how often the dialog's two callbacks and the event's cancel were called. The callbacks
// hold references to it, so it has to outlive them.
struct PopupOutcome
{
    int minimized = 0;
    int closed = 0;
    int cancels = 0;
};

// Makes a running event whose cancel takes about 10 ms and then succeeds or throws. It is a
// coroutine that reads its captures from the lambda object, so that object has to live until the
// wait is over.
RunningAction action(ApplicationClosingStatus warning, PopupOutcome &outcome, bool cancelFails = false)
{
    return {QStringLiteral("Teste rápido"), warning, [&outcome, cancelFails]() -> QCoro::Task<void> {
                // Counted before the first wait, so a test sees the call as soon as the button is
                // pressed.
                ++outcome.cancels;
                QTimer timer;
                timer.start(10);
                co_await timer; // the command goes out later, on the serial link
                if (cancelFails)
                    throw std::runtime_error("UPS is not connected");
            }};
}

QString subtitle(PreventClosePopup &popup)
{
    // Takes the first label that is not the title, has text and is not hidden inside the popup, or
    // gives an empty string when there is none. isVisibleTo looks only at the levels up to the
    // popup, so it works whether or not the window is on screen.
    for (QLabel *label : popup.popup()->findChildren<QLabel *>()) {
        if (label != popup.popup()->titleLabel() && !label->text().isEmpty() && label->isVisibleTo(popup.popup()))
            return label->text();
    }
    return {};
}

} // namespace

TEST(PreventClosePopup, OutcomesForEachRunningEvent)
{
    enum Press { primary, secondary };
    // "close" in the names means the first callback, counted in minimized, and "quit" the second,
    // counted in closed. finalStatus is the warning on show at the end, so it stays none when the
    // primary button is pressed first, even while a shutdown runs.
    struct Case
    {
        const char *name;
        std::optional<ApplicationClosingStatus> running;
        std::vector<Press> presses;
        ApplicationClosingStatus finalStatus;
        QString finalTitle;
        int minimized;
        int closed;
    };
    const QString plain = QStringLiteral("Deseja fechar ou encerrar a aplicação?");
    const QString testWarning = QStringLiteral("O evento pode não ser registrado!");
    const QString shutdownWarning = QStringLiteral("Um evento está em andamento!");
    const Case cases[] = {
        {"nothing runs, close", std::nullopt, {primary}, ApplicationClosingStatus::none, plain, 1, 0},
        {"nothing runs, quit", std::nullopt, {secondary}, ApplicationClosingStatus::none, plain, 0, 1},
        {"test, first quit warns", ApplicationClosingStatus::testInProgress, {secondary},
         ApplicationClosingStatus::testInProgress, testWarning, 0, 0},
        {"test, quit anyway", ApplicationClosingStatus::testInProgress, {secondary, secondary},
         ApplicationClosingStatus::testInProgress, testWarning, 0, 1},
        {"test, only close", ApplicationClosingStatus::testInProgress, {secondary, primary},
         ApplicationClosingStatus::testInProgress, testWarning, 1, 0},
        {"shutdown, close", ApplicationClosingStatus::shutdownInProgress, {primary}, ApplicationClosingStatus::none,
         plain, 1, 0},
        {"shutdown, quit anyway", ApplicationClosingStatus::shutdownInProgress, {secondary, secondary},
         ApplicationClosingStatus::shutdownInProgress, shutdownWarning, 0, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ShellHost host;
        PopupOutcome outcome;
        // Stays empty when nothing runs; then the first press on the secondary button quits with
        // no warning between.
        std::optional<RunningAction> running;
        if (c.running)
            running = action(*c.running, outcome);
        auto *popup = new PreventClosePopup([&] { ++outcome.minimized; }, [&] { ++outcome.closed; }, running);
        showDialog(&host.window, popup);
        for (Press press : c.presses) {
            // The handlers are called directly, with no mouse and no regard to layout. The props
            // are read again on each round because a press can replace them.
            if (press == primary)
                popup->popup()->primaryButton()->props().onPressed();
            else
                popup->popup()->secondaryButton()->props().onPressed();
            // Lets posted events run before the next press or the checks.
            QCoreApplication::processEvents();
        }
        EXPECT_EQ(popup->closingStatus(), c.finalStatus);
        EXPECT_EQ(popup->popup()->titleLabel()->text(), c.finalTitle);
        EXPECT_EQ(outcome.minimized, c.minimized);
        EXPECT_EQ(outcome.closed, c.closed);
        // No case presses the primary button on the shutdown warning, the one place where it
        // cancels the event.
        EXPECT_EQ(outcome.cancels, 0);
    }
}

TEST(PreventClosePopup, TheWarningNamesTheRunningEvent)
{
    ShellHost host;
    PopupOutcome outcome;
    // Both callbacks may be empty, since the single press below only brings up the warning.
    auto *popup = new PreventClosePopup({}, {}, action(ApplicationClosingStatus::testInProgress, outcome));
    showDialog(&host.window, popup);
    popup->popup()->secondaryButton()->props().onPressed();
    EXPECT_EQ(popup->popup()->primaryButton()->props().label, "Apenas fechar aplicação");
    EXPECT_EQ(popup->popup()->secondaryButton()->props().label, "Encerrar mesmo assim");
    // Only the start is compared: the part that must carry the event's name.
    EXPECT_TRUE(subtitle(*popup).startsWith("Encerrar o sistema não interromperá o evento Teste rápido em andamento"))
        << subtitle(*popup).toStdString();
}

TEST(PreventClosePopup, TheWarningIsShownWholeAtEveryWidth)
{
    // The warning replaces the first question in the open dialog: the dialog
    // grows with it, so no button is cut off or scrolled away.
    for (ApplicationClosingStatus warning :
         {ApplicationClosingStatus::testInProgress, ApplicationClosingStatus::shutdownInProgress}) {
        for (int width : {800, 1280, 1920}) {
            SCOPED_TRACE(width);
            ShellHost host(width);
            PopupOutcome outcome;
            auto *popup = new PreventClosePopup({}, {}, action(warning, outcome));
            showDialog(&host.window, popup);
            // Gives the dialog time to be laid out, because the click below goes to a real
            // position.
            QTest::qWait(50);
            QTest::mouseClick(popup->popup()->secondaryButton(), Qt::LeftButton, {},
                              popup->popup()->secondaryButton()->rect().center());
            // Without the warning on show, the checks below would measure the first question
            // instead.
            ASSERT_NE(popup->closingStatus(), ApplicationClosingStatus::none);
            QTest::qWait(400); // past the entrance
            for (QWidget *button : {static_cast<QWidget *>(popup->popup()->primaryButton()),
                                    static_cast<QWidget *>(popup->popup()->secondaryButton())}) {
                // In the coordinates of the popup's parent, so a button cut off by even one pixel
                // fails.
                const QRect shown = QRect(button->mapTo(popup->parentWidget(), QPoint()), button->size());
                EXPECT_TRUE(popup->parentWidget()->rect().contains(shown))
                    << "button at " << shown.y() << ".." << shown.bottom() << " in a dialog "
                    << popup->parentWidget()->height() << " high";
            }
        }
    }
}

TEST(PreventClosePopup, CancelAndQuitEndsOnlyOnceTheCancelHasGoneOut)
{
    for (bool cancelFails : {false, true}) {
        SCOPED_TRACE(cancelFails ? "cancel fails" : "cancel succeeds");
        ShellHost host;
        PopupOutcome outcome;
        auto *popup = new PreventClosePopup([&] { ++outcome.minimized; }, [&] { ++outcome.closed; },
                                            action(ApplicationClosingStatus::shutdownInProgress, outcome, cancelFails));
        showDialog(&host.window, popup);
        // Brings up the warning, after which the primary button means cancel and quit.
        popup->popup()->secondaryButton()->props().onPressed();
        ASSERT_EQ(popup->popup()->primaryButton()->props().label, "Cancelar evento e Encerrar");
        popup->popup()->primaryButton()->props().onPressed();
        EXPECT_EQ(outcome.cancels, 1);
        // The event loop has not run since the press, so the 10 ms timer can't have fired yet.
        EXPECT_EQ(outcome.closed, 0); // not before the cancel has completed
        if (cancelFails) {
            // A failed cancel is reported in a toast. The wait runs the event loop and returns as
            // soon as the toast is there; 10 seconds is only the limit.
            EXPECT_TRUE(QTest::qWaitFor([&] { return DialogHost::of(&host.window)->currentToast() != nullptr; }, 10000));
            EXPECT_EQ(outcome.closed, 0); // the program stays; the shutdown may still be on its way
        } else {
            EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.closed == 1; }, 10000));
        }
        EXPECT_EQ(outcome.minimized, 0);
    }
}
