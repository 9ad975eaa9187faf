#pragma once

#include <QList>
#include <QPair>
#include <QString>

// One exported column: its header and the key of its value in each row.
struct ExportColumn {
    QString label;
    QString key;

    bool operator==(const ExportColumn &) const = default;

    // One column per entry of a table's ordered column map (key, header).
    static QList<ExportColumn> fromColumnMap(const QList<QPair<QString, QString>> &columns);
};
