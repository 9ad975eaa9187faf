/*
 * Small immutable messages that the page's widgets add to EmailServerBloc, which has one handler
 * for each concrete type. The type alone says what is asked, and events that need input carry it
 * in const members set at construction. Three of them share a base that holds the typed SMTP
 * record.
 */
#pragma once

#include "app/core/models/email_server_model.h"

// What the e-mail settings page asks of its state holder.
class EmailServerEvent
{
public:
    // Makes the hierarchy polymorphic, so an event can be deleted through a base pointer.
    virtual ~EmailServerEvent() = default;
};

class LoadEmailServerSettingsEvent : public EmailServerEvent
{
};

class LoadEmailServerAlertsEvent : public EmailServerEvent
{
};

class EnableEvent : public EmailServerEvent
{
};

class DisableEvent : public EmailServerEvent
{
};

// Added when the switch is turned off. The switch's dialog adds DisableEvent only from its primary
// button, so cancelling leaves this event without a follow-up.
class PreventiveDisableEvent : public EmailServerEvent
{
public:
    explicit PreventiveDisableEvent(int step) : step(step) {}
    const int step;
};

// Carries the record typed in the form.
class EmailServerModelEvent : public EmailServerEvent
{
public:
    // Taken by value and moved in. The member is const, so copying or moving the event copies the
    // record.
    explicit EmailServerModelEvent(EmailServerModel model) : model(std::move(model)) {}
    const EmailServerModel model;
};

class OpenEmailServerPopupEvent : public EmailServerModelEvent
{
public:
    using EmailServerModelEvent::EmailServerModelEvent;
};

class SaveEmailServerSettingsEvent : public EmailServerModelEvent
{
public:
    using EmailServerModelEvent::EmailServerModelEvent;
};

class TestEmailServerConnectionEvent : public EmailServerModelEvent
{
public:
    using EmailServerModelEvent::EmailServerModelEvent;
};

// The stepper sends 0 for the SMTP settings and 1 for the alerts.
class ChangeStepEvent : public EmailServerEvent
{
public:
    explicit ChangeStepEvent(int step) : step(step) {}
    const int step;
};

class ToggleSubAlertEvent : public EmailServerEvent
{
public:
    ToggleSubAlertEvent(bool inSelected, int alertIndex, int subAlertIndex)
        : inSelected(inSelected), alertIndex(alertIndex), subAlertIndex(subAlertIndex)
    {
    }
    const bool inSelected;
    const int alertIndex;
    const int subAlertIndex;
};

class ToggleAlertEvent : public EmailServerEvent
{
public:
    ToggleAlertEvent(int index, bool select) : index(index), select(select) {}
    const int index;
    const bool select;
};

class SelectAllAlertsEvent : public EmailServerEvent
{
};

class ClearSelectedAlertsEvent : public EmailServerEvent
{
};

class SaveAlertsEvent : public EmailServerEvent
{
};

class ClearStepOneEvent : public EmailServerEvent
{
};
