#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

// Local date and time as "yyyy-MM-dd HH:mm:ss.zzz", optionally followed by
// three more digits of microseconds, the form kept for a running test.
namespace LocalDateTimeText {

QString format(const QDateTime &dateTime);
// Accepts the form above, with or without the fraction; none otherwise.
std::optional<QDateTime> parse(const QString &text);

} // namespace LocalDateTimeText
