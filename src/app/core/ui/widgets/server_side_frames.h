#pragma once

#include <QImage>
#include <QList>
#include <QPoint>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>

class QWidget;

// A few pictures of one widget's box kept by the X server, one of which is
// copied into the window on request. An endless animation's frame then costs
// one small request instead of a repaint of the window's image and its flush,
// which under Qt's shared-memory transfer waits for the server each time.
// Only on X11 (xcb); elsewhere `load` fails and the widget repaints as usual.
// What the server shows is not what the window's own image holds: the next
// repaint of the box by Qt draws over it, so the widget must paint the same
// frame then.
//
// `play` hands the frames to a thread of its own, which copies each in turn
// at its time: a frame then wakes that thread and the server, not the
// program's event loop. Whoever paints the box through Qt pauses it first
// (nothing is copied once `pause` returns, so the copies come before Qt's
// own requests), and the widget shows `lastShown` when it paints.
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
    // nearest), cycling without end, from a thread of its own. `start` is
    // on the steady clock; `shown` is the frame on screen now. False, not
    // playing, when it cannot show.
    bool play(std::chrono::steady_clock::time_point start, std::chrono::nanoseconds period, int shown);
    // Stops the copies; none is sent after it returns. The frames stay held.
    void pause();
    bool isPlaying() const;
    // The frame last copied into the window (-1: none since the load).
    int lastShown() const { return m_player->last.load(); }
    // Frames copied into the window, by `show` or the thread, over the
    // object's life.
    int shownCount() const { return m_player->shownCount.load(); }

private:
    struct Player {
        std::mutex mutex;
        std::condition_variable wake;
        bool playing = false;
        bool quit = false;
        // What the copies need, set while paused.
        void *connection = nullptr;
        std::uint32_t window = 0;
        std::uint32_t gc = 0;
        QList<std::uint32_t> pixmaps;
        QPoint at;
        QSize size;
        std::chrono::steady_clock::time_point start;
        std::chrono::nanoseconds step{0};
        std::atomic<int> last{-1};
        std::atomic<int> shownCount{0};
        std::thread thread;
    };
    static void run(Player *player);
    QPoint origin() const;

    struct Target {
        std::uint32_t window = 0;
        std::uint8_t depth = 0;
    };
    bool target(Target *out);

    QWidget *m_widget;
    QList<std::uint32_t> m_pixmaps;
    std::uint32_t m_gc = 0;
    std::uint32_t m_window = 0; // the window the pixmaps were made for
    std::uint8_t m_depth = 0;
    std::uint8_t m_loadedDepth = 0;
    QSize m_size;               // device pixels
    std::unique_ptr<Player> m_player; // its thread starts at the first play
};
