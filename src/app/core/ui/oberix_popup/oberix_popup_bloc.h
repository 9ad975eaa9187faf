#pragma once

#include "app/core/ui/oberix_popup/oberix_popup_event.h"
#include "app/core/ui/oberix_popup/oberix_popup_state.h"
#include "platform/bloc/bloc.h"

#include <functional>
#include <memory>

class OberixMediator;

// The connection dialog's own state holder: the state of each opening
// status, the buttons of each error, and the reconnection (which starts the
// core's link again). Once closed, a reconnection that ends emits nothing.
class OberixPopupBloc : public Bloc<OberixPopup::OberixPopupEvent, OberixPopup::OberixPopupState>
{
    Q_OBJECT

public:
    // The link, taken when a reconnection is asked for (none: it fails).
    using MediatorProvider = std::function<std::shared_ptr<OberixMediator>()>;

    explicit OberixPopupBloc(MediatorProvider mediator);
    ~OberixPopupBloc() override;

    // The failed reconnection's state.
    static std::shared_ptr<const OberixPopup::ErrorPopupState> retryFailedState();

private:
    QCoro::Task<> _handleShowPopupEvent(const OberixPopup::ShowPopupEvent &event);
    void _handleButtonPressedEvent(const OberixPopup::OnButtonPressedEvent &event);
    void _handleErrorPopupEmitter(const std::exception_ptr &error, bool notify);

    MediatorProvider m_mediator;
};
