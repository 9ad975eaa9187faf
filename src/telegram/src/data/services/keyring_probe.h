#pragma once

#include <QCoroTask>
#include <QString>

// Whether the desktop keyring answers for a service at all: a key that is
// not there still answers; no keyring (no session bus, no secret service)
// does not. The secure store reads both as "nothing stored".
struct KeyringProbe {
    static QCoro::Task<bool> answers(QString service, QString key);
};
