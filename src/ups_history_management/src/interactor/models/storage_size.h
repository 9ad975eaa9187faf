#pragma once

#include "app/core/data/utils/recording_interval.h"

#include <QString>
#include <QtGlobal>

#include <optional>

// The space the status history takes by the screen's estimate: 38 bytes a
// stored reading, the factor the database size also uses. Everything in 64
// bits: five years at one reading a second is about 6 GB.
inline constexpr qint64 bytesPerStoredReading = 38;

// Readings stored in a day at one every `seconds` (86,400 / seconds for
// every offered interval), rounded half away from zero.
qint64 rowsPerDay(int seconds);

// Bytes kept for `period` units of `interval` at one reading every
// `seconds`; none when any is missing.
std::optional<qint64> totalHardDiskStorageSizeInBytes(std::optional<int> period,
                                                      std::optional<RecordingInterval> interval,
                                                      std::optional<int> seconds);

// "53.4 KB", "3.1 MB", "5.6 GB": one decimal after a point whatever the
// locale, ties away from zero; "0" for none.
QString convertBytes(std::optional<qint64> bytes);
