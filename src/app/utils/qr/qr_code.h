#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <stdexcept>

// A QR code symbol of a text: the text's UTF-8 bytes in byte mode, medium
// error correction (about 15 % of the symbol may be lost), the smallest
// version from 1 to 10 that holds it (up to 213 bytes) and the mask with the
// lowest penalty. Widget-free: painters draw `isDark` cells themselves,
// with a quiet zone of four cells around them.
class QrCode
{
public:
    // Throws std::length_error for a text longer than version 10 holds.
    static QrCode encode(const QString &text);
    static QrCode encodeBytes(const QByteArray &bytes);

    int version() const { return m_version; }
    // Cells per side: 17 + 4 × version.
    int size() const { return m_size; }
    int mask() const { return m_mask; }
    bool isDark(int x, int y) const;

    static constexpr int maxVersion = 10;
    static constexpr int quietZone = 4;

private:
    QrCode(int version, const QByteArray &codewords);

    void drawFunctionPatterns();
    void drawFinder(int cx, int cy);
    void drawAlignment(int cx, int cy);
    void drawFormatBits(int mask);
    void drawVersion();
    void drawCodewords(const QByteArray &codewords);
    void applyMask(int mask);
    long penalty() const;
    void setFunction(int x, int y, bool dark);
    bool module(int x, int y) const { return m_modules[y * m_size + x]; }

    int m_version;
    int m_size;
    int m_mask = 0;
    QList<bool> m_modules;
    QList<bool> m_isFunction;
};
