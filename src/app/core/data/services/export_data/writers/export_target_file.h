#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The file an export writes: a temporary file next to the target that replaces
// the target only on commit, so a failed export never leaves a truncated file
// and never destroys the previous one. Destroyed uncommitted, it removes the
// temporary file. Failures throw ExportFileError with the errno.
class ExportTargetFile {
public:
    explicit ExportTargetFile(const QString &targetPath);
    ~ExportTargetFile();

    ExportTargetFile(const ExportTargetFile &) = delete;
    ExportTargetFile &operator=(const ExportTargetFile &) = delete;

    const QString &targetPath() const { return m_targetPath; }
    const QString &tempPath() const { return m_tempPath; }

    // Buffered append to the temporary file.
    void write(QByteArrayView data);

    // Flushes and closes the descriptor, for libraries that write the
    // temporary file by name themselves.
    void releaseDescriptor();

    // Makes the temporary file durable and renames it over the target.
    void commit();

private:
    void flush();
    void closeDescriptor();

    QString m_targetPath;
    QString m_tempPath;
    QByteArray m_buffer;
    int m_fd = -1;
    bool m_committed = false;
};
