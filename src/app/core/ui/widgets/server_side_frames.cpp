#include "app/core/ui/widgets/server_side_frames.h"

#include <QGuiApplication>
#include <QSysInfo>
#include <QWidget>

#include <xcb/xcb.h>

#include <memory>

namespace {

xcb_connection_t *connection()
{
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb"))
        return nullptr;
    auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    return x11 ? x11->connection() : nullptr;
}

// The window's depth, when its pixels are 32-bit words in the machine's own
// byte order with red, green and blue in the bytes a QImage uses.
std::uint8_t usableDepth(xcb_connection_t *c, xcb_window_t window)
{
    const xcb_setup_t *setup = xcb_get_setup(c);
    const bool lsbFirst = setup->image_byte_order == XCB_IMAGE_ORDER_LSB_FIRST;
    if (lsbFirst != (QSysInfo::ByteOrder == QSysInfo::LittleEndian))
        return 0;
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> geometry(
        xcb_get_geometry_reply(c, xcb_get_geometry(c, window), nullptr), &free);
    std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&free)> attributes(
        xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, window), nullptr), &free);
    if (!geometry || !attributes)
        return 0;
    const std::uint8_t depth = geometry->depth;
    if (depth != 24 && depth != 32)
        return 0;
    bool wordPixels = false;
    for (auto f = xcb_setup_pixmap_formats_iterator(setup); f.rem; xcb_format_next(&f)) {
        if (f.data->depth == depth)
            wordPixels = f.data->bits_per_pixel == 32 && f.data->scanline_pad == 32;
    }
    if (!wordPixels)
        return 0;
    for (auto s = xcb_setup_roots_iterator(setup); s.rem; xcb_screen_next(&s)) {
        for (auto d = xcb_screen_allowed_depths_iterator(s.data); d.rem; xcb_depth_next(&d)) {
            for (auto v = xcb_depth_visuals_iterator(d.data); v.rem; xcb_visualtype_next(&v)) {
                if (v.data->visual_id == attributes->visual)
                    return v.data->red_mask == 0xff0000 && v.data->green_mask == 0xff00 && v.data->blue_mask == 0xff
                               ? depth
                               : 0;
            }
        }
    }
    return 0;
}

} // namespace

ServerSideFrames::ServerSideFrames(QWidget *widget) : m_widget(widget), m_player(std::make_unique<Player>()) {}

ServerSideFrames::~ServerSideFrames()
{
    clear();
    if (m_player->thread.joinable()) {
        {
            std::lock_guard lock(m_player->mutex);
            m_player->quit = true;
        }
        m_player->wake.notify_one();
        m_player->thread.join();
    }
}

bool ServerSideFrames::supported()
{
    return connection() != nullptr;
}

bool ServerSideFrames::target(Target *out)
{
    QWidget *top = m_widget->window();
    const xcb_window_t window = top ? xcb_window_t(top->internalWinId()) : 0;
    if (!window)
        return false;
    if (window != m_window) {
        xcb_connection_t *c = connection();
        if (!c)
            return false;
        m_window = window;
        m_depth = usableDepth(c, window);
    }
    out->window = m_window;
    out->depth = m_depth;
    return m_depth != 0;
}

bool ServerSideFrames::load(const QList<QImage> &frames)
{
    clear();
    xcb_connection_t *c = connection();
    Target t;
    if (!c || frames.isEmpty() || !target(&t))
        return false;
    const QImage::Format format = t.depth == 32 ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    const QSize size = frames.first().size();
    const std::uint64_t bytes = std::uint64_t(size.width()) * size.height() * 4;
    // One request per frame: no larger than the server takes at once.
    if (size.isEmpty() || bytes + 64 > std::uint64_t(xcb_get_maximum_request_length(c)) * 4)
        return false;
    m_gc = xcb_generate_id(c);
    // No exposure events back for each copy: nothing here waits for them.
    const std::uint32_t noExposures = 0;
    xcb_create_gc(c, m_gc, t.window, XCB_GC_GRAPHICS_EXPOSURES, &noExposures);
    for (const QImage &frame : frames) {
        const QImage pixels = frame.convertToFormat(format);
        if (pixels.size() != size) {
            clear();
            return false;
        }
        const xcb_pixmap_t pixmap = xcb_generate_id(c);
        xcb_create_pixmap(c, t.depth, pixmap, t.window, size.width(), size.height());
        xcb_put_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, pixmap, m_gc, size.width(), size.height(), 0, 0, 0, t.depth,
                      std::uint32_t(pixels.sizeInBytes()), pixels.constBits());
        m_pixmaps.append(pixmap);
    }
    m_size = size;
    m_loadedDepth = t.depth;
    xcb_flush(c);
    return true;
}

void ServerSideFrames::clear()
{
    // The thread may copy from the pixmaps until it is paused.
    pause();
    m_player->last = -1;
    xcb_connection_t *c = connection();
    if (c) {
        for (std::uint32_t pixmap : std::as_const(m_pixmaps))
            xcb_free_pixmap(c, pixmap);
        if (m_gc)
            xcb_free_gc(c, m_gc);
    }
    m_pixmaps.clear();
    m_gc = 0;
}

QPoint ServerSideFrames::origin() const
{
    const qreal dpr = m_widget->devicePixelRatioF();
    return (QPointF(m_widget->mapTo(m_widget->window(), QPoint(0, 0))) * dpr).toPoint();
}

namespace {

void copyInto(xcb_connection_t *c, xcb_window_t window, xcb_gcontext_t gc, xcb_pixmap_t pixmap, QPoint at, QSize size)
{
    xcb_copy_area(c, pixmap, window, gc, 0, 0, std::int16_t(at.x()), std::int16_t(at.y()), std::uint16_t(size.width()),
                  std::uint16_t(size.height()));
    xcb_flush(c);
}

} // namespace

bool ServerSideFrames::show(int index)
{
    if (index < 0 || index >= m_pixmaps.size())
        return false;
    xcb_connection_t *c = connection();
    Target t;
    // Pixmaps copy only into a window of their own depth.
    if (!c || !target(&t) || t.depth != m_loadedDepth)
        return false;
    pause();
    copyInto(c, t.window, m_gc, m_pixmaps.at(index), origin(), m_size);
    m_player->last = index;
    ++m_player->shownCount;
    return true;
}

bool ServerSideFrames::play(std::chrono::steady_clock::time_point start, std::chrono::nanoseconds period, int shown)
{
    pause();
    xcb_connection_t *c = connection();
    Target t;
    if (!c || m_pixmaps.isEmpty() || period.count() <= 0 || !target(&t) || t.depth != m_loadedDepth)
        return false;
    Player &p = *m_player;
    {
        std::lock_guard lock(p.mutex);
        p.connection = c;
        p.window = t.window;
        p.gc = m_gc;
        p.pixmaps = m_pixmaps;
        p.at = origin();
        p.size = m_size;
        p.start = start;
        p.step = period / m_pixmaps.size();
        p.last = shown;
        p.playing = true;
    }
    if (!p.thread.joinable())
        p.thread = std::thread(&ServerSideFrames::run, &p);
    else
        p.wake.notify_one();
    return true;
}

void ServerSideFrames::pause()
{
    std::lock_guard lock(m_player->mutex);
    m_player->playing = false;
    // Left asleep until its next frame's time, when it finds nothing to do.
}

bool ServerSideFrames::isPlaying() const
{
    std::lock_guard lock(m_player->mutex);
    return m_player->playing;
}

// The copies go out under the lock, so `pause` waits for one in progress
// and none follows it. libxcb serialises requests from several threads.
void ServerSideFrames::run(Player *p)
{
    std::unique_lock lock(p->mutex);
    while (!p->quit) {
        if (!p->playing) {
            p->wake.wait(lock);
            continue;
        }
        const auto now = std::chrono::steady_clock::now();
        // Frame k from half a step before its time to half a step after.
        const auto since = now - p->start + p->step / 2;
        const auto k = since.count() >= 0 ? since / p->step : 0;
        const int index = int(k % p->pixmaps.size());
        if (index != p->last) {
            copyInto(static_cast<xcb_connection_t *>(p->connection), p->window, p->gc, p->pixmaps.at(index), p->at,
                     p->size);
            p->last = index;
            ++p->shownCount;
        }
        p->wake.wait_until(lock, p->start - p->step / 2 + (k + 1) * p->step);
    }
}
