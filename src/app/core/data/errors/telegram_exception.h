#pragma once

#include <stdexcept>

// Failures of the Telegram bot checks. The message is English and never
// shown to the user; it never carries the token.
class TelegramException : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
    const char *message() const { return what(); }
};

class InvalidBotUsernameError : public TelegramException
{
public:
    InvalidBotUsernameError() : TelegramException("Invalid bot username.") {}
};

class InvalidTokenError : public TelegramException
{
public:
    InvalidTokenError() : TelegramException("Invalid token.") {}
};

class ChatNotStartedError : public TelegramException
{
public:
    ChatNotStartedError() : TelegramException("Chat not started yet.") {}
};
