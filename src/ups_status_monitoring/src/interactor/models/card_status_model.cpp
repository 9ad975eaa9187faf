/*
 * Picks the explanatory text that fits a card's grade and decides whether two models would paint
 * alike.
 */
#include "ups_status_monitoring/src/interactor/models/card_status_model.h"

#include <typeinfo>

CardStatusModel::CardStatusModel(Severity severity, std::optional<QString> alertText,
                                 std::optional<QString> dangerText, std::optional<QString> unit)
    : m_severity(severity), m_alertText(std::move(alertText)), m_dangerText(std::move(dangerText)),
      m_unit(std::move(unit))
{
}

// A grade of none gives no text, even when the card holds both.
std::optional<QString> CardStatusModel::explanation() const
{
    switch (m_severity) {
    case Severity::alert:
        return m_alertText;
    case Severity::danger:
        return m_dangerText;
    case Severity::none:
        break;
    }
    return std::nullopt;
}

bool CardStatusModel::showsSameAs(const CardStatusModel &other) const
{
    // Compares only what is visible: two ungraded cards with different alert texts still match,
    // because explanation() is empty for both.
    return typeid(*this) == typeid(other) && m_severity == other.m_severity && m_unit == other.m_unit
           && explanation() == other.explanation() && title() == other.title() && label() == other.label()
           && iconPath() == other.iconPath();
}
