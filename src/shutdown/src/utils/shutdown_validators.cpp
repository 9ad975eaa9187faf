/*
 * Checks the texts in turn and returns the first error that applies, or nullopt when the text is
 * acceptable.
 */
#include "shutdown/src/utils/shutdown_validators.h"

namespace ShutdownValidators {

// Zero passes here, unlike in the other two checks.
std::optional<QString> computerDelay(const QString &text)
{
    if (text.isEmpty())
        return kEmpty;
    return std::nullopt;
}

std::optional<QString> upsDelay(const QString &text)
{
    if (text.isEmpty())
        return kEmpty;
    // Text that is not a number converts to 0 and so falls under the minimum.
    const qint64 value = text.toLongLong();
    if (value < 1)
        return QStringLiteral("O valor mínimo é 1 minutos");
    if (value > 10)
        return QStringLiteral("O valor máximo é 10 minutos");
    return std::nullopt;
}

std::optional<QString> warningDelay(const QString &text, const QString &computerDelayText)
{
    if (text.isEmpty())
        return kEmpty;
    // Without a computer delay there is no bound to compare with; that field reports its own
    // emptiness.
    if (computerDelayText.isEmpty())
        return std::nullopt;
    const qint64 value = text.toLongLong();
    if (value == 0)
        return QStringLiteral("O valor mínimo é 1 segundo");
    // Half the computer's delay, in seconds: always a whole number.
    const qint64 bound = computerDelayText.toLongLong() * 30;
    // The bound itself is allowed: for 10 minutes it is 300, so 300 passes and 301 fails.
    if (value > bound)
        return QStringLiteral("O valor máximo é %1 segundos").arg(bound);
    return std::nullopt;
}

} // namespace ShutdownValidators
