#pragma once

#include <QElapsedTimer>
#include <QFile>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QStringList>

#include <deque>
#include <memory>
#include <optional>

// A UPS on a pseudo-terminal: answers the line protocol from its state, which
// the control lines (see docs/serial_link.md) change, and logs every command it receives.
class UpsSimulator : public QObject
{
    Q_OBJECT

public:
    UpsSimulator(QString linkPath, QString logPath, QObject *parent = nullptr);
    ~UpsSimulator() override;

    bool plug(QString *error);
    void unplug();
    bool isPlugged() const { return m_master >= 0; }

    // One control line; returns "ok", "ok <value>" or "error: <why>".
    QString control(const QString &line);

    QString statusLine();

private:
    enum class Mode { Normal, Garbage, Silent };
    struct Reply
    {
        QByteArray bytes;
        int remainingChunks;
    };

    void readMaster();
    void handleCommand(const QByteArray &command);
    void queueReply(const QString &text);
    void pumpReplies();
    void writeMaster(const QByteArray &bytes);
    void advance();
    void log(const QByteArray &command);
    double elapsedSimSeconds();

    QString m_linkPath;
    QString m_logPath;
    std::unique_ptr<QFile> m_log;
    int m_master = -1;
    int m_slave = -1;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QByteArray m_incoming;

    // Reading.
    double m_input = 218.0;
    double m_savedInput = 218.0;
    QString m_fault = QStringLiteral("218.0");
    double m_output = 219.0;
    double m_savedOutput = 219.0;
    int m_load = 21;
    int m_savedLoad = 21;
    double m_frequency = 60.0;
    double m_battery = 13.6;
    double m_chargedBattery = 13.6; // what the battery recharges to
    double m_temperature = 30.0;
    unsigned m_bits = 0x01;
    QString m_ident = QStringLiteral("#             Corvane Quellin - VORANT       2.1.0");
    QString m_rating = QStringLiteral("#BVOLT 220.0 10.0 12.00 60.0");

    // Behaviour.
    Mode m_mode = Mode::Normal;
    std::optional<QString> m_nextReply;
    int m_delayMs = 0;
    int m_chunks = 1;
    double m_timescale = 1.0;

    // Time-driven state, in simulated seconds.
    QElapsedTimer m_clock;
    qint64 m_lastAdvanceMs = 0;
    double m_simNow = 0;
    std::optional<double> m_testEndsAt;  // empty: no test; infinity: until low battery
    bool m_lowBatteryTest = false;
    std::optional<double> m_outputOffAt;
    std::optional<double> m_outputOnAt;
    bool m_mainsFailed = false;

    std::deque<Reply> m_replies;
    bool m_pumping = false;
};
