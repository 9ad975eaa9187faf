#pragma once

#include <QString>
#include <QStringList>

// The desktop's start-at-login entry: a desktop file in
// $XDG_CONFIG_HOME/autostart (~/.config/autostart when unset).
class AutostartEntry
{
public:
    // `iconPath` may be empty: the entry then names no icon.
    AutostartEntry(QString appName, QString executablePath, QStringList arguments = {}, QString iconPath = {});

    // Writes (or rewrites) the entry, enabled, unless the user switched the
    // entry there off (the desktop's start-up settings, or "Hidden=true" by
    // hand): then it is rewritten and stays off. Throws FileSystemError when
    // it cannot be written.
    void enable() const;

    QString filePath() const;
    QString contents(bool switchedOff = false) const;
    // Whether the entry on disk says it must not start.
    bool isSwitchedOff() const;

    // One argument of an Exec line: always quoted, with the characters the
    // desktop-entry format reserves escaped, so no path can add arguments or
    // field codes.
    static QString quoteExecArgument(const QString &argument);

private:
    // Makes `folder` and its missing parents, owner-only.
    static bool makeFolder(const QString &folder);

    QString m_appName;
    QString m_executablePath;
    QStringList m_arguments;
    QString m_iconPath;
};
