#pragma once

#include <QString>
#include <QVariant>

// The text a value is exported as, the same in every format: texts as they
// are, whole numbers in decimal, reals in their shortest form with at least one
// decimal (220.0, 59.9), bools as true/false, absent values as nothing.
QString exportCellText(const QVariant &value);
