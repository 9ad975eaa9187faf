#pragma once

#include <QString>
#include <QStringList>

// The desktop's start-at-login entry: a desktop file in
// $XDG_CONFIG_HOME/autostart (~/.config/autostart when unset).
class AutostartEntry
{
public:
    AutostartEntry(QString appName, QString executablePath, QStringList arguments = {});

    // Writes (or rewrites) the entry, enabled. Throws FileSystemError when it
    // cannot be written.
    void enable() const;

    QString filePath() const;
    QString contents() const;

    // One argument of an Exec line: always quoted, with the characters the
    // desktop-entry format reserves escaped, so no path can add arguments or
    // field codes.
    static QString quoteExecArgument(const QString &argument);

private:
    QString m_appName;
    QString m_executablePath;
    QStringList m_arguments;
};
