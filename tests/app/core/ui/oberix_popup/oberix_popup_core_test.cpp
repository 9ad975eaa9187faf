/*
 * Exercises the connection popup from the outside: its texts, picture and buttons for each kind of
 * event, where the buttons lead, and the reconnection it runs in place. The fixture opens it as a
 * dialog with a scripted mediator and a recording navigator behind it, and the tests press buttons
 * and read back what is shown. Holding the mediator's start() keeps the waiting state on screen
 * until release(). State changes and navigation arrive through the event loop, so checks follow a
 * pump or a poll.
 */
#include "app/core/ui/oberix_popup/oberix_popup_core.h"

#include "app/core/data/errors/oberix_exception.h"
#include "app/core/data/services/oberix/oberix_mediator.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/core/ui/widgets/svg_animation_widget.h"
#include "app/core/ui/widgets/svg_image.h"
#include "support/kit_host.h"
#include "support/recording_navigator.h"
#include "support/wait_until.h"
#include "support/wait_until_still.h"

#include <QCoroSignal>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

// The link's start, answered when released: running, off, or a failure.
class ScriptedMediator : public OberixMediator
{
public:
    enum class Outcome { running, off, fails };
    // Read after the hold ends, so it decides how the attempt turns out and not whether it waits.
    Outcome outcome = Outcome::running;
    // While true, start() suspends on the gate; while false it finishes without waiting.
    bool hold = false;
    // Raised before any suspension, so an attempt still on hold is counted too.
    int starts = 0;
    QTimer gate;

    ScriptedMediator() { gate.setSingleShot(true); }
    // A zero timeout fires on a later turn of the event loop, not inside this call. The coroutine
    // must already be waiting on the gate, because a timeout that comes earlier is not remembered.
    void release() { gate.start(0); }

    QCoro::Task<bool> start() override
    {
        ++starts;
        if (hold)
            co_await qCoro(&gate, &QTimer::timeout);
        // Thrown inside a coroutine, so it surfaces where the task is awaited and not where
        // start() is called.
        if (outcome == Outcome::fails)
            throw ConnectionError();
        // Switched off is an ordinary answer, false, and is kept apart from a failure, which
        // throws.
        co_return outcome == Outcome::running;
    }
    QCoro::Task<void> stop(std::optional<int>) override { co_return; }
    void dispose() override {}
};

// Records each navigation and whether the dialog was still open then.
struct PopupTest : ::testing::Test
{
    KitHost host{1280, true, 900};
    // The fixture holds the owning pointer and gives the popup's services only a weak one, so
    // resetting this member makes the link disappear.
    std::shared_ptr<ScriptedMediator> mediator = std::make_shared<ScriptedMediator>();
    RecordingNavigator navigator;
    // Whether the popup stood open at each move.
    QList<bool> dialogOpenAtMove;
    // Both are QPointers because a closed dialog is deleted together with its content. They then
    // turn null, which the readers below take as closed or empty.
    QPointer<DialogRoute> route;
    QPointer<OberixPopupCore> popup;

    PopupTest()
    {
        // Runs at the moment of the move, so the tests can tell afterwards whether the dialog had
        // closed before it. A route already deleted counts as not open.
        navigator.onMove = [this](const QString &, const QVariantMap &) {
            dialogOpenAtMove << (route && !route->isClosed());
        };
    }

    void open(OberixEventStatus status, std::exception_ptr error = nullptr)
    {
        OberixPopupCore::Services services;
        services.navigator = &navigator;
        std::weak_ptr<ScriptedMediator> weak = mediator;
        // Resolved at each call, giving null once the mediator is reset. Capturing the shared
        // pointer would keep the link alive and hide that case.
        services.mediator = [weak]() -> std::shared_ptr<OberixMediator> { return weak.lock(); };
        popup = new OberixPopupCore(status, std::move(error), services);
        // Both pointers are overwritten by each open(), so a test closes the current popup before
        // it opens another.
        route = showDialog(host.page(), popup);
        // Gives the event loop time to build and place the popup before the test reads it.
        pumpEvents(30ms);
    }
    // Builds the error with its default constructor; errors made in another way go through open()
    // directly.
    template <typename E>
    void openError()
    {
        open(OberixEventStatus::error, std::make_exception_ptr(E()));
    }
    // Asked for afresh each time, because the inner popup can be rebuilt when the state changes
    // and a stored pointer could go stale. The readers below depend on this and give empty results
    // when there is no popup.
    PopupCore *shown() const { return popup ? popup->popup() : nullptr; }
    QString title() const { return shown() ? shown()->titleLabel()->text() : QString(); }
    QString message() const
    {
        auto *label = shown() ? shown()->findChild<QLabel *>(QStringLiteral("oberixPopupMessage")) : nullptr;
        return label ? label->text() : QString();
    }
    QString primary() const { return shown() ? shown()->primaryButton()->props().label : QString(); }
    // An empty optional means that there is no second button, which differs from a button with an
    // empty label.
    std::optional<QString> secondary() const
    {
        if (!shown() || !shown()->secondaryButton())
            return std::nullopt;
        return shown()->secondaryButton()->props().label;
    }
    // A click once the button stands drawn: a popup built for a new state
    // shows its widgets on the next turn of the event loop, and the dialog
    // then takes the new size.
    void press(ButtonCore *button)
    {
        // A failed ASSERT leaves this helper only, not the calling test, so a missing button also
        // shows up in the checks that follow the press.
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(waitUntilStill(button));
        click(button);
        pumpEvents(30ms);
    }
    bool closed() const { return !route || route->isClosed(); }
};

} // namespace

TEST_F(PopupTest, EachErrorShowsItsTextsAndButtons)
{
    const struct {
        // A function per case, so the differing error types fit one table and each exception is
        // made when its case runs.
        std::function<std::exception_ptr()> error;
        const char *title;
        const char *primary;
        const char *secondary; // none: nullptr
    } cases[] = {
        {[] { return std::make_exception_ptr(OberixConnectionTestError()); }, "Falha no teste de conexão",
         "Tentar novamente", "Fechar"},
        {[] { return std::make_exception_ptr(SourceError()); }, "Nº da Origem do Evento inválido", "Verificar Problema",
         "Fechar"},
        {[] { return std::make_exception_ptr(TriggerError()); }, "Cód do Evento Acionador inválido",
         "Verificar Problema", "Fechar"},
        {[] { return std::make_exception_ptr(ConnectionLostError()); }, "Perda de conexão com o Oberix",
         "Tentar Reconexão", "Fechar"},
        {[] { return std::make_exception_ptr(AccessKeyException()); }, "Chave de Acesso inválida", "OK", nullptr},
        {[] { return std::make_exception_ptr(SecretKeyException()); }, "Chave Secreta inválida", "OK", nullptr},
        {[] { return std::make_exception_ptr(OberixTimeoutError()); }, "Tempo de conexão esgotado!", "OK", nullptr},
        {[] { return std::make_exception_ptr(ConnectionError()); }, "Erro de conexão", "OK", nullptr},
        {[] { return std::make_exception_ptr(UnexpectedError()); }, "Erro!", "OK", nullptr},
        {[] { return std::make_exception_ptr(OberixRetryError()); }, "Falha na reconexão com o Oberix", "Ok", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const std::exception_ptr error = c.error();
        open(OberixEventStatus::error, error);
        ASSERT_NE(shown(), nullptr);
        EXPECT_EQ(title(), QString::fromUtf8(c.title));
        // The object inside an exception_ptr can be reached only by rethrowing it. Catching the
        // common base gives message() for each type in the table, so the expected text comes from
        // the error itself and is not repeated here.
        try {
            std::rethrow_exception(error);
        } catch (const OberixException &e) {
            EXPECT_EQ(message(), e.message());
        }
        EXPECT_EQ(primary(), QString::fromUtf8(c.primary));
        // A null entry must match a missing button; turned into a string it would be compared as
        // an empty label.
        EXPECT_EQ(secondary(), c.secondary ? std::optional<QString>(QString::fromUtf8(c.secondary)) : std::nullopt);
        auto *picture = shown()->findChild<SvgImage *>(QStringLiteral("oberixPopupPicture"));
        ASSERT_NE(picture, nullptr);
        EXPECT_EQ(picture->asset(), "assets/icons/Oberix_error.svg");
        EXPECT_TRUE(shown()->closeButton()->isVisible());
        // The fixture is shared by all cases, so this dialog has to go before the next one opens.
        route->close();
        pumpEvents(30ms);
    }
}

TEST_F(PopupTest, WaitingCannotBeConfirmedButCanBeClosed)
{
    open(OberixEventStatus::testing);
    EXPECT_EQ(title(), "Teste de conexão com Oberix carregando...");
    EXPECT_EQ(message(), "Aguarde o resultado do teste de conexão...");
    EXPECT_EQ(primary(), "Ok");
    EXPECT_FALSE(shown()->primaryButton()->props().enabled);
    EXPECT_EQ(secondary(), std::nullopt);
    auto *animation = shown()->findChild<SvgAnimationWidget *>(QStringLiteral("oberixPopupPicture"));
    ASSERT_NE(animation, nullptr);
    EXPECT_TRUE(animation->isAnimating());
    // Pressed although it is disabled, to show that the click has no effect. The close button
    // below still works during the wait.
    press(shown()->primaryButton());
    EXPECT_FALSE(closed());
    click(shown()->closeButton());
    pumpEvents(30ms);
    EXPECT_TRUE(closed());
}

TEST_F(PopupTest, SuccessShowsItsPictureAndOkCloses)
{
    open(OberixEventStatus::success);
    EXPECT_EQ(title(), "Conexão com Oberix estabelecida!");
    EXPECT_EQ(message(), "Conexão estável e verificada com sucesso.");
    auto *picture = shown()->findChild<SvgImage *>(QStringLiteral("oberixPopupPicture"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->asset(), "assets/icons/Oberix_ok.svg");
    EXPECT_EQ(primary(), "Ok");
    press(shown()->primaryButton());
    EXPECT_TRUE(closed());
}

TEST_F(PopupTest, TheCheckButtonLeadsToTheSettingsUnlessTheyAreShown)
{
    const struct {
        const char *name;
        std::function<std::exception_ptr()> error;
        // Where the navigator says the user is when the button is pressed. The trigger and source
        // errors lead to "/oberix/" from elsewhere and only close the popup when the user is
        // already there.
        const char *at;
        const char *field; // none: no navigation
    } cases[] = {
        {"trigger elsewhere", [] { return std::make_exception_ptr(TriggerError()); }, "/status_history/", "trigger"},
        {"source elsewhere", [] { return std::make_exception_ptr(SourceError()); }, "/", "source"},
        {"trigger on the page", [] { return std::make_exception_ptr(TriggerError()); }, "/oberix/", nullptr},
        {"source on the page", [] { return std::make_exception_ptr(SourceError()); }, "/oberix/", nullptr},
        {"access key", [] { return std::make_exception_ptr(AccessKeyException()); }, "/", nullptr},
        {"test failed", [] { return std::make_exception_ptr(OberixConnectionTestError()); }, "/", nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one navigator, so moves left from the previous case would break the
        // count of exactly one below.
        navigator.moves.clear();
        dialogOpenAtMove.clear();
        navigator.current = QString::fromUtf8(c.at);
        open(OberixEventStatus::error, c.error());
        press(shown()->primaryButton());
        EXPECT_TRUE(closed());
        // With no move expected there is nothing to wait for, so events are pumped a little longer
        // to let a stray queued move show itself.
        if (!c.field) {
            pumpEvents(30ms);
            EXPECT_TRUE(navigator.moves.isEmpty());
            continue;
        }
        // The move comes from a queued call.
        ASSERT_TRUE(waitUntil([&] { return !navigator.moves.isEmpty(); }, 5s));
        ASSERT_EQ(navigator.moves.size(), 1);
        EXPECT_EQ(navigator.moves[0].path, "/oberix/");
        EXPECT_EQ(navigator.moves[0].data,
                  (QVariantMap{{"initialStep", 1}, {"field", QString::fromUtf8(c.field)}}));
        // The dialog went first.
        EXPECT_FALSE(dialogOpenAtMove.value(0));
    }
}

TEST_F(PopupTest, CloseAndFechaDoNothingElse)
{
    openError<TriggerError>();
    press(shown()->secondaryButton());
    EXPECT_TRUE(closed());
    openError<ConnectionLostError>();
    click(shown()->closeButton());
    pumpEvents(30ms);
    EXPECT_TRUE(closed());
    // One popup was left by its second button and the other by its close button; neither way may
    // navigate or start the mediator.
    EXPECT_TRUE(navigator.moves.isEmpty());
    EXPECT_EQ(mediator->starts, 0);
}

TEST_F(PopupTest, ALostConnectionReconnectsInPlace)
{
    const struct {
        const char *name;
        ScriptedMediator::Outcome outcome;
        // Only running counts as linked. Off returns false and fails throws, yet both must end in
        // the same failure popup.
        bool linked;
    } cases[] = {
        {"signed in again", ScriptedMediator::Outcome::running, true},
        {"switched off", ScriptedMediator::Outcome::off, false},
        {"refused", ScriptedMediator::Outcome::fails, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        mediator->starts = 0;
        mediator->outcome = c.outcome;
        // Held so the waiting texts can be read; otherwise the popup might pass through that state
        // during the press itself.
        mediator->hold = true;
        openError<ConnectionLostError>();
        press(shown()->primaryButton());
        EXPECT_FALSE(closed());
        EXPECT_EQ(title(), "Aguarde a reconexão com o Oberix");
        EXPECT_EQ(message(), "A conexão foi perdida, aguarde a reconexão com o Oberix.");
        EXPECT_FALSE(shown()->primaryButton()->props().enabled);
        EXPECT_EQ(mediator->starts, 1);
        mediator->release();
        // A changed title is the sign that the answer has arrived. It is polled because release()
        // only starts a timer.
        ASSERT_TRUE(waitUntil([&] { return title() != "Aguarde a reconexão com o Oberix"; }, 5s));
        if (c.linked) {
            EXPECT_EQ(title(), "Conexão com Oberix estabelecida!");
            press(shown()->primaryButton());
            EXPECT_TRUE(closed());
            continue;
        }
        EXPECT_EQ(title(), "Falha na reconexão com o Oberix");
        EXPECT_EQ(message(),
                  "A tentativa de  reconexão falhou, verifique as configurações de conexão em ambos softwares.");
        EXPECT_EQ(primary(), "Ok");
        EXPECT_EQ(secondary(), std::nullopt);
        // "Ok" closes: no endless reconnection.
        mediator->hold = false;
        press(shown()->primaryButton());
        EXPECT_TRUE(closed());
        // With the hold off, another attempt would run straight through and raise the count to 2,
        // so 1 proves that "Ok" did not retry.
        EXPECT_EQ(mediator->starts, 1);
    }
}

TEST_F(PopupTest, ClosingDuringTheReconnectionLeavesNothingBehind)
{
    // The attempt must still be pending when the popup is closed, which is the case under test.
    mediator->hold = true;
    openError<ConnectionLostError>();
    press(shown()->primaryButton());
    // A shared copy keeps the bloc alive after the popup is deleted, so its state can still be
    // read at the end.
    std::shared_ptr<OberixPopupBloc> bloc = popup->bloc();
    click(shown()->closeButton());
    // The dialog and its content go.
    ASSERT_TRUE(waitUntil([&] {
        // Processing events can leave deferred deletions waiting, so they are delivered explicitly
        // until the popup is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return popup.isNull();
    }, 5s));
    EXPECT_TRUE(bloc->isClosed());
    // Lets the held attempt finish after its popup is gone. The late answer must be dropped, so
    // the closed bloc still shows the loading state.
    mediator->release();
    pumpEvents(50ms);
    EXPECT_NE(dynamic_cast<const OberixPopup::LoadingPopupState *>(bloc->state().get()), nullptr);
    // Nor may a link that is gone be asked for: the reconnection fails quietly.
    mediator.reset();
    // The services now hand out a null mediator, and the press must end in the failure popup
    // instead of using it.
    openError<ConnectionLostError>();
    press(shown()->primaryButton());
    ASSERT_TRUE(waitUntil([&] { return title() == "Falha na reconexão com o Oberix"; }, 5s));
}
