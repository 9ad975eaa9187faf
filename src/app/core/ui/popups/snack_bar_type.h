#pragma once

#include <QColor>
#include <QString>

// The three looks of the toast. Their accents are fixed, the same in both themes.
enum class SnackBarType { success, error, alert };

struct SnackBarLook {
    QString actionLabel;
    QColor accent;
    QString icon;
};

inline SnackBarLook snackBarLook(SnackBarType type)
{
    switch (type) {
    case SnackBarType::success:
        return {QStringLiteral("Ok"), QColor::fromRgba(0xFF00A335), QStringLiteral("assets/icons/ok.svg")};
    case SnackBarType::error:
        return {QStringLiteral("Ok"), QColor::fromRgba(0xFFE20000), QStringLiteral("assets/icons/alert.svg")};
    case SnackBarType::alert: break;
    }
    return {QStringLiteral("Desfazer"), QColor::fromRgba(0xFFD68000), QStringLiteral("assets/icons/close_circle.svg")};
}
