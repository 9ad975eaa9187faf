#pragma once

#include <QByteArrayView>
#include <QtGlobal>

// The texts of exportCellText written straight into a caller's buffer, for
// the values the stored tables hold, with no QString and no allocation. A
// value it cannot be sure to write the same way gives -1 (false): the caller
// then takes exportCellText.
struct ExportCellFormat {
    static constexpr int MaxLength = 32;

    // A real in its shortest form with at least one decimal ("220.0", "59.9").
    static int real(double value, char *out);
    // A whole number in decimal.
    static int integer(qint64 value, char *out);
    // A stored local time "yyyy-MM-dd HH:mm:ss" (or with ".zzz", or with "T"
    // and no fraction) as the export shows it, "dd/MM/yyyy HH:mm:ss"
    // (19 characters).
    static bool storedDateTime(QByteArrayView stored, char *out);
};
