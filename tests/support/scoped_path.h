#pragma once

#include <QByteArray>

// Replaces PATH for one scope and restores it afterwards.
class ScopedPath
{
public:
    explicit ScopedPath(const QByteArray &path) : m_previous(qgetenv("PATH")) { qputenv("PATH", path); }
    ~ScopedPath() { qputenv("PATH", m_previous); }
    ScopedPath(const ScopedPath &) = delete;
    ScopedPath &operator=(const ScopedPath &) = delete;

private:
    QByteArray m_previous;
};
