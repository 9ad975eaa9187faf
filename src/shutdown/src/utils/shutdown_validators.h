#pragma once

#include <QString>

#include <optional>

// The checks of the three delays; each gives the error text, or none.
namespace ShutdownValidators {

inline const QString kEmpty = QStringLiteral("O campo não pode ser vazio");

// Minutes on battery before the computer's shutdown: anything but empty.
std::optional<QString> computerDelay(const QString &text);
// Minutes until the UPS goes off: 1 to 10.
std::optional<QString> upsDelay(const QString &text);
// Seconds until the warning: 1 to half the computer's delay (in seconds),
// read from the computer-delay field's text as it is now.
std::optional<QString> warningDelay(const QString &text, const QString &computerDelayText);

} // namespace ShutdownValidators
