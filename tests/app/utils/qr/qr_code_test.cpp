/*
 * Encodes texts as QR symbols and checks the result both as numbers and through an outside reader.
 * For the round trip, render() draws the cells as pixels, readBack() saves that picture and hands
 * it to zbarimg, and the bytes that come back must equal those encoded. The second test needs no
 * outside program: it looks at single cells and at the length that is refused.
 */
#include "app/utils/qr/qr_code.h"

#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The symbol as a picture, four cells of margin, `scale` pixels a cell.
QImage render(const QrCode &code, int scale = 6)
{
    // The margin counts on both sides: a version 1 symbol has 21 cells, so the side is (21 + 2 *
    // 4) * 6 = 174 pixels.
    const int side = (code.size() + 2 * QrCode::quietZone) * scale;
    QImage image(side, side, QImage::Format_Grayscale8);
    image.fill(Qt::white);
    for (int y = 0; y < code.size(); ++y) {
        for (int x = 0; x < code.size(); ++x) {
            if (!code.isDark(x, y))
                continue;
            for (int dy = 0; dy < scale; ++dy) {
                // QImage pads its rows to four bytes, so each row is fetched by itself; at one
                // byte a pixel, x is then a plain index.
                uchar *line = image.scanLine((y + QrCode::quietZone) * scale + dy);
                for (int dx = 0; dx < scale; ++dx)
                    line[(x + QrCode::quietZone) * scale + dx] = 0;
            }
        }
    }
    return image;
}

// What an independent reader makes of the picture.
QByteArray readBack(const QrCode &code)
{
    // The directory is deleted on return, so it has to live until the reader is done.
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("code.png"));
    if (!render(code).save(file))
        return "(not saved)";
    QProcess reader;
    reader.start(QStringLiteral("zbarimg"), {QStringLiteral("--raw"), QStringLiteral("-q"),
                                             QStringLiteral("-Sbinary"), file});
    if (!reader.waitForFinished(20000))
        return "(no answer)";
    QByteArray out = reader.readAllStandardOutput();
    // One newline at most is dropped as the reader's own; no text in these tests ends in one.
    if (out.endsWith('\n'))
        out.chop(1);
    return out;
}

} // namespace

TEST(QrCodeTest, AReaderGetsBackEveryText)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("zbarimg")).isEmpty())
        << "zbarimg (zbar-tools) is needed to read the symbols back";
    // Each version's largest text, one byte more (the next version), and
    // a few ordinary ones.
    const int capacities[] = {14, 26, 42, 62, 84, 106, 122, 152, 180, 213};
    struct Case {
        QByteArray bytes;
        int version;
    };
    QList<Case> cases{{"https://t.me/Exemplo_bot?start=K7Q2M9XW", 3}, {"A", 1}, {"", 1}};
    for (int v = 1; v <= 10; ++v) {
        QByteArray full(capacities[v - 1], 'x');
        // Stepping by 7 visits all 26 letters before repeating, and v shifts the start: version 1
        // begins "bip".
        for (int i = 0; i < full.size(); ++i)
            full[i] = char('a' + (i * 7 + v) % 26);
        cases.append({full, v});
        // Version 10 gets no such case, as 214 bytes are refused in the next test.
        if (v < 10)
            cases.append({full + 'z', v + 1});
    }
    for (const Case &c : cases) {
        const QrCode code = QrCode::encodeBytes(c.bytes);
        EXPECT_EQ(code.version(), c.version) << c.bytes.size() << " bytes";
        EXPECT_EQ(code.size(), 17 + 4 * c.version);
        if (!c.bytes.isEmpty()) {
            EXPECT_EQ(readBack(code), c.bytes) << c.bytes.size() << " bytes";
        }
    }
    EXPECT_EQ(readBack(QrCode::encode(QStringLiteral("Conexão remota ção"))),
              QStringLiteral("Conexão remota ção").toUtf8());
}

TEST(QrCodeTest, FixedPatternsAndLimits)
{
    const QrCode code = QrCode::encode(QStringLiteral("https://t.me/BotFather"));
    // The three finders' dark corners and light separators, the dark module.
    for (auto [x, y] : {std::pair{0, 0}, std::pair{code.size() - 1, 0}, std::pair{0, code.size() - 1}})
        EXPECT_TRUE(code.isDark(x, y));
    EXPECT_FALSE(code.isDark(7, 7));
    // These 22 bytes need version 2, which has 25 cells a side, so this is cell (8, 17).
    EXPECT_TRUE(code.isDark(8, code.size() - 8));
    // Coordinates outside the symbol read as light instead of failing.
    EXPECT_FALSE(code.isDark(-1, 0));
    EXPECT_FALSE(code.isDark(code.size(), 0));
    EXPECT_THROW(QrCode::encodeBytes(QByteArray(214, 'x')), std::length_error);
}
