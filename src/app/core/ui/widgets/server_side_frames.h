#pragma once

#include <QImage>
#include <QList>
#include <QPoint>

#include <cstdint>

class QWidget;

// A few pictures of one widget's box kept by the X server, one of which is
// copied into the window on request. An endless animation's frame then costs
// one small request instead of a repaint of the window's image and its flush,
// which under Qt's shared-memory transfer waits for the server each time.
// Only on X11 (xcb); elsewhere `load` fails and the widget repaints as usual.
// What the server shows is not what the window's own image holds: the next
// repaint of the box by Qt draws over it, so the widget must paint the same
// frame then.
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

private:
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
};
