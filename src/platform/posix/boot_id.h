#pragma once

#include <QString>

// Names the current boot of the computer: it changes each time the system
// starts. Empty when the system does not tell.
QString currentBootId();
