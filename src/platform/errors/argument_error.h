#pragma once

#include <QString>

#include <stdexcept>

// A value passed to an operation is outside what it accepts. `name` names the
// argument; `message` says what was expected.
class ArgumentError : public std::invalid_argument
{
public:
    ArgumentError(const QString &name, const QString &message)
        : std::invalid_argument(
              (QStringLiteral("Invalid argument (%1): %2").arg(name, message)).toStdString()),
          m_name(name), m_message(message)
    {
    }

    QString name() const { return m_name; }
    QString message() const { return m_message; }

private:
    QString m_name;
    QString m_message;
};
