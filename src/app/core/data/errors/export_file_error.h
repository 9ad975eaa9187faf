#pragma once

#include <QString>

#include <stdexcept>

// A file-system call of an export failed; `code` is the errno it left.
class ExportFileError : public std::runtime_error {
public:
    ExportFileError(const QString &operation, const QString &path, int code);

    int code() const { return m_code; }

private:
    int m_code;
};
