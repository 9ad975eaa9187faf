/*
 * Turns a stored value back into its label by a linear scan with QVariant equality, stopping at a
 * match.
 */
#include "app/core/ui/controls/select_list_model.h"

std::optional<QString> SelectListModel::findByValue(const std::vector<SelectListModel> &items,
    const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return std::nullopt;
    for (const SelectListModel &item : items) {
        if (item.value == value)
            return item.label;
    }
    return std::nullopt;
}
