#pragma once

// Which end of a range a date or time filter is.
enum class DateAndTime { start, end };
