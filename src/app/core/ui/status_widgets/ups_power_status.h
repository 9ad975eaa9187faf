#pragma once

#include <QString>

// What the power-source indicator shows.
enum class UpsPowerStatus {
    connectedAndCharging,
    connectedAndFullyRecharged,
    batteryMode,
    failure,
    disconnected,
    loading,
};

// The tooltip message ("_" stands for the battery percentage) and the icon.
QString upsPowerStatusText(UpsPowerStatus status);
QString upsPowerStatusIcon(UpsPowerStatus status);
