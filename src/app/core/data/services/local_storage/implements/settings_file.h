#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

#include <optional>

// The settings file on disk, with the last good copy kept beside it. Every
// write goes to a new file that replaces the old one only once all of its
// bytes are on disk, so either file is always a whole document or the one it
// was before. Blocking: runs in a worker, never on the event loop.
class SettingsFile
{
public:
    struct LoadResult {
        // restored: the file was damaged and the last good copy was read.
        enum Outcome { read, absent, damaged, unreadable, restored };
        QJsonObject values;
        Outcome outcome = absent;
        QString keptCopy; // where a damaged file now is
        QString detail;   // why it could not be read
    };

    explicit SettingsFile(QString path);

    QString path() const { return m_path; }
    QString lastGoodPath() const { return m_path + QStringLiteral(".last-good"); }

    // Reads the file without touching anything.
    LoadResult read() const;
    // Reads the file at start. A missing or damaged one is replaced by the
    // last good copy (restored); a damaged one is renamed aside first
    // (keptCopy), or left where it is when it cannot be moved. Damaged: the
    // settings are lost (no copy could be read); unreadable: a damaged file
    // that cannot be moved and has no copy to read is left alone.
    LoadResult load() const;
    // Writes the file, then the last good copy; none of the two changes
    // unless the whole document is on disk. Returns why it failed, if it did.
    std::optional<QString> write(const QByteArray &contents) const;

    // Writes `contents` whole to `path` or leaves `path` as it was.
    static std::optional<QString> writeWhole(const QString &path, const QByteArray &contents);

private:
    static LoadResult readPath(const QString &path);
    // `result` with the last good copy's values when that can be read.
    LoadResult withLastGood(LoadResult result) const;

    QString m_path;
};
