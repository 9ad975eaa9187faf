#pragma once

#include <QString>

#include <stdexcept>

// An operation was asked of an object in a state that does not allow it
// (a closed port, a full queue).
class StateError : public std::runtime_error
{
public:
    explicit StateError(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
