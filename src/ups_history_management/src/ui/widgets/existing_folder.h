#pragma once

#include <QString>

#include <optional>

// The check of a folder field that receives export files: the folder must
// be there, whether typed by hand or chosen.
struct ExistingFolder {
    static inline const QString kNoFolder = QStringLiteral("A pasta informada não existe.");

    // The error to show under the field, or none; an empty text is left to
    // the button that needs it.
    static std::optional<QString> check(const QString &text);
};
