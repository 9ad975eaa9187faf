/*
 * Runs a D-Bus session bus and a GNOME keyring daemon on it, with the keyring's files in a
 * temporary folder, and lets tests put secrets there. The constructor goes in a fixed order:
 * folders, bus, keyring. The keyring and later helpers take the bus address from environment(), so
 * that is of use only once the bus has answered. A step that fails leaves its reason in failure()
 * and isRunning() false, and the steps after it do not run. Check isRunning() before store() or
 * addTo().
 */
#pragma once

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QTemporaryDir>

#include <csignal>

// A D-Bus session of its own with an unlocked keyring, for one run of the
// real program whose alert channels keep their secrets in the keyring: tests
// running side by side never see each other's secrets.
//
//   PrivateKeyring keyring;
//   if (!keyring.isRunning()) FAIL() << keyring.failure().toStdString();
//   keyring.store("vantelo", "telegram_bot_list", text);
//   keyring.addTo(environment);   // the program's session bus
class PrivateKeyring
{
public:
    PrivateKeyring()
    {
        if (!m_dir.isValid()) {
            m_failure = QStringLiteral("no temporary folder for the keyring");
            return;
        }
        for (const char *folder : {"home", "data", "runtime"})
            QDir().mkpath(m_dir.filePath(QLatin1String(folder)));
        // The XDG rules want the runtime folder open to its owner alone (0700), while mkpath()
        // leaves the mode to the umask.
        QFile::setPermissions(m_dir.filePath(QStringLiteral("runtime")),
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);

        QProcess bus;
        // With --fork the started process exits once the bus is up, so waiting for its end waits
        // for the start, not for the bus's whole life. Both print options write to descriptor 1,
        // the output read below.
        bus.start(QStringLiteral("dbus-daemon"),
                  {QStringLiteral("--session"), QStringLiteral("--fork"), QStringLiteral("--print-address=1"),
                   QStringLiteral("--print-pid=1")});
        if (!bus.waitForFinished(10000) || bus.exitCode() != 0) {
            m_failure = QStringLiteral("dbus-daemon did not start: ") + QString::fromLocal8Bit(bus.readAllStandardError());
            return;
        }
        const QStringList lines = QString::fromLocal8Bit(bus.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        // Two lines are needed, the address first and the pid second; empty ones were dropped by
        // the split.
        if (lines.size() < 2) {
            m_failure = QStringLiteral("dbus-daemon told no address");
            return;
        }
        // Has to be set before the first environment() call, or the keyring would be started
        // without this bus's address.
        m_address = lines.at(0).trimmed();
        m_busPid = lines.at(1).trimmed().toInt();

        QProcess keyring;
        keyring.setProcessEnvironment(environment());
        keyring.start(QStringLiteral("gnome-keyring-daemon"),
                      {QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
        // An empty password would prompt, so a throwaway one is fed.
        keyring.write("vantelo-test\n");
        // The daemon reads the password up to the end of its input, so without this close it would
        // keep waiting and the wait below would time out.
        keyring.closeWriteChannel();
        if (!keyring.waitForFinished(10000) || keyring.exitCode() != 0) {
            m_failure = QStringLiteral("gnome-keyring-daemon did not start: ")
                        + QString::fromLocal8Bit(keyring.readAllStandardError());
            return;
        }
        QProcess owner;
        owner.setProcessEnvironment(environment());
        owner.start(QStringLiteral("gdbus"),
                    {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                     QStringLiteral("org.freedesktop.DBus"), QStringLiteral("--object-path"),
                     QStringLiteral("/org/freedesktop/DBus"), QStringLiteral("--method"),
                     QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"),
                     QStringLiteral("org.freedesktop.secrets")});
        owner.waitForFinished(10000);
        const auto pid = QRegularExpression(QStringLiteral("(\\d+)")).match(QString::fromLocal8Bit(owner.readAll()));
        if (pid.hasMatch())
            m_keyringPid = pid.captured(1).toInt();
        m_running = true;
    }
    ~PrivateKeyring()
    {
        if (m_keyringPid > 0)
            ::kill(m_keyringPid, SIGTERM);
        // A pid of 0 means the bus never started; kill() with 0 would signal the test's own
        // process group.
        if (m_busPid > 0)
            ::kill(m_busPid, SIGTERM);
    }
    // A copy would signal the same bus a second time.
    PrivateKeyring(const PrivateKeyring &) = delete;
    PrivateKeyring &operator=(const PrivateKeyring &) = delete;

    bool isRunning() const { return m_running; }
    QString failure() const { return m_failure; }

    // Stores `text` under the service and key the way the program's secure store keeps it.
    bool store(const QString &service, const QString &key, const QString &text)
    {
        QProcess store;
        store.setProcessEnvironment(environment());
        // The script's own output goes straight to the test's, so a failed store explains itself
        // there.
        store.setProcessChannelMode(QProcess::ForwardedChannels);
        store.start(QStringLiteral(VANTELO_SOURCE_DIR "/tests/support/keyring_store.py"), {service, key, text});
        // False when the script cannot start, takes over 20 seconds, crashes or exits with a code
        // other than 0. The exit code means something only after a normal exit, hence the check
        // before it.
        return store.waitForFinished(20000) && store.exitStatus() == QProcess::NormalExit && store.exitCode() == 0;
    }

    // Points a process at this session bus.
    void addTo(QProcessEnvironment &environment) const
    {
        // Replaces an inherited bus address. HOME and the XDG folders stay as the caller set them.
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    }

private:
    QProcessEnvironment environment() const
    {
        // Starts from the system's variables so that PATH still finds the helper programs, then
        // overrides what would lead to the user's own session.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        addTo(environment);
        environment.insert(QStringLiteral("HOME"), m_dir.filePath(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.filePath(QStringLiteral("runtime")));
        return environment;
    }

    // Its folder is deleted after the destructor's body, so the bus is told to stop first.
    QTemporaryDir m_dir;
    QString m_address;
    int m_busPid = 0;
    int m_keyringPid = 0;
    bool m_running = false;
    QString m_failure;
};
