#pragma once

#include <QObject>
#include <QString>

#include <chrono>

class QLocalServer;

// How a second start reaches the running instance: the running one listens
// on a local socket beside its lock; a second start asks it to show its
// window before it exits, so that starting the program again never looks
// like doing nothing.
class RunningInstanceLink : public QObject
{
    Q_OBJECT

public:
    // The socket beside the single-instance lock file at `lockPath`.
    static QString pathBeside(const QString &lockPath);

    explicit RunningInstanceLink(QString path, QObject *parent = nullptr);
    ~RunningInstanceLink() override;

    // Listens for later starts; false when the socket cannot be made (the
    // program runs on without it). Only the holder of the lock listens, so a
    // socket left by a crashed instance is taken over.
    bool listen();
    QString failure() const { return m_failure; }

    // From a second start: asks the instance listening at `path` to show its
    // window, waiting at most `timeout`. False when none answered.
    static bool askToShow(const QString &path, std::chrono::milliseconds timeout = std::chrono::milliseconds(2000));

signals:
    void showRequested();

private:
    void accept();

    QString m_path;
    QLocalServer *m_server;
    QString m_failure;
};
