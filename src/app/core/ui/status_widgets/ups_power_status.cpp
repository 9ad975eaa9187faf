/*
 * Maps each power status to its tooltip text and icon path, as plain lookups without state;
 * UpsPowerStatusCore fills in the percentage.
 */
#include "app/core/ui/status_widgets/ups_power_status.h"

QString upsPowerStatusText(UpsPowerStatus status)
{
    switch (status) {
    case UpsPowerStatus::connectedAndCharging:
        // refresh() replaces only the first "_", so a message can hold one figure: at 57 this
        // reads "57%".
        return QStringLiteral("O UPS está atuando pela rede elétrica e a bateria está em _% e carregando.");
    case UpsPowerStatus::connectedAndFullyRecharged:
        return QStringLiteral("O UPS está atuando pela rede elétrica e a bateria está 100% carregada.");
    case UpsPowerStatus::batteryMode:
        return QStringLiteral("O UPS está atuando pela bateria e ela está em _%.");
    case UpsPowerStatus::failure:
        // UpsPowerStatusCore turns its tooltip off on failure, so it doesn't show this text.
        return QStringLiteral("Falha na bateria.");
    case UpsPowerStatus::disconnected:
        return QStringLiteral("Sem dados da alimentação do UPS, conecte-o ao software.");
    case UpsPowerStatus::loading:
        // Loading has no message and takes the empty return below.
        break;
    }
    return {};
}

QString upsPowerStatusIcon(UpsPowerStatus status)
{
    switch (status) {
    case UpsPowerStatus::connectedAndCharging:
        return QStringLiteral("assets/icons/ups_power_status_connected.svg");
    case UpsPowerStatus::connectedAndFullyRecharged:
        return QStringLiteral("assets/icons/ups_power_status_fully_recharged.svg");
    case UpsPowerStatus::batteryMode:
        return QStringLiteral("assets/icons/ups_power_status_battery_mode.svg");
    case UpsPowerStatus::failure:
        // The indicator paints its warning glyph for a failure; there this path only goes into the
        // size lookup.
        return QStringLiteral("assets/icons/ups_power_status_failure.svg");
    case UpsPowerStatus::disconnected:
        return QStringLiteral("assets/icons/ups_power_status_not_connected.svg");
    case UpsPowerStatus::loading:
        break;
    }
    return QStringLiteral("assets/icons/ups_power_status_loading.svg");
}
