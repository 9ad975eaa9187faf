#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <optional>

class SQLiteService;

// Removes the status rows at or before the retention cut-off in slices of
// the oldest rows, each slice one request of the database worker, so that a
// long history to cut (millions of rows after the retention was shortened)
// never holds the worker for more than one slice: the readings and whatever
// else asks meanwhile are served between two slices. Every slice is whole:
// a cut stopped by a quit or a kill has lost nothing, and the next cut goes
// on from where it stopped.
class StatusHistoryRetention : public QObject
{
    Q_OBJECT

public:
    // Rows of the first slice, and the bounds of every later one.
    static constexpr int FirstSliceRows = 2000;
    static constexpr int MinSliceRows = 100;
    static constexpr int MaxSliceRows = 20000;
    // What one slice should take: the size of the next slice follows the
    // time the last one took.
    static constexpr int SliceTargetMs = 50;

    explicit StatusHistoryRetention(SQLiteService &sqlite, QObject *parent = nullptr);

    // Removes every row whose created_at ("yyyy-MM-dd HH:mm:ss", local
    // time) is at or before `cutoff`, in the background. A cut under way
    // takes the later cut-off on; none is started twice.
    void cutTo(const QString &cutoff);
    bool isCutting() const { return m_cutting; }

signals:
    // One slice has been removed for good.
    void sliceRemoved(int rows);
    // The cut has reached the newest cut-off asked for, or stopped at a
    // failure (told in the log; the next cut tries again).
    void cutEnded();

private:
    QCoro::Task<void> run();
    void adjustSlice(qint64 tookMs, int removed);

    SQLiteService &m_sqlite;
    std::optional<QString> m_cutoff;
    bool m_cutting = false;
    int m_sliceRows = FirstSliceRows;
};
