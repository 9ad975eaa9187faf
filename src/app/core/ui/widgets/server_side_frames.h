#pragma once

#include <QImage>
#include <QList>
#include <QPoint>

#include <chrono>
#include <cstdint>
#include <memory>

class QWidget;
struct xcb_connection_t;

// A few pictures of one widget's box kept by the X server, one of which is
// copied into the window on request. An endless animation's frame then costs
// one small request instead of a repaint of the window's image and its flush,
// which under Qt's shared-memory transfer waits for the server each time.
// Only on X11 (xcb); elsewhere `load` fails and the widget repaints as usual.
// What the server shows is not what the window's own image holds: the next
// repaint of the box by Qt draws over it, so the widget must paint the same
// frame then.
//
// `play` sends the copies of the next seconds ahead, each behind a wait of
// the server's own for its time (the SYNC extension's server-time counter),
// on a connection of ours so that Qt's requests never queue behind them:
// the frames then wake the server alone, not the program. Whoever paints the
// box through Qt pauses them first (every copy still waiting draws nothing
// once `pause` returns, so they never land over Qt's own painting), and the
// widget paints `lastShown` then.
class ServerSideFrames
{
public:
    explicit ServerSideFrames(QWidget *widget);
    ~ServerSideFrames();
    ServerSideFrames(const ServerSideFrames &) = delete;
    ServerSideFrames &operator=(const ServerSideFrames &) = delete;

    // The window system keeps frames (an X11 display).
    static bool supported();

    // Sends `frames` (each the widget's box in device pixels) to the server,
    // in place of any held. False, holding none, when the window cannot take
    // them (not on X11, no native window yet, a pixel layout not handled).
    bool load(const QList<QImage> &frames);
    void clear();
    bool isLoaded() const { return !m_pixmaps.isEmpty(); }
    int count() const { return int(m_pixmaps.size()); }

    // Copies frame `index` into the widget's box on screen. False when it
    // cannot (nothing held, the window gone or moved to another depth).
    bool show(int index);

    // Copies frame k at `start` + k * `period` / count() (k rounded to the
    // nearest), cycling without end, sent a second and a half ahead; `topUp`
    // keeps them three seconds ahead. `start` is on the steady clock. False,
    // not playing, when the server cannot wait for them.
    bool play(std::chrono::steady_clock::time_point start, std::chrono::nanoseconds period);
    // Sends the frames of the seconds ahead not sent yet; a no-op unless
    // playing.
    void topUp();
    // Stops the copies: none of those sent draws after it returns. The
    // frames stay held.
    void pause();
    bool isPlaying() const { return m_playing; }
    // The frame on screen (-1: none since the load).
    int lastShown() const;
    // Frames copied into the window over the object's life.
    int shownCount() const;

private:
    struct Target {
        std::uint32_t window = 0;
        std::uint8_t depth = 0;
    };
    struct Queue;
    static std::unique_ptr<Queue> openQueue(xcb_connection_t *qt, std::uint32_t window);
    void unclip(xcb_connection_t *c);
    void sendAhead(std::chrono::milliseconds ahead);
    bool target(Target *out);
    QPoint origin() const;
    std::int64_t frameAt(std::chrono::steady_clock::time_point t) const;

    QWidget *m_widget;
    QList<std::uint32_t> m_pixmaps;
    std::uint32_t m_gc = 0;
    std::uint32_t m_window = 0; // the window the pixmaps were made for
    std::uint8_t m_depth = 0;
    std::uint8_t m_loadedDepth = 0;
    QSize m_size;               // device pixels
    int m_shownByCall = -1;     // the last `show`
    int m_shownCount = 0;       // frames shown before the current play
    bool m_playing = false;
    bool m_gcClipped = false;   // paused: the GC draws nothing
    bool m_queueRefused = false; // the server cannot wait for frames
    std::unique_ptr<Queue> m_queue; // made at the first play
};
