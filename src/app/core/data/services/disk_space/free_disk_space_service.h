#pragma once

#include <QString>
#include <QtGlobal>

#include <qcoro/qcorotask.h>

#include <optional>

// The free space of the file system that holds a path.
class FreeDiskSpaceService {
public:
    virtual ~FreeDiskSpaceService() = default;

    // The bytes available to this user on the mounted file system whose
    // mount path is the longest prefix of `path`; nothing when it cannot be
    // found.
    virtual QCoro::Task<std::optional<qint64>> availableBytes(QString path) = 0;
};
