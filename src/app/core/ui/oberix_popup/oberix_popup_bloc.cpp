/*
 * Turns the connection dialog's events into the states it draws or acts on. An opening event gives
 * a state to draw, with notify false. A button press gives a state with notify true, which tells
 * the dialog to act and leave its drawing alone. A retry is the one path that waits: it shows
 * loading, starts the link, and ends in success or in the failed reconnection's state.
 */
#include "app/core/ui/oberix_popup/oberix_popup_bloc.h"

#include "app/core/data/errors/oberix_exception.h"
#include "app/core/data/services/oberix/oberix_mediator.h"
#include "app/core/ui/oberix_popup/oberix_error_kind.h"

using namespace OberixPopup;

OberixPopupBloc::OberixPopupBloc(MediatorProvider mediator)
    : Bloc(std::make_shared<InitialPopupState>()), m_mediator(std::move(mediator))
{
    on<ShowPopupEvent>(&OberixPopupBloc::_handleShowPopupEvent);
    on<OnButtonPressedEvent>(&OberixPopupBloc::_handleButtonPressedEvent);
}

OberixPopupBloc::~OberixPopupBloc() = default;

std::shared_ptr<const ErrorPopupState> OberixPopupBloc::retryFailedState()
{
    const OberixRetryError error;
    // The exception pointer holds its own copy of the error, so the state does not depend on this
    // local.
    return std::make_shared<const ErrorPopupState>(std::make_exception_ptr(error), error.title(), error.message(),
                                                   QStringLiteral("Ok"), std::nullopt, false);
}

QCoro::Task<> OberixPopupBloc::_handleShowPopupEvent(const ShowPopupEvent &event)
{
    switch (event.status) {
    case OberixEventStatus::error:
        _handleErrorPopupEmitter(event.error, false);
        co_return;
    case OberixEventStatus::success:
        emitState<SuccessPopupState>(false);
        co_return;
    // Only the waiting picture is shown: no test is run from here, and this handler emits nothing
    // further for it.
    case OberixEventStatus::testing:
        emitState<LoadingPopupState>(LoadingPopupState::testingConnection());
        co_return;
    case OberixEventStatus::retry:
        break;
    }
    emitState<LoadingPopupState>(LoadingPopupState::retry());
    bool running = false;
    try {
        // The link is asked for anew on each retry. The local pointer keeps it alive across the
        // wait, and with no provider or no link, running stays false and the retry fails.
        std::shared_ptr<OberixMediator> mediator = m_mediator ? m_mediator() : nullptr;
        if (mediator) {
            QCoro::Task<bool> starting = mediator->start();
            running = co_await starting;
        }
    } catch (...) {
        // A start that throws ends like one that returns false, so the dialog does not stay on
        // loading.
        running = false;
    }
    // Dropped when the dialog went meanwhile (the holder is closed then).
    if (running)
        emitState<SuccessPopupState>(false);
    else
        emitState(retryFailedState());
}

void OberixPopupBloc::_handleButtonPressedEvent(const OnButtonPressedEvent &event)
{
    switch (event.status) {
    case OberixEventStatus::error:
        _handleErrorPopupEmitter(event.error, true);
        break;
    case OberixEventStatus::success:
        emitState<SuccessPopupState>(true);
        break;
    // Testing and retry have no button action here.
    default:
        break;
    }
}

void OberixPopupBloc::_handleErrorPopupEmitter(const std::exception_ptr &error, bool notify)
{
    // The exact text matters below: a label other than this one brings a second button. A lost
    // connection gets "Tentar Reconexão" with "Fechar", while an error of kind other keeps a lone
    // "OK".
    QString primary = QStringLiteral("OK");
    switch (oberixErrorKindOf(error)) {
    case OberixErrorKind::connectionTest:
        primary = QStringLiteral("Tentar novamente");
        break;
    case OberixErrorKind::source:
    case OberixErrorKind::trigger:
        primary = QStringLiteral("Verificar Problema");
        break;
    case OberixErrorKind::connectionLost:
        primary = QStringLiteral("Tentar Reconexão");
        break;
    case OberixErrorKind::retry:
        // The failed reconnection keeps its own single "Ok".
        emitState<ErrorPopupState>(error, oberixErrorTitleOf(error), oberixErrorMessageOf(error), QStringLiteral("Ok"),
                                   std::nullopt, notify);
        // Returning here keeps this state away from the test below, where its "Ok" would differ
        // from "OK" and gain a "Fechar".
        return;
    case OberixErrorKind::other:
        break;
    }
    std::optional<QString> secondary;
    if (primary != QLatin1String("OK"))
        secondary = QStringLiteral("Fechar");
    emitState<ErrorPopupState>(error, oberixErrorTitleOf(error), oberixErrorMessageOf(error), primary, secondary,
                               notify);
}
