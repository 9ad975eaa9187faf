/*
 * Strips one slash from either end of the path, then walks its segments backwards and returns the
 * first that passes the test, so trailing numbers are skipped.
 */
#include "app/core/data/utils/normalize_route.h"

#include <QStringList>

#include <algorithm>

QString NormalizeRoute::normalize(const QString &path)
{
    QString rest = path;
    if (rest.startsWith(QLatin1Char('/')))
        rest.remove(0, 1);
    if (rest.endsWith(QLatin1Char('/')))
        rest.chop(1);
    const QStringList segments = rest.split(QLatin1Char('/'));
    for (auto it = segments.crbegin(); it != segments.crend(); ++it) {
        // Only ASCII digits count, so "12a" or "-1" can be a key.
        const bool digitsOnly = std::all_of(it->cbegin(), it->cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        if (!it->isEmpty() && !digitsOnly)
            return *it;
    }
    return QStringLiteral("home");
}
