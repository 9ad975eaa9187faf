// Draws a sketch for every picture the tutorials name: the program's frame
// (app bar, a page of cards or a table) with the page's title over it.
#include "app/utils/tutorial/tutorial_data.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cstdio>

namespace {

// The colours are written as 0xAARRGGBB. This QColor constructor ignores the alpha byte, so they
// are opaque in any case.
const QColor kBackground(0xFF1B1D1F);
const QColor kSurface(0xFF2A2D30);
const QColor kPrimary(0xFF3FB37F);
const QColor kAlert(0xFFF2B33D);
const QColor kDanger(0xFFE5534B);
const QColor kText(0xFFE8E8E8);

// Fills a path instead of drawing a rectangle, so the painter's current pen and brush play no part
// and no outline appears.
void roundedBox(QPainter &p, const QRectF &r, const QColor &c, qreal radius = 12)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, c);
}

// Paints back to front at fixed coordinates for a 960 by 540 image: bar, content, ring, then
// title. Later parts cover earlier ones, so the order matters.
void draw(const QString &path, const QString &title, int index, int count, bool list)
{
    QImage image(960, 540, QImage::Format_RGB32);
    image.fill(kBackground);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // App bar, with the beeper and power-status widgets at the right.
    p.fillRect(QRectF(0, 0, 960, 56), kPrimary.darker(160));
    roundedBox(p, QRectF(24, 18, 120, 20), kPrimary, 6);
    roundedBox(p, QRectF(850, 12, 32, 32), kPrimary, 8);
    roundedBox(p, QRectF(896, 12, 32, 32), kSurface, 8);
    if (list) {
        // A table: header, rows, pager.
        roundedBox(p, QRectF(40, 150, 880, 44), kPrimary.darker(130), 8);
        for (int row = 0; row < 6; ++row)
            roundedBox(p, QRectF(40, 204 + row * 42, 880, 34), row == 2 ? kDanger.darker(200) : kSurface, 6);
        roundedBox(p, QRectF(720, 470, 200, 30), kSurface, 6);
    } else {
        // Status cards in green, amber and red.
        const QColor states[] = {kPrimary, kPrimary, kAlert, kPrimary, kDanger, kPrimary};
        // Two rows of three cards. Card 4, for example, is in column 1 of row 1: x = 40 + 296 =
        // 336 and y = 150 + 180 = 330.
        for (int i = 0; i < 6; ++i) {
            const QRectF card(40 + (i % 3) * 296, 150 + (i / 3) * 180, 280, 160);
            roundedBox(p, card, kSurface);
            roundedBox(p, QRectF(card.left() + 16, card.top() + 16, 80, 12), states[i], 6);
            roundedBox(p, QRectF(card.left() + 16, card.top() + 60, 160, 36), states[i].darker(150), 8);
        }
    }
    // The picture's place in its page, as a highlight ring.
    if (count > 1) {
        p.setPen(QPen(kAlert, 4));
        p.setBrush(Qt::NoBrush);
        // The ring lies 6 pixels outside a card of the top row. For index 1 the card starts at x =
        // 336 and the ring at 330, with a width of 292 = 280 + 12. Index 3 wraps round to the
        // first column.
        const qreal x = 40 + (index % 3) * 296;
        p.drawRoundedRect(QRectF(x - 6, 144, 292, 172), 14, 14);
    }
    QFont font = p.font();
    font.setPixelSize(30);
    font.setBold(true);
    p.setFont(font);
    p.setPen(kText);
    p.drawText(QRectF(40, 76, 880, 60), Qt::AlignLeft | Qt::AlignVCenter, title);
    // Painting has to be finished before the image is written.
    p.end();
    // An image name may contain folders, so the parent folder is made for each picture.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // PNG is lossless; a low value on Qt's scale of 0 to 100 asks for stronger compression, not
    // for lower quality.
    if (!image.save(path, "PNG", 9))
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

} // namespace

int main(int argc, char **argv)
{
    // Drawing text needs the font system, which exists only with a QGuiApplication.
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: vantelo-tutorial-pictures DIR\n");
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[1]);
    QList<QList<TutorialContent>> tutorials;
    for (const auto &entry : TutorialData::tutorial())
        tutorials.append(entry.second);
    tutorials.append(TutorialData::listsFilterTutorial());
    int written = 0;
    for (const QList<TutorialContent> &pages : tutorials) {
        for (const TutorialContent &page : pages) {
            // A page not flagged as a list tutorial needs at least one image, because front() must
            // not be called on an empty list.
            const bool list = page.isListTutorial || page.images.front().contains(QLatin1String("list"));
            for (int i = 0; i < page.images.size(); ++i) {
                draw(dir + QLatin1Char('/') + page.images.at(i), page.title, i, int(page.images.size()), list);
                ++written;
            }
        }
    }
    std::printf("%d pictures\n", written);
    return 0;
}
