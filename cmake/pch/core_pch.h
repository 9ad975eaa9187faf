// The few headers nearly every core file pulls in, parsed once per target.
// Kept small on purpose: a large precompiled header costs more to load
// than it saves.
#pragma once
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariant>
#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>
#include <vector>
