#pragma once

#include <QString>

#include <stdexcept>

// A failure of the operating system's file handling, with the path involved
// (empty when none applies).
class FileSystemError : public std::runtime_error
{
public:
    FileSystemError(const QString &message, const QString &path)
        : std::runtime_error(message.toStdString()), m_message(message), m_path(path)
    {
    }

    QString message() const { return m_message; }
    QString path() const { return m_path; }

private:
    QString m_message;
    QString m_path;
};
