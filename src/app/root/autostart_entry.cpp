/*
 * Writes the desktop file that starts the program at login and reads back whether the user turned
 * it off. enable() drives the rest: it finds the path, makes missing folders, reads the old
 * entry's state, then builds the new text with that state and swaps it in. Nothing is cached, so a
 * change on disk is seen at the next call.
 */
#include "app/root/autostart_entry.h"

#include "platform/errors/file_system_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// A string value of a desktop entry: no line breaks, backslashes escaped.
QString escapeValue(const QString &value)
{
    QString escaped = value;
    // Backslashes go first; done later, this would double the ones the next replacements add.
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    escaped.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    escaped.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    return escaped;
}

} // namespace

AutostartEntry::AutostartEntry(QString appName, QString executablePath, QStringList arguments, QString iconPath)
    : m_appName(std::move(appName)), m_executablePath(std::move(executablePath)), m_arguments(std::move(arguments)),
      m_iconPath(std::move(iconPath))
{
}

QString AutostartEntry::filePath() const
{
    QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored like an unset one, so the result does not depend on
    // the working directory.
    if (config.isEmpty() || !QDir::isAbsolutePath(config))
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/autostart/") + m_appName.toLower() + QStringLiteral(".desktop");
}

QString AutostartEntry::quoteExecArgument(const QString &argument)
{
    // Inside double quotes: backslash-escape " ` $ and \ ; then the string
    // value itself escapes every backslash once more, and % is doubled so it
    // never reads as a field code.
    QString quoted;
    // First pass, the quoting level: a$b becomes a\$b.
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    // Second pass, the string-value level: a\$b becomes a\\$b, and a single backslash in the
    // argument ends up as four.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString AutostartEntry::contents(bool switchedOff) const
{
    QStringList exec{quoteExecArgument(m_executablePath)};
    for (const QString &argument : m_arguments)
        exec << quoteExecArgument(argument);
    // Both values go in through one arg call, so a "%2" inside the name is not taken for a
    // placeholder.
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.0\n"
                                  "Name=%1\n"
                                  "Exec=%2\n")
                       .arg(escapeValue(m_appName), exec.join(QLatin1Char(' ')));
    if (!m_iconPath.isEmpty())
        text += QStringLiteral("Icon=%1\n").arg(escapeValue(m_iconPath));
    text += QStringLiteral("Terminal=false\n");
    // Hidden is what every desktop honours; the GNOME key is what its
    // start-up settings write.
    text += switchedOff ? QStringLiteral("Hidden=true\nX-GNOME-Autostart-enabled=false\n")
                        : QStringLiteral("X-GNOME-Autostart-enabled=true\n");
    return text;
}

bool AutostartEntry::isSwitchedOff() const
{
    QFile file(filePath());
    // A missing or unreadable entry counts as not switched off, so the first enable() writes an
    // enabled one.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Keys count only inside the main group; a Hidden=true under another heading is passed
            // over.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inMainGroup || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        // Either key is enough, and a later line cannot undo it. The values must match exactly, in
        // lower case.
        if ((key == QLatin1String("Hidden") && value == QLatin1String("true"))
            || (key == QLatin1String("X-GNOME-Autostart-enabled") && value == QLatin1String("false")))
            return true;
    }
    return false;
}

bool AutostartEntry::makeFolder(const QString &folder)
{
    // Each folder made here is the user's own, whatever the umask; folders
    // that exist keep their mode.
    QStringList missing;
    // Walks up to the nearest existing folder, collecting parents first: with ~/.config missing,
    // the list is .config, then .config/autostart, the order mkdir needs.
    QString at = QDir::cleanPath(folder);
    while (!QFileInfo::exists(at)) {
        missing.prepend(at);
        const QString parent = QFileInfo(at).absolutePath();
        // The root is its own parent, so the walk must stop here or it would not end.
        if (parent == at)
            break;
        at = parent;
    }
    for (const QString &each : std::as_const(missing)) {
        // mkdir also fails when another process made the folder in the meantime; that is accepted
        // as long as it is a folder.
        if (!QDir().mkdir(each) && !QFileInfo(each).isDir())
            return false;
        QFile::setPermissions(each, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    // Catches a path that exists as a plain file: the walk then finds nothing missing.
    return QFileInfo(folder).isDir();
}

void AutostartEntry::enable() const
{
    const QString path = filePath();
    if (!makeFolder(QFileInfo(path).absolutePath()))
        throw FileSystemError(QStringLiteral("Cannot create the autostart folder"), path);
    // Must be read before the commit below replaces the file that holds the user's choice.
    const bool switchedOff = isSwitchedOff();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        throw FileSystemError(QStringLiteral("Cannot write the autostart entry"), path);
    // Readable by the session that starts it, whatever the umask.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                        QFileDevice::ReadOther);
    file.write(contents(switchedOff).toUtf8());
    // The new text replaces the old entry only here, and an earlier write error makes commit fail
    // too, so this one check covers both.
    if (!file.commit())
        throw FileSystemError(QStringLiteral("Cannot write the autostart entry"), path);
}
