#pragma once

#include "app/core/data/services/export_data/writers/export_target_device.h"
#include "app/core/data/services/export_data/writers/export_target_file.h"
#include "app/core/data/services/export_data/writers/export_writer.h"
#include "app/core/models/export_column.h"

#include <QFont>
#include <QPainter>
#include <QStringList>

#include <memory>

class QPdfWriter;

// A4 pages, each holding one table inside a green rounded box: the header row
// and the rows of one batch (a batch longer than a page goes on over further
// pages, the header repeated). Pages go to the file as they are finished.
class PdfExportWriter : public ExportWriter {
public:
    PdfExportWriter(const QString &filePath, QList<ExportColumn> columns);
    ~PdfExportWriter() override;

    void writeCells(const ExportCells &cells) override;
    void finish() override;

    // Data rows that fit on one page under the header.
    static int rowsPerPage();

private:
    void drawPage(const QList<QStringList> &rows);

    ExportTargetFile m_file;
    ExportTargetDevice m_device;
    QList<ExportColumn> m_columns;
    QStringList m_labels;
    std::unique_ptr<QPdfWriter> m_pdf;
    QPainter m_painter;
    QFont m_regular;
    QFont m_bold;
    bool m_pageStarted = false;
};
