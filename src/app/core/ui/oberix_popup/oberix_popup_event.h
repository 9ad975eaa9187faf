#pragma once

#include "app/core/ui/oberix_popup/oberix_event_status.h"

#include <exception>

namespace OberixPopup {

class OberixPopupEvent
{
public:
    OberixPopupEvent(OberixEventStatus status, std::exception_ptr error) : status(status), error(std::move(error)) {}
    virtual ~OberixPopupEvent() = default;
    const OberixEventStatus status;
    const std::exception_ptr error;
};

// Shows the dialog for a status (and its error).
class ShowPopupEvent : public OberixPopupEvent
{
public:
    using OberixPopupEvent::OberixPopupEvent;
};

// The primary button of the state shown was pressed.
class OnButtonPressedEvent : public OberixPopupEvent
{
public:
    using OberixPopupEvent::OberixPopupEvent;
};

} // namespace OberixPopup
