/*
 * Carries actions on the Telegram settings to TelegramBloc, which registers one handler for each
 * concrete event type. The events only hold values, fixed at construction in const fields. Checks
 * such as index ranges are left to the handlers, which run them against the bloc's state at that
 * time.
 */
#pragma once

#include "app/core/models/bot_model.h"

#include <QString>

// Some of these share their names with the e-mail settings' events: they
// live in their own namespace.
namespace Telegram {

class TelegramEvent
{
public:
    virtual ~TelegramEvent() = default;
};

class LoadTelegramSettingsEvent : public TelegramEvent
{
};

class ToggleTelegramEnabledEvent : public TelegramEvent
{
public:
    explicit ToggleTelegramEnabledEvent(bool isEnabled) : isEnabled(isEnabled) {}
    const bool isEnabled;
};

// The handler takes 0 as the alerts step and any other number as step 1, and stores the alert
// choice before moving if it was loaded.
class ChangeStepEvent : public TelegramEvent
{
public:
    explicit ChangeStepEvent(int step) : step(step) {}
    const int step;
};

class ClearStepOneEvent : public TelegramEvent
{
};

// Reloads the stored settings and stays on step 1, whereas ClearStepOneEvent only clears the
// selection held in memory.
class ClearStepTwoEvent : public TelegramEvent
{
};

class CreateBotEvent : public TelegramEvent
{
public:
    CreateBotEvent(QString username, QString token) : username(std::move(username)), token(std::move(token)) {}
    const QString username;
    const QString token;
};

class DeleteBotButtonPressedEvent : public TelegramEvent
{
public:
    explicit DeleteBotButtonPressedEvent(int index) : index(index) {}
    const int index;
};

// The index is a place in the bloc's bot list when the event is handled; one out of range is
// ignored.
class DeleteBotEvent : public TelegramEvent
{
public:
    explicit DeleteBotEvent(int index) : index(index) {}
    const int index;
};

// Puts a deleted bot back at its old place in the list as it is now.
class UndoBotDeleteEvent : public TelegramEvent
{
public:
    UndoBotDeleteEvent(BotModel bot, int index) : bot(std::move(bot)), index(index) {}
    const BotModel bot;
    const int index;
};

class ToggleSubAlertEvent : public TelegramEvent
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

// No state is emitted when the columns answer the toggle with false.
class ToggleAlertEvent : public TelegramEvent
{
public:
    ToggleAlertEvent(int index, bool select) : index(index), select(select) {}
    const int index;
    const bool select;
};

class SelectAllAlertsEvent : public TelegramEvent
{
};

} // namespace Telegram
