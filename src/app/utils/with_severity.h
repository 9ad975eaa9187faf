#pragma once

#include "app/utils/severity.h"

#include <QString>

#include <type_traits>

// A displayed value together with its grade. Its text form is the text form of
// the value, so a screen can print either without knowing the rule behind it.
template <typename T>
struct WithSeverity {
    T value{};
    Severity severity = Severity::none;

    QString toString() const
    {
        if constexpr (std::is_same_v<T, bool>)
            return value ? QStringLiteral("true") : QStringLiteral("false");
        else if constexpr (std::is_arithmetic_v<T>)
            return QString::number(value);
        else if constexpr (std::is_convertible_v<T, QString>)
            return QString(value);
        else
            return value.toString();
    }

    bool operator==(const WithSeverity &) const = default;
};
