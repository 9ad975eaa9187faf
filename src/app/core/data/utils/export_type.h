#pragma once

#include <QMetaType>
#include <QString>

// The file formats a table can be exported to; the name is the extension.
enum class ExportType { pdf, xlsx, csv };

QString extensionOf(ExportType type);
