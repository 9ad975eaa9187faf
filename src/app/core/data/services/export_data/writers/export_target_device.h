#pragma once

#include "app/core/data/services/export_data/writers/export_target_file.h"

#include <QIODevice>

#include <exception>

// Lets a Qt writer stream into an ExportTargetFile. Qt does not propagate
// device errors, so the first one is kept and rethrown by rethrowIfFailed().
class ExportTargetDevice : public QIODevice {
public:
    explicit ExportTargetDevice(ExportTargetFile &file);

    void rethrowIfFailed() const;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    qint64 writeData(const char *data, qint64 size) override;

private:
    ExportTargetFile &m_file;
    std::exception_ptr m_failure;
};
