#pragma once

#include "app/utils/severity.h"

#include <QString>

#include <optional>

// One card of the home screen: a graded value with the texts that explain an
// alert or a danger, its unit, and how it is titled, labelled and drawn.
class CardStatusModel
{
public:
    virtual ~CardStatusModel() = default;

    Severity severity() const { return m_severity; }
    const std::optional<QString> &alertText() const { return m_alertText; }
    const std::optional<QString> &dangerText() const { return m_dangerText; }
    const std::optional<QString> &unit() const { return m_unit; }

    // The text shown large.
    virtual QString title() const = 0;
    // The caption under it.
    virtual QString label() const = 0;
    // The picture on the right, an svg asset.
    virtual QString iconPath() const = 0;

    // The text that explains the current grade, when the card has one for it.
    std::optional<QString> explanation() const;

    // Whether a card of `other` looks the same as one of this: same kind of
    // card, grade, texts and picture. A card shown again with such a model
    // needs no repaint.
    bool showsSameAs(const CardStatusModel &other) const;

protected:
    CardStatusModel(Severity severity, std::optional<QString> alertText, std::optional<QString> dangerText,
                    std::optional<QString> unit);

private:
    Severity m_severity;
    std::optional<QString> m_alertText;
    std::optional<QString> m_dangerText;
    std::optional<QString> m_unit;
};

// A card over a value of type T; the title is the value as decimal text
// unless the card says otherwise.
template <typename T>
class CardStatusModelOf : public CardStatusModel
{
public:
    const T &value() const { return m_value; }
    QString title() const override { return QString::number(m_value); }

protected:
    CardStatusModelOf(T value, Severity severity, std::optional<QString> alertText = std::nullopt,
                      std::optional<QString> dangerText = std::nullopt, std::optional<QString> unit = std::nullopt)
        : CardStatusModel(severity, std::move(alertText), std::move(dangerText), std::move(unit)),
          m_value(std::move(value))
    {
    }

private:
    T m_value;
};
