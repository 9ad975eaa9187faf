#pragma once

#include "app/core/data/services/disk_space/free_disk_space_service.h"

// Asks the file system (statvfs through QStorageInfo) in a worker, as a
// network mount can take its time to answer. A path that does not exist yet
// is measured on its nearest existing folder, which lies on the same mount.
class FreeDiskSpaceServiceImpl : public FreeDiskSpaceService {
public:
    QCoro::Task<std::optional<qint64>> availableBytes(QString path) override;

    // The same, on the calling thread.
    static std::optional<qint64> measure(const QString &path);
};
