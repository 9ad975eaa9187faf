#pragma once

#include <QString>

#include <stdexcept>

// Base of the UPS link's errors. The message is English and for developers
// only: the user sees the disconnected state instead.
class UPSException : public std::runtime_error
{
public:
    explicit UPSException(const QString &message) : std::runtime_error(message.toStdString()) {}
    QString message() const { return QString::fromStdString(what()); }
};
