#include "ups_serial/port_info.h"

#include <QRegularExpression>

#include <limits>

namespace {

int parseHexId(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok, 16);
    // Ids wider than an int cannot be a USB id; never let them wrap onto one.
    return ok && value >= 0 && value <= std::numeric_limits<int>::max() ? static_cast<int>(value) : -1;
}

} // namespace

PortInfo::PortInfo(QString name, const QString &hardwareId) : portName(std::move(name))
{
    static const QRegularExpression ids(QStringLiteral("VID:PID=([0-9A-Fa-f]+:[0-9A-Fa-f]+)"));
    const QRegularExpressionMatch match = ids.match(hardwareId);
    if (!match.hasMatch())
        return;
    const QStringList parts = match.captured(1).split(QLatin1Char(':'));
    if (parts.size() != 2)
        return;
    vendorId = parseHexId(parts[0]);
    productId = parseHexId(parts[1]);
}
