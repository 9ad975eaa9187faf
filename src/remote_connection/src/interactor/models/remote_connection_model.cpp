/*
 * Turns a model into text by recursing through its nested entries; an empty list gives
 * "RemoteConnectionModel(remoteConnection: [])".
 */
#include "remote_connection/src/interactor/models/remote_connection_model.h"

#include <QStringList>

QString RemoteConnectionModel::toString() const
{
    QStringList entries;
    for (const RemoteConnectionModel &entry : remoteConnection)
        entries << entry.toString();
    return QStringLiteral("RemoteConnectionModel(remoteConnection: [%1])").arg(entries.join(QStringLiteral(", ")));
}
