/*
 * Supplies each card's fixed texts, unit, caption and picture around a value that arrives already
 * graded. The constructors hand value and grade to CardStatusModelOf, which turns the value into
 * the title; the internet and power source cards put words there instead. Nothing is graded here:
 * the severity only selects, through explanation(), which of the texts passed in is shown.
 */
#include "ups_status_monitoring/src/interactor/models/status_card_models.h"

// The first text goes with an alert and the second with a danger; swapping them would compile and
// explain the wrong grade.
InputVoltageCard::InputVoltageCard(WithSeverity<int> graded)
    : CardStatusModelOf(graded.value, graded.severity,
                        QStringLiteral("A tensão de entrada está fora da variação ideal!"),
                        QStringLiteral("Tensão de entrada fora dos limites. \nUPS operando em modo Bateria."),
                        QStringLiteral("VAC"))
{
}
QString InputVoltageCard::label() const { return QStringLiteral("Tensão de Entrada"); }
QString InputVoltageCard::iconPath() const { return QStringLiteral("assets/icons/plug.svg"); }

// Carries a unit but no texts, so explanation() stays empty whatever the grade; fromBlocCall gives
// this value Severity::none.
OutputVoltageCard::OutputVoltageCard(WithSeverity<int> graded)
    : CardStatusModelOf(graded.value, graded.severity, std::nullopt, std::nullopt, QStringLiteral("VAC"))
{
}
QString OutputVoltageCard::label() const { return QStringLiteral("Tensão de Saída"); }
QString OutputVoltageCard::iconPath() const { return QStringLiteral("assets/icons/ups_voltage.svg"); }

// The value is a percentage: 85 becomes the title "85" and the sign travels separately as the
// unit.
PowerCard::PowerCard(WithSeverity<int> graded)
    : CardStatusModelOf(
          graded.value, graded.severity,
          QStringLiteral("Potência de saída elevada. Evite conectar mais equipamentos no UPS."),
          QStringLiteral("Potência de saída elevada. Considere reduzir a quantidade de equipamentos conectados ao UPS."),
          QStringLiteral("%"))
{
}
QString PowerCard::label() const { return QStringLiteral("Potência de Saída"); }
QString PowerCard::iconPath() const { return QStringLiteral("assets/icons/ups_power.svg"); }

// The danger text, like the input voltage card's, tells the user that the UPS runs on battery.
FrequencyCard::FrequencyCard(WithSeverity<int> graded)
    : CardStatusModelOf(graded.value, graded.severity,
                        QStringLiteral("A frequência de entrada está fora da variação ideal."),
                        QStringLiteral("Frequência de entrada fora dos limites. UPS operando em modo Bateria."),
                        QStringLiteral("Hz"))
{
}
QString FrequencyCard::label() const { return QStringLiteral("Frequência de Entrada"); }
QString FrequencyCard::iconPath() const { return QStringLiteral("assets/icons/ups_frequency.svg"); }

InternetConnectedCard::InternetConnectedCard(WithSeverity<bool> graded)
    : CardStatusModelOf(graded.value, graded.severity)
{
}
// Replaces the decimal title, which would read 1 or 0 for a bool.
QString InternetConnectedCard::title() const
{
    return value() ? QStringLiteral("Conectado") : QStringLiteral("Desconectado");
}
QString InternetConnectedCard::label() const { return QStringLiteral("Conexão à Internet"); }
QString InternetConnectedCard::iconPath() const
{
    // The picture follows the value, not the grade, so it always agrees with the title.
    return value() ? QStringLiteral("assets/icons/internet_connected.svg")
                   : QStringLiteral("assets/icons/internet_not_connected.svg");
}

TemperatureCard::TemperatureCard(WithSeverity<int> graded)
    : CardStatusModelOf(graded.value, graded.severity,
                        QStringLiteral("Temperatura elevada. Verifique se as condições de instalação e ambiente "
                                       "estão de acordo com o manual do usuário."),
                        QStringLiteral("Temperatura elevada. Em alguns instantes, o UPS entrará em modo Proteção e "
                                       "desligará as saídas."),
                        QStringLiteral("°C"))
{
}
QString TemperatureCard::label() const { return QStringLiteral("Temperatura"); }
QString TemperatureCard::iconPath() const { return QStringLiteral("assets/icons/temperature.svg"); }

// Both texts speak of a low charge, so they suit a grade given for running down on battery.
BatteryCard::BatteryCard(WithSeverity<int> graded)
    : CardStatusModelOf(graded.value, graded.severity,
                        QStringLiteral("Bateria baixa. Considere salvar seus arquivos antes do fim da autonomia."),
                        QStringLiteral("Fim de autonomia. Em alguns instantes, o UPS irá desligar automaticamente."),
                        QStringLiteral("%"))
{
}
QString BatteryCard::label() const { return QStringLiteral("Carga da Bateria"); }
QString BatteryCard::iconPath() const { return QStringLiteral("assets/icons/battery_charge.svg"); }

// No texts and no unit: the title alone tells the source, and a grade brings no explanation.
PowerSourceCard::PowerSourceCard(WithSeverity<PowerSource> graded)
    : CardStatusModelOf(graded.value, graded.severity)
{
}
QString PowerSourceCard::title() const
{
    // Every value other than battery reads as the grid. The line break belongs to the title, so
    // showsSameAs compares it too.
    return value() == PowerSource::battery ? QStringLiteral("Bateria") : QStringLiteral("Rede\nElétrica");
}
QString PowerSourceCard::label() const { return QStringLiteral("Fonte de Energia"); }
QString PowerSourceCard::iconPath() const { return QStringLiteral("assets/icons/power_supply.svg"); }
