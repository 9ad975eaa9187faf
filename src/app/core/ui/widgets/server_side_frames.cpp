#include "app/core/ui/widgets/server_side_frames.h"

#include <QGuiApplication>
#include <QSysInfo>
#include <QWidget>

#include <xcb/sync.h>
#include <xcb/xcb.h>

#include <algorithm>
#include <limits>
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

// The frames sent ahead: our own connection, whose requests may wait in the
// server, and the counters their waits look at.
struct ServerSideFrames::Queue {
    xcb_connection_t *own = nullptr;
    xcb_sync_counter_t serverTime = 0; // the server's clock, in ms
    // Made on Qt's connection; set to a play's number, it lets that play's
    // waits go at once (their copies then draw nothing).
    xcb_sync_counter_t release = 0;
    std::int64_t play = 0;
    std::int64_t offsetMs = 0; // the server's clock less the steady clock
    std::chrono::steady_clock::time_point start;
    std::chrono::nanoseconds step{0};
    std::int64_t firstFrame = 0; // on screen when the play began
    std::int64_t sentTo = 0;     // the last frame sent
    xcb_window_t window = 0;
    QPoint at;

    Queue() = default;
    Queue(const Queue &) = delete;
    Queue &operator=(const Queue &) = delete;
    ~Queue()
    {
        if (xcb_connection_t *c = connection(); c && release)
            xcb_sync_destroy_counter(c, release);
        if (own)
            xcb_disconnect(own);
    }
};

namespace {

// How far ahead the frames are sent at each top-up (each reading), and when
// a play starts: a window that repaints often (an animation elsewhere)
// starts a play after each of its repaints, and each frame sent costs the
// server a wait set up and let go.
constexpr auto kAhead = std::chrono::seconds(3);
constexpr auto kAheadAtPlay = std::chrono::milliseconds(1500);

xcb_sync_int64_t syncValue(std::int64_t v)
{
    return {std::int32_t(v >> 32), std::uint32_t(v & 0xffffffff)};
}

std::int64_t steadyMs(std::chrono::steady_clock::time_point t)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(t.time_since_epoch()).count();
}

void drain(xcb_connection_t *c)
{
    // Errors of copies into a window that went, and the like: nothing
    // here waits for them.
    while (xcb_generic_event_t *event = xcb_poll_for_event(c))
        free(event);
}

} // namespace

ServerSideFrames::ServerSideFrames(QWidget *widget) : m_widget(widget) {}

ServerSideFrames::~ServerSideFrames()
{
    clear();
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
    // The copies sent ahead name the pixmaps.
    pause();
    xcb_connection_t *c = connection();
    if (c) {
        for (std::uint32_t pixmap : std::as_const(m_pixmaps))
            xcb_free_pixmap(c, pixmap);
        if (m_gc)
            xcb_free_gc(c, m_gc);
    }
    m_pixmaps.clear();
    m_gc = 0;
    m_gcClipped = false;
    m_shownByCall = -1;
}

QPoint ServerSideFrames::origin() const
{
    const qreal dpr = m_widget->devicePixelRatioF();
    return (QPointF(m_widget->mapTo(m_widget->window(), QPoint(0, 0))) * dpr).toPoint();
}

void ServerSideFrames::unclip(xcb_connection_t *c)
{
    if (!m_gcClipped)
        return;
    const std::uint32_t none = XCB_NONE;
    xcb_change_gc(c, m_gc, XCB_GC_CLIP_MASK, &none);
    m_gcClipped = false;
}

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
    unclip(c);
    const QPoint at = origin();
    xcb_copy_area(c, m_pixmaps.at(index), t.window, m_gc, 0, 0, std::int16_t(at.x()), std::int16_t(at.y()),
                  std::uint16_t(m_size.width()), std::uint16_t(m_size.height()));
    xcb_flush(c);
    m_shownByCall = index;
    ++m_shownCount;
    return true;
}

std::unique_ptr<ServerSideFrames::Queue> ServerSideFrames::openQueue(xcb_connection_t *qt, std::uint32_t window)
{
    const xcb_query_extension_reply_t *onQt = xcb_get_extension_data(qt, &xcb_sync_id);
    if (!onQt || !onQt->present)
        return nullptr;
    auto q = std::make_unique<Queue>();
    const QByteArray display = qgetenv("DISPLAY");
    q->own = xcb_connect(display.isEmpty() ? nullptr : display.constData(), nullptr);
    if (xcb_connection_has_error(q->own))
        return nullptr;
    const xcb_query_extension_reply_t *sync = xcb_get_extension_data(q->own, &xcb_sync_id);
    if (!sync || !sync->present)
        return nullptr;
    std::unique_ptr<xcb_sync_initialize_reply_t, decltype(&free)> version(
        xcb_sync_initialize_reply(q->own, xcb_sync_initialize(q->own, 3, 1), nullptr), &free);
    // The same window on the same screen as Qt's (its size may be changing
    // meanwhile).
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> mine(
        xcb_get_geometry_reply(q->own, xcb_get_geometry(q->own, window), nullptr), &free);
    std::unique_ptr<xcb_get_geometry_reply_t, decltype(&free)> theirs(
        xcb_get_geometry_reply(qt, xcb_get_geometry(qt, window), nullptr), &free);
    if (!version || !mine || !theirs || mine->root != theirs->root)
        return nullptr;
    std::unique_ptr<xcb_sync_list_system_counters_reply_t, decltype(&free)> counters(
        xcb_sync_list_system_counters_reply(q->own, xcb_sync_list_system_counters(q->own), nullptr), &free);
    if (!counters)
        return nullptr;
    // Stepped by hand: each entry is padded to four bytes, which libxcb's
    // iterator gets wrong.
    const auto *entry = reinterpret_cast<const char *>(
        xcb_sync_list_system_counters_counters_iterator(counters.get()).data);
    const char *end = reinterpret_cast<const char *>(counters.get() + 1) + counters->length * 4;
    for (std::uint32_t i = 0; i < counters->counters_len && entry + 14 <= end; ++i) {
        const auto *counter = reinterpret_cast<const xcb_sync_systemcounter_t *>(entry);
        const char *name = entry + 14;
        if (name + counter->name_len > end)
            break;
        if (QByteArray(name, counter->name_len) == "SERVERTIME")
            q->serverTime = counter->counter;
        entry += (14 + counter->name_len + 3) & ~3;
    }
    if (!q->serverTime)
        return nullptr;
    std::unique_ptr<xcb_sync_query_counter_reply_t, decltype(&free)> now(
        xcb_sync_query_counter_reply(q->own, xcb_sync_query_counter(q->own, q->serverTime), nullptr), &free);
    if (!now)
        return nullptr;
    const std::int64_t serverNow = (std::int64_t(now->counter_value.hi) << 32) | now->counter_value.lo;
    q->offsetMs = serverNow - steadyMs(std::chrono::steady_clock::now());
    q->release = xcb_generate_id(qt);
    xcb_sync_create_counter(qt, q->release, syncValue(0));
    // Made before our connection's waits name it.
    std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> synced(
        xcb_get_input_focus_reply(qt, xcb_get_input_focus(qt), nullptr), &free);
    if (!synced)
        return nullptr;
    return q;
}

std::int64_t ServerSideFrames::frameAt(std::chrono::steady_clock::time_point t) const
{
    const Queue &q = *m_queue;
    const auto since = t - q.start + q.step / 2;
    return since.count() > 0 ? since / q.step : 0;
}

bool ServerSideFrames::play(std::chrono::steady_clock::time_point start, std::chrono::nanoseconds period)
{
    pause();
    xcb_connection_t *c = connection();
    Target t;
    if (!c || m_pixmaps.isEmpty() || period.count() <= 0 || m_queueRefused || !target(&t)
        || t.depth != m_loadedDepth)
        return false;
    if (!m_queue) {
        // The pixmaps and the GC exist before our connection names them.
        std::unique_ptr<xcb_get_input_focus_reply_t, decltype(&free)> synced(
            xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr), &free);
        m_queue = synced ? openQueue(c, t.window) : nullptr;
        if (!m_queue) {
            m_queueRefused = true;
            return false;
        }
    }
    Queue &q = *m_queue;
    if (xcb_connection_has_error(q.own))
        return false;
    unclip(c);
    xcb_flush(c);
    ++q.play;
    q.start = start;
    q.step = period / m_pixmaps.size();
    q.window = t.window;
    q.at = origin();
    q.firstFrame = frameAt(std::chrono::steady_clock::now());
    q.sentTo = q.firstFrame;
    m_playing = true;
    sendAhead(kAheadAtPlay);
    return true;
}

void ServerSideFrames::topUp()
{
    sendAhead(kAhead);
}

void ServerSideFrames::sendAhead(std::chrono::milliseconds ahead)
{
    if (!m_playing)
        return;
    Queue &q = *m_queue;
    drain(q.own);
    const std::int64_t last = frameAt(std::chrono::steady_clock::now() + ahead);
    const xcb_sync_int64_t never = syncValue(std::numeric_limits<std::int64_t>::max());
    for (std::int64_t k = q.sentTo + 1; k <= last; ++k) {
        // Frame k is due half a step before its time, as `frameAt` counts.
        const auto due = q.start + k * q.step - q.step / 2;
        const std::int64_t dueMs = steadyMs(due + std::chrono::milliseconds(1) - std::chrono::nanoseconds(1));
        const xcb_sync_waitcondition_t conditions[2] = {
            {{q.serverTime, XCB_SYNC_VALUETYPE_ABSOLUTE, syncValue(dueMs + q.offsetMs),
              XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON},
             never},
            {{q.release, XCB_SYNC_VALUETYPE_ABSOLUTE, syncValue(q.play), XCB_SYNC_TESTTYPE_POSITIVE_COMPARISON},
             never},
        };
        xcb_sync_await(q.own, 2, conditions);
        xcb_copy_area(q.own, m_pixmaps.at(int(k % m_pixmaps.size())), q.window, m_gc, 0, 0, std::int16_t(q.at.x()),
                      std::int16_t(q.at.y()), std::uint16_t(m_size.width()), std::uint16_t(m_size.height()));
    }
    q.sentTo = std::max(q.sentTo, last);
    xcb_flush(q.own);
}

void ServerSideFrames::pause()
{
    if (!m_playing)
        return;
    m_playing = false;
    const std::int64_t now = frameAt(std::chrono::steady_clock::now());
    m_shownCount += int(std::max<std::int64_t>(0, std::min(now, m_queue->sentTo) - m_queue->firstFrame));
    m_shownByCall = int(std::min(now, m_queue->sentTo) % m_pixmaps.size());
    xcb_connection_t *c = connection();
    if (!c)
        return;
    // Through Qt's connection, ahead of whatever Qt sends next: the copies
    // still waiting draw nothing, then they are let go.
    xcb_rectangle_t none{};
    xcb_set_clip_rectangles(c, XCB_CLIP_ORDERING_UNSORTED, m_gc, 0, 0, 0, &none);
    m_gcClipped = true;
    xcb_sync_set_counter(c, m_queue->release, syncValue(m_queue->play));
    xcb_flush(c);
}

int ServerSideFrames::lastShown() const
{
    if (!m_playing)
        return m_shownByCall;
    return int(std::min(frameAt(std::chrono::steady_clock::now()), m_queue->sentTo) % m_pixmaps.size());
}

int ServerSideFrames::shownCount() const
{
    if (!m_playing)
        return m_shownCount;
    const std::int64_t now = std::min(frameAt(std::chrono::steady_clock::now()), m_queue->sentTo);
    return m_shownCount + int(std::max<std::int64_t>(0, now - m_queue->firstFrame));
}
