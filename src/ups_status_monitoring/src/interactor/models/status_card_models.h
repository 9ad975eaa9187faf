/*
 * Declares one final class per card, so that a graded value can be passed around as a
 * CardStatusModel that knows its own caption and picture. The value type is fixed by the base's
 * template argument, and the constructors take value and grade together so the two cannot drift
 * apart.
 */
#pragma once

#include "app/utils/power_source.h"
#include "app/utils/with_severity.h"
#include "ups_status_monitoring/src/interactor/models/card_status_model.h"

// The eight cards of the home screen, in display order.

class InputVoltageCard final : public CardStatusModelOf<int>
{
public:
    explicit InputVoltageCard(WithSeverity<int> graded);
    QString label() const override;
    QString iconPath() const override;
};

// Shares its value type with the input voltage card; showsSameAs tells such cards apart by their
// dynamic type.
class OutputVoltageCard final : public CardStatusModelOf<int>
{
public:
    explicit OutputVoltageCard(WithSeverity<int> graded);
    QString label() const override;
    QString iconPath() const override;
};

class PowerCard final : public CardStatusModelOf<int>
{
public:
    explicit PowerCard(WithSeverity<int> graded);
    QString label() const override;
    QString iconPath() const override;
};

class FrequencyCard final : public CardStatusModelOf<int>
{
public:
    explicit FrequencyCard(WithSeverity<int> graded);
    QString label() const override;
    QString iconPath() const override;
};

class InternetConnectedCard final : public CardStatusModelOf<bool>
{
public:
    explicit InternetConnectedCard(WithSeverity<bool> graded);
    // Overridden because the state is shown in words, not as a number.
    QString title() const override;
    QString label() const override;
    QString iconPath() const override;
};

class TemperatureCard final : public CardStatusModelOf<int>
{
public:
    explicit TemperatureCard(WithSeverity<int> graded);
    QString label() const override;
    QString iconPath() const override;
};

class BatteryCard final : public CardStatusModelOf<int>
{
public:
    // Takes a whole percentage, graded beforehand with the power source in mind.
    explicit BatteryCard(WithSeverity<int> graded);
    QString label() const override;
    QString iconPath() const override;
};

class PowerSourceCard final : public CardStatusModelOf<PowerSource>
{
public:
    explicit PowerSourceCard(WithSeverity<PowerSource> graded);
    // "Bateria", or "Rede\nElétrica" on two lines.
    QString title() const override;
    QString label() const override;
    QString iconPath() const override;
};
