#pragma once

#include <QString>

#include <stdexcept>

// An action could not be carried out (the computer's shutdown command failed,
// or the computer did not go down when it should have). Shown to the user on
// the in-app error stream.
class EventExecutionException : public std::runtime_error
{
public:
    EventExecutionException(QString title, QString message)
        : std::runtime_error(message.toStdString()), m_title(std::move(title)), m_message(std::move(message))
    {
    }

    QString title() const { return m_title; }
    QString message() const { return m_message; }

private:
    QString m_title;
    QString m_message;
};
