#pragma once

#include <QString>

// Sends one control line ("mains fail", "set load 078", ...) to the UPS
// simulator the tool runs; true when it answers "ok".
bool simulatorControl(const QString &line);
