#pragma once

#include <QMetaType>
#include <QString>

#include <exception>
#include <memory>
#include <optional>

// The export failures the user is told about: a title (absent for a refused
// concurrent export) and a message, both in Portuguese.
class ExportingException : public std::exception {
public:
    ExportingException(std::optional<QString> title, QString message);

    const std::optional<QString> &title() const { return m_title; }
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    std::optional<QString> m_title;
    QString m_message;
    QByteArray m_what;
};

// Any failure not listed below.
class ExportingError : public ExportingException {
public:
    ExportingError();
};

// Another export is still running.
class ConcurrentExportError : public ExportingException {
public:
    ConcurrentExportError();
};

// The operating system refused to write the target because it is in use.
class FileInUseError : public ExportingException {
public:
    FileInUseError();
};

// The table selected for export holds no row.
class NoDataToExportError : public ExportingException {
public:
    NoDataToExportError();
};

// How errors travel on the export stream: shared, so a listener can tell the
// kind apart with dynamic_cast.
using ExportingExceptionPtr = std::shared_ptr<const ExportingException>;

Q_DECLARE_METATYPE(ExportingExceptionPtr)
