#pragma once

#include <QString>

#include <exception>

// A failure the user is shown in a dialog: a Portuguese title and message.
class TitledException : public std::exception
{
public:
    TitledException(QString title, QString message)
        : m_title(std::move(title))
        , m_message(std::move(message))
        , m_what(m_message.toStdString())
    {
    }

    const QString &title() const { return m_title; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_title;
    QString m_message;
    std::string m_what;
};
