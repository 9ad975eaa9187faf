#pragma once

#include <QString>

#include <stdexcept>

// Something did not arrive in the time allowed for it.
class TimeoutError : public std::runtime_error
{
public:
    explicit TimeoutError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
