// The Oberix settings: besides the route's plain picture, the first step
// switched on and filled, the second step, the switch-off question and the
// tutorial at every width, and each state of the connection popup at 1280.
// The keys go to the keyring, so run the tool with one (for example inside
// `dbus-run-session -- scripts/with-keyring.sh`).
#include "route_shots.h"
#include "shot_helpers.h"

#include "app/core/data/errors/oberix_exception.h"
#include "app/core/data/services/oberix/oberix_mediator.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/switch_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/oberix_popup/oberix_popup_core.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "oberix/src/interactor/oberix_bloc.h"
#include "oberix/src/ui/components/stepper_component.h"
#include "oberix/src/ui/pages/oberix_page.h"
#include "oberix/src/ui/widgets/tutorial_oberix_widget.h"

#include <QCoroSignal>
#include <QLineEdit>
#include <QTimer>

namespace {

// A link whose sign-in never ends: the reconnection's waiting state.
class WaitingMediator : public OberixMediator
{
public:
    // The timer is never started, so its timeout never comes and the coroutine stays suspended at
    // the await. The false after it is not reached; it is there because the task has to have a
    // bool result. A popup that awaits this start() therefore stays in its waiting look until it
    // is closed.
    QCoro::Task<bool> start() override
    {
        QTimer never;
        co_await qCoro(&never, &QTimer::timeout);
        co_return false;
    }
    QCoro::Task<void> stop(std::optional<int>) override { co_return; }
    void dispose() override {}
};

// Replaces what the field holds. The Backspace after selecting everything empties the field even
// when `text` is empty, where typing alone would send no key at all. A null field is skipped
// without a wait.
void type(TextFieldCore *field, const QString &text)
{
    if (!field)
        return;
    field->editor()->setFocus();
    field->editor()->selectAll();
    QTest::keyClick(field->editor(), Qt::Key_Backspace);
    QTest::keyClicks(field->editor(), text);
    shots::settle(60);
}

// The dialog now open over the page, or null. A route can still be on top of the host after it was
// closed, so a closed one counts as none; otherwise the waits in states() would end on a dialog
// that is already going away.
DialogRoute *topDialog(QWidget *page)
{
    DialogHost *host = DialogHost::of(page);
    DialogRoute *top = host ? host->top() : nullptr;
    return top && !top->isClosed() ? top : nullptr;
}

// Builds each popup directly from a status and an error instead of driving the bloc there, so no
// device has to answer and the stored settings play no part.
void popups(Router &router, OberixPage *page, const std::function<void(const QString &)> &save)
{
    // One mediator serves all the popups: the lambda below holds a copy of the shared pointer and
    // hands out the same object each time it is asked.
    auto waiting = std::make_shared<WaitingMediator>();
    // `name` ends up in the picture's file name, so "retry" is saved as the state popup_retry. The
    // error is set only in the rows whose status is error.
    const struct {
        const char *name;
        OberixEventStatus status;
        std::exception_ptr error;
    } cases[] = {
        {"testing", OberixEventStatus::testing, nullptr},
        {"retry", OberixEventStatus::retry, nullptr},
        {"success", OberixEventStatus::success, nullptr},
        {"error_test", OberixEventStatus::error, std::make_exception_ptr(OberixConnectionTestError())},
        {"error_trigger", OberixEventStatus::error, std::make_exception_ptr(TriggerError())},
        {"error_source", OberixEventStatus::error, std::make_exception_ptr(SourceError())},
        {"error_connection_lost", OberixEventStatus::error, std::make_exception_ptr(ConnectionLostError())},
        {"error_access_key", OberixEventStatus::error, std::make_exception_ptr(AccessKeyException())},
        {"error_timeout", OberixEventStatus::error, std::make_exception_ptr(OberixTimeoutError())},
        {"error_retry_failed", OberixEventStatus::error, std::make_exception_ptr(OberixRetryError())},
    };
    for (const auto &c : cases) {
        OberixPopupCore::Services services;
        services.navigator = &router;
        services.mediator = [waiting] { return waiting; };
        showDialog(page, new OberixPopupCore(c.status, c.error, services));
        shots::settle(500); // the entrance and a part of the sweep
        save(QStringLiteral("popup_") + QString::fromUtf8(c.name));
        // Closed before the next one opens, so that two popups never stand over each other in a
        // picture.
        shots::closeDialogs(page);
    }
}

void states(Router &router, const std::function<void(const QString &)> &save)
{
    auto *page = shots::pageOf<OberixPage>(router);
    if (!page)
        return;
    shots::closeDialogs(page);
    auto bloc = page->bloc();
    // The model is read only once the bloc has left its initial state: before that, isEnabled
    // could not tell whether the switch has to be pressed.
    shots::waitFor([&] { return !bloc->stateIs<Oberix::InitialOberixState>(); });
    // A press toggles the switch, so it is pressed only while off. On a later width or theme the
    // settings may already be on, and a blind press would ask to turn them off.
    if (!bloc->model().isEnabled) {
        shots::press(page->switchCore()->track());
        shots::waitFor([&] { return bloc->model().isEnabled; });
    }
    // The fields filled below belong to stepOne(), so the first step has to be on show before they
    // are reached.
    if (page->shownStep() != 0) {
        shots::press(page->stepper()->firstStep());
        shots::waitFor([&] { return page->stepOne() != nullptr; });
    }
    type(page->stepOne()->domainField(), QStringLiteral("192.168.0.10"));
    type(page->stepOne()->accessKeyField(), QStringLiteral("AK-3F9A2C71"));
    type(page->stepOne()->secretKeyField(), QStringLiteral("SK-88D1E4B0"));
    // Takes the focus away from the last field, so that the picture shows no field being edited.
    page->setFocus();
    shots::settle(200);
    save(QStringLiteral("step1"));

    // "Testar conexão" tests what is saved (the address and keys are empty
    // yet, so it fails at once): what was typed stays in the fields.
    shots::press(page->stepOne()->testButton());
    // Either outcome ends the wait. If neither comes within waitFor's ten seconds, this picture is
    // left out and the walk goes on.
    if (shots::waitFor([&] {
            return bloc->stateIs<Oberix::OberixConnectionError>() || bloc->stateIs<Oberix::OberixConnectionSuccess>();
        })) {
        shots::settle(300);
        // The test's popup is closed first: this picture is of the form behind it.
        shots::closeDialogs(page);
        page->setFocus();
        shots::settle(300);
        save(QStringLiteral("step1_after_test"));
    }

    shots::press(page->stepOne()->continueButton());
    if (shots::waitFor([&] { return page->stepTwo() != nullptr; })) {
        shots::settle(100);
        type(page->stepTwo()->triggerField(), QStringLiteral("1201"));
        type(page->stepTwo()->sourceField(), QStringLiteral("42"));
        page->setFocus();
        shots::settle(200);
        save(QStringLiteral("step2"));
        // Goes back to the first step, because the tutorial button used further down is reached
        // through stepOne().
        shots::press(page->stepper()->firstStep());
        shots::waitFor([&] { return page->stepOne() != nullptr; });
    }

    // The settings are on by now, so this press asks for the switch-off and brings up the question
    // instead of enabling anything.
    shots::press(page->switchCore()->track());
    if (shots::waitFor([&] { return topDialog(page) != nullptr; })) {
        shots::settle(300);
        save(QStringLiteral("disable_dialog"));
        // The question is answered with its secondary button. closeDialogs() then closes whatever
        // is still open, also when the content is not a PopupCore and no button was pressed.
        if (auto *question = qobject_cast<PopupCore *>(topDialog(page)->content()))
            shots::press(question->secondaryButton());
        shots::closeDialogs(page);
    }

    shots::waitFor([&] { return page->stepOne() != nullptr; });
    shots::settle(100);
    shots::press(page->stepOne()->tutorialButton());
    if (shots::waitFor([&] { return topDialog(page) != nullptr; })) {
        shots::settle(600);
        save(QStringLiteral("tutorial_dialog"));
        // The second tutorial picture needs the widget itself for its forward button. With other
        // content on top, only the first picture is saved.
        if (auto *tutorial = qobject_cast<TutorialOberixWidget *>(topDialog(page)->content())) {
            shots::press(tutorial->forwardButton());
            shots::settle(600);
            save(QStringLiteral("tutorial_dialog_2"));
        }
        shots::closeDialogs(page);
    }

    // The popups are taken at one width only, which keeps ten more pictures from being repeated at
    // every size.
    if (page->window()->width() == 1280)
        popups(router, page, save);
    shots::closeDialogs(page);
}

} // namespace

// `seed` stays empty: this route needs no stored rows before the walk.
RouteShots oberixShots()
{
    RouteShots shots;
    shots.path = QStringLiteral("/oberix/");
    shots.states = states;
    return shots;
}
