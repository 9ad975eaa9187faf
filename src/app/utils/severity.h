#pragma once

// Grade of one reading, from harmless to critical. The order is meaningful:
// a higher value is a worse grade.
enum class Severity {
    none,
    alert,
    danger,
};
