/*
 * Draws the pictures of the Telegram settings with QPainter, without reading an image file.
 * picture() turns away an empty size or an unknown name, sends the QR name to qrCode(), and
 * otherwise looks the name up in the table of sketches, paints a rounded frame and hands its
 * inside to a SketchPainter. That painter draws the header and then the sketch's parts; bubbles
 * and search results push a shared cursor down, so their order in the list is their order on the
 * screen. Text and heights are measured in a unit taken from the frame's height, so a sketch
 * scales as a whole.
 */
#include "telegram/src/ui/widgets/telegram_pictures.h"

#include "app/utils/qr/qr_code.h"

#include <QPainter>
#include <QPainterPath>
#include <QHash>
#include <QFontMetricsF>

#include <functional>

namespace TelegramPictures {

// The code and its quiet zone share the side evenly, so a cell may be a fraction of a pixel wide:
// 33 cells in 360 pixels are about 10.9 each.
QPixmap qrCode(const QString &text, int side)
{
    const QrCode code = QrCode::encode(text);
    const int cells = code.size() + 2 * QrCode::quietZone;
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    const qreal cell = qreal(side) / cells;
    for (int y = 0; y < code.size(); ++y) {
        for (int x = 0; x < code.size(); ++x) {
            // Dark cells are drawn half a pixel too large so that fractional edges leave no white
            // seams between neighbours. The loops cover the code alone; the quiet zone is the
            // white left from the fill.
            if (code.isDark(x, y))
                p.drawRect(QRectF((x + QrCode::quietZone) * cell, (y + QrCode::quietZone) * cell, cell + 0.5,
                                  cell + 0.5));
        }
    }
    return pixmap;
}

namespace {

// What one sketch shows inside the chat frame.
enum class Part { searchResults, intro, startButton, userNewBot, askName, userName, askUsername, userUsername,
                  tokenMessage, linkHighlighted, botChat, userStart };

struct Sketch {
    QString title; // the chat's name in its header
    // Painted in this order; only startButton ignores the cursor and sits at the bottom.
    QList<Part> parts;
};

const QHash<QString, Sketch> &sketches()
{
    // Built once, on the first call, and shared afterwards. The keys are the full names callers
    // pass, so a new sketch needs its entry here before isKnown() and picture() accept it.
    static const QHash<QString, Sketch> table{
        {QStringLiteral("assets/images/telegram_one.png"), {QStringLiteral("Pesquisar"), {Part::searchResults}}},
        {QStringLiteral("assets/images/telegram_two.png"), {QStringLiteral("BotFather"), {Part::intro, Part::startButton}}},
        {QStringLiteral("assets/images/telegram_three.png"), {QStringLiteral("BotFather"), {Part::intro, Part::userNewBot}}},
        {QStringLiteral("assets/images/telegram_four.png"), {QStringLiteral("BotFather"), {Part::userNewBot, Part::askName, Part::userName}}},
        {QStringLiteral("assets/images/telegram_five.png"), {QStringLiteral("BotFather"), {Part::askUsername, Part::userUsername}}},
        {QStringLiteral("assets/images/telegram_six.png"), {QStringLiteral("BotFather"), {Part::userUsername, Part::tokenMessage}}},
        {QStringLiteral("assets/images/telegram_seven.png"), {QStringLiteral("BotFather"), {Part::linkHighlighted}}},
        {QStringLiteral("assets/images/telegram_eight.png"), {QStringLiteral("joao_bot"), {Part::botChat, Part::startButton}}},
        {QStringLiteral("assets/images/telegram_nine.png"), {QStringLiteral("joao_bot"), {Part::botChat, Part::userStart}}},
    };
    return table;
}

// Keeps references to the painter and the design, so it must not outlive either. Pen, brush and
// font stay on the shared painter after each drawing step, so a shape has to set the pen and brush
// it needs.
class SketchPainter
{
public:
    SketchPainter(QPainter &p, QRectF frame, const AppDesign &d) : p(p), frame(frame), d(d)
    {
        // The frame is 20 units high: a picture 360 high leaves 350 inside its borders, which
        // makes a unit 17.5.
        unit = frame.height() / 20.0;
        // The header is 2.6 units high, so the first part starts 0.8 units below it.
        y = frame.top() + unit * 3.4;
    }

    void header(const QString &title)
    {
        const QRectF bar(frame.left(), frame.top(), frame.width(), unit * 2.6);
        QPainterPath path;
        path.addRoundedRect(bar, unit * 0.8, unit * 0.8);
        p.fillPath(path, d.primary);
        p.setBrush(QColor(255, 255, 255, 200));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(bar.left() + unit * 1.5, bar.center().y()), unit * 0.8, unit * 0.8);
        text(QRectF(bar.left() + unit * 2.8, bar.top(), bar.width() - unit * 3, bar.height()), title, Qt::white,
             unit * 1.0, true, Qt::AlignVCenter | Qt::AlignLeft);
    }

    // Draws one message at the cursor and moves the cursor below it. With `mine` it stands on the
    // right in the primary colour, otherwise on the left and wider. An empty string in `lines`
    // becomes a grey bar, and `highlight` marks a line only when the whole line equals it.
    void bubble(bool mine, const QStringList &lines, const QString &highlight = {}, bool linkLine = false)
    {
        const qreal width = frame.width() * (mine ? 0.45 : 0.72);
        // The 0.6 is 0.3 units of padding above and below the lines: four lines give 0.6 + 4 x
        // 1.25 = 5.6 units.
        const qreal height = unit * (0.6 + 1.25 * lines.size());
        const qreal x = mine ? frame.right() - width - unit * 0.6 : frame.left() + unit * 0.6;
        const QRectF box(x, y, width, height);
        QPainterPath path;
        path.addRoundedRect(box, unit * 0.7, unit * 0.7);
        p.fillPath(path, mine ? d.primary : d.surface);
        // Only the outline: a brush left by an earlier part (the header's
        // avatar) would wash the bubble out under its text.
        p.setPen(QPen(d.border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        qreal lineY = box.top() + unit * 0.3;
        for (const QString &line : lines) {
            const QRectF lineRect(box.left() + unit * 0.5, lineY, box.width() - unit, unit * 1.25);
            if (line.isEmpty()) {
                // Text seen from afar: a grey bar.
                p.fillRect(QRectF(lineRect.left(), lineRect.center().y() - unit * 0.2, lineRect.width() * 0.85,
                                  unit * 0.4),
                           d.divider);
            } else {
                const bool marked = !highlight.isEmpty() && line == highlight;
                if (marked) {
                    p.setPen(QPen(mine ? QColor(Qt::white) : d.danger, 2));
                    p.setBrush(Qt::NoBrush);
                    p.drawRoundedRect(lineRect.adjusted(-unit * 0.2, 0, 0, 0), 4, 4);
                }
                // Own messages are white on the primary fill whatever the line says; the link
                // colour needs a received message, linkLine and a line that begins with t.me.
                const QColor ink = mine ? QColor(Qt::white)
                                        : linkLine && line.startsWith(QLatin1String("t.me")) ? QColor(0xFF00A3FF)
                                                                                            : d.text;
                text(lineRect, line, ink,
                     unit * 0.8, marked, Qt::AlignVCenter | Qt::AlignLeft);
            }
            lineY += unit * 1.25;
        }
        // Leaves a gap of 0.7 units: a four-line bubble takes the cursor from 3.4 to 9.7 units.
        y += height + unit * 0.7;
    }

    // Placed from the bottom edge, 17.4 to 19.4 units down the frame, without moving the cursor.
    // Parts shown together with it have to end above that.
    void startButton()
    {
        const QRectF bar(frame.left() + unit, frame.bottom() - unit * 2.6, frame.width() - unit * 2, unit * 2);
        QPainterPath path;
        path.addRoundedRect(bar, unit * 0.6, unit * 0.6);
        p.fillPath(path, d.primary);
        text(bar, QStringLiteral("START"), Qt::white, unit * 0.95, true, Qt::AlignCenter);
    }

    // Draws the search field and three result rows. Starting at 3.4 units, the cursor ends at 3.4
    // + 2.6 + 3 x 2.5 = 13.5.
    void searchResults()
    {
        const QRectF field(frame.left() + unit * 0.6, y, frame.width() - unit * 1.2, unit * 1.8);
        p.setPen(QPen(d.border, 1));
        p.setBrush(d.surface);
        p.drawRoundedRect(field, unit * 0.9, unit * 0.9);
        text(field.adjusted(unit, 0, 0, 0), QStringLiteral("BotFather"), d.text, unit * 0.85, false,
             Qt::AlignVCenter | Qt::AlignLeft);
        y += unit * 2.6;
        for (int i = 0; i < 3; ++i) {
            const QRectF row(frame.left() + unit * 0.6, y, frame.width() - unit * 1.2, unit * 2.2);
            if (i == 0) {
                p.setPen(QPen(d.danger, 2));
                p.setBrush(Qt::NoBrush);
                p.drawRoundedRect(row, 6, 6);
            }
            p.setPen(Qt::NoPen);
            p.setBrush(i == 0 ? d.primary : d.divider);
            p.drawEllipse(QPointF(row.left() + unit * 1.2, row.center().y()), unit * 0.8, unit * 0.8);
            const QString name = i == 0 ? QStringLiteral("BotFather") : QStringLiteral("BotFather_%1").arg(i);
            const QRectF nameRect(row.left() + unit * 2.4, row.top(), row.width() * 0.6, row.height());
            text(nameRect, name, d.text, unit * 0.85, i == 0, Qt::AlignVCenter | Qt::AlignLeft);
            // The mark follows the end of the name, so the name is measured with the size and
            // boldness given to text() above; changing one without the other would misplace the
            // mark.
            if (i == 0) {
                // The verified mark.
                const QPointF c(nameRect.left() + QFontMetricsF(font(unit * 0.85, true)).horizontalAdvance(name) +
                                    unit * 0.8,
                                row.center().y());
                p.setPen(Qt::NoPen);
                p.setBrush(d.primary);
                p.drawEllipse(c, unit * 0.45, unit * 0.45);
                // At least 1 wide, so the tick stays visible in a small sketch.
                p.setPen(QPen(Qt::white, qMax(1.0, unit * 0.12)));
                p.drawPolyline(QPolygonF{c + QPointF(-unit * 0.22, 0), c + QPointF(-unit * 0.05, unit * 0.18),
                                         c + QPointF(unit * 0.25, -unit * 0.2)});
            }
            y += unit * 2.5;
        }
    }

    // Maps a part to its drawing and fixed sample text. With no default case, the compiler can
    // warn when a new Part is not handled here.
    void part(Part part)
    {
        switch (part) {
        case Part::searchResults:
            searchResults();
            break;
        case Part::intro:
            bubble(false, {QStringLiteral("BotFather"), {}, {}, {}});
            break;
        case Part::startButton:
            startButton();
            break;
        case Part::userNewBot:
            bubble(true, {QStringLiteral("/newbot")}, QStringLiteral("/newbot"));
            break;
        case Part::askName:
            bubble(false, {{}, {}});
            break;
        case Part::userName:
            bubble(true, {QStringLiteral("João")});
            break;
        case Part::askUsername:
            bubble(false, {{}, {}, {}});
            break;
        case Part::userUsername:
            bubble(true, {QStringLiteral("joao_bot")}, QStringLiteral("joao_bot"));
            break;
        // The same message as linkHighlighted, with the mark on the token line instead of the
        // link, so the two sketches read as one message.
        case Part::tokenMessage:
            bubble(false, {{}, QStringLiteral("t.me/joao_bot"), {}, QStringLiteral("123456789:AAH…"), {}},
                   QStringLiteral("123456789:AAH…"), true);
            break;
        case Part::linkHighlighted:
            bubble(false, {{}, QStringLiteral("t.me/joao_bot"), {}, QStringLiteral("123456789:AAH…"), {}},
                   QStringLiteral("t.me/joao_bot"), true);
            break;
        case Part::botChat:
            bubble(false, {{}, {}});
            break;
        case Part::userStart:
            bubble(true, {QStringLiteral("/start"), QStringLiteral("Olá!")}, QStringLiteral("/start"));
            break;
        }
    }

private:
    QFont font(qreal size, bool bold) const
    {
        QFont f(d.fontFamily);
        // A tiny frame could round the size down to 0, which setPixelSize() does not accept.
        f.setPixelSize(qMax(6, qRound(size)));
        f.setBold(bold);
        return f;
    }
    // Measures with the font it has just set, so a text too wide for the rectangle ends in an
    // ellipsis instead of running over the edge.
    void text(const QRectF &rect, const QString &t, const QColor &colour, qreal size, bool bold, int flags)
    {
        p.setFont(font(size, bold));
        p.setPen(colour);
        p.drawText(rect, flags | Qt::TextSingleLine, QFontMetricsF(p.font()).elidedText(t, Qt::ElideRight, rect.width()));
    }

    QPainter &p;
    QRectF frame;
    const AppDesign &d;
    qreal unit;
    // Top edge of the next part, in painter coordinates rather than units.
    qreal y;
};

} // namespace

bool isKnown(const QString &name) { return name == kQrCode || sketches().contains(name); }

QPixmap picture(const QString &name, QSize size, const AppDesign &design, qreal devicePixelRatio)
{
    if (size.isEmpty() || !isKnown(name))
        return QPixmap();
    if (name == kQrCode) {
        const int side = qMin(size.width(), size.height());
        // Drawn in device pixels and then tagged with the ratio, which keeps the cells sharp: 672
        // by 360 at a ratio of 2 gives a side of 720 pixels that shows as 360.
        QPixmap qr = qrCode(kBotFatherAppAddress, qRound(side * devicePixelRatio));
        qr.setDevicePixelRatio(devicePixelRatio);
        return qr;
    }
    // A phone's screen: 9 wide by 16 high, as large as fits.
    const qreal height = qMin<qreal>(size.height(), size.width() * 16.0 / 9.0 * 1.35);
    // The height is capped at 2.4 times the width given, and the width at 0.8 of that height: 672
    // by 360 gives 288 by 360, while 100 by 400 gives 100 by 240.
    const qreal width = qMin<qreal>(size.width(), height * 0.8);
    QPixmap pixmap(QSize(qRound(width * devicePixelRatio), qRound(height * devicePixelRatio)));
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline's pen is 2 wide and centred on its path, so the inset of 1 keeps its outer half
    // inside the pixmap.
    const QRectF frame(1, 1, width - 2, height - 2);
    QPainterPath outline;
    outline.addRoundedRect(frame, 10, 10);
    p.fillPath(outline, design.background);
    p.setPen(QPen(design.border, 2));
    p.drawPath(outline);
    // value() returns a copy, which the const reference keeps alive until the function ends. The
    // isKnown() check above rules out the empty default sketch.
    const Sketch &sketch = sketches().value(name);
    // The 4 on each side keeps the header and the parts clear of the outline.
    SketchPainter painter(p, frame.adjusted(4, 4, -4, -4), design);
    painter.header(sketch.title);
    for (Part part : sketch.parts)
        painter.part(part);
    return pixmap;
}

} // namespace TelegramPictures
