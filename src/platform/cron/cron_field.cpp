/*
 * Turns the text of one cron field into a value, any or step, tests numbers against it and writes
 * it back as text.
 */
#include "platform/cron/cron_field.h"

#include <stdexcept>

namespace {

int positiveNumber(const QString &text, const QString &field)
{
    bool ok = false;
    const int number = text.toInt(&ok);
    // toInt() accepts a leading plus, so "+5" is refused by its first character; "-1" parses and
    // fails on its sign.
    if (!ok || number < 0 || text.startsWith(QLatin1Char('+')))
        throw std::invalid_argument("cron field is not a value, \"*\" or \"*/k\": \"" + field.toStdString() + '"');
    return number;
}

} // namespace

CronField CronField::parse(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed == QLatin1String("*"))
        return any();
    if (trimmed.startsWith(QLatin1String("*/"))) {
        const int k = positiveNumber(trimmed.mid(2), trimmed);
        // A zero step would make matches() take a remainder by zero.
        if (k == 0)
            throw std::invalid_argument("cron step must be at least 1: \"" + trimmed.toStdString() + '"');
        return every(k);
    }
    return value(positiveNumber(trimmed, trimmed));
}

bool CronField::matches(int value) const
{
    switch (m_kind) {
    case Kind::value:
        return value == m_number;
    case Kind::any:
        return true;
    case Kind::step:
        return value % m_number == 0;
    }
    return false;
}

QString CronField::toString() const
{
    switch (m_kind) {
    case Kind::value:
        return QString::number(m_number);
    case Kind::any:
        return QStringLiteral("*");
    case Kind::step:
        return QStringLiteral("*/") + QString::number(m_number);
    }
    return {};
}
