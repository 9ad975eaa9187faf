#pragma once

#include <QString>
#include <QVariant>

#include <optional>
#include <vector>

// One entry of a SelectCore: the label shown and the value reported.
struct SelectListModel {
    QString label;
    QVariant value;

    // The label of the first item holding `value`; none for a null value or
    // a value no item holds.
    static std::optional<QString> findByValue(const std::vector<SelectListModel> &items,
        const QVariant &value);
};
