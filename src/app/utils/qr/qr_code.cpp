/*
 * Turns bytes into a finished QR symbol held as a square grid of dark and light cells. The encoder
 * picks the smallest version that fits, packs the bytes into codewords with error correction, and
 * hands them to the constructor. There the fixed patterns are drawn first and flagged in
 * m_isFunction, because data placement and masking both rely on that flag to leave those cells
 * alone. All eight masks are then tried on the same grid, and the one with the lowest penalty is
 * applied for good.
 */
#include "app/utils/qr/qr_code.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// Medium error correction, versions 1 to 10: all codewords of the symbol,
// error-correction codewords per block, and blocks.
constexpr std::array<int, 11> kTotalCodewords{0, 26, 44, 70, 100, 134, 172, 196, 242, 292, 346};
// Index 0 is a filler in these tables, so a version number is the index itself.
constexpr std::array<int, 11> kEccPerBlock{0, 10, 16, 26, 18, 24, 16, 18, 22, 22, 26};
constexpr std::array<int, 11> kBlocks{0, 1, 1, 1, 2, 2, 4, 4, 4, 5, 5};
constexpr int kMediumFormatBits = 0; // the two bits of level M

int dataCodewords(int version)
{
    // Version 1 leaves 26 - 10 * 1 = 16 bytes for data, version 10 leaves 346 - 26 * 5 = 216.
    return kTotalCodewords[version] - kEccPerBlock[version] * kBlocks[version];
}

// Centres of the alignment patterns along one axis.
std::vector<int> alignmentCentres(int version)
{
    if (version == 1)
        return {};
    static const std::array<std::vector<int>, 11> table{{
        {}, {}, {6, 18}, {6, 22}, {6, 26}, {6, 30}, {6, 34}, {6, 22, 38}, {6, 24, 42}, {6, 26, 46}, {6, 28, 50},
    }};
    return table[version];
}

// GF(256) with the polynomial x^8 + x^4 + x^3 + x^2 + 1.
std::uint8_t gfMultiply(std::uint8_t a, std::uint8_t b)
{
    // Works through b from its top bit, doubling the product at each step and adding a where the
    // bit is set; addition is XOR in this field. When doubling overflows bit 7, XOR with 0x11D
    // brings the value back under 256: 0x80 times 2 gives 0x100 ^ 0x11D = 0x1D.
    int product = 0;
    for (int i = 7; i >= 0; --i) {
        product = (product << 1) ^ ((product >> 7) * 0x11D);
        product ^= ((b >> i) & 1) * a;
    }
    return static_cast<std::uint8_t>(product);
}

// The generator polynomial of `degree`, highest coefficient dropped.
std::vector<std::uint8_t> rsDivisor(int degree)
{
    // Starts from the polynomial 1 and multiplies it by (x - root) for the roots 1, 2, 4 and so
    // on, with the constant term stored last. Degree 2 goes from [0, 1] to [1, 1] to [3, 2],
    // meaning x^2 + 3x + 2. The degree must be at least 1.
    std::vector<std::uint8_t> result(degree, 0);
    result[degree - 1] = 1;
    std::uint8_t root = 1;
    for (int i = 0; i < degree; ++i) {
        for (int j = 0; j < degree; ++j) {
            result[j] = gfMultiply(result[j], root);
            if (j + 1 < degree)
                result[j] ^= result[j + 1];
        }
        root = gfMultiply(root, 0x02);
    }
    return result;
}

// Polynomial long division with the result as a shift register: the factor has to be taken from
// the front byte before that byte is shifted out. The remainder is as long as the divisor and
// forms the block's error-correction bytes.
std::vector<std::uint8_t> rsRemainder(const std::vector<std::uint8_t> &data, const std::vector<std::uint8_t> &divisor)
{
    std::vector<std::uint8_t> result(divisor.size(), 0);
    for (std::uint8_t b : data) {
        const std::uint8_t factor = b ^ result.front();
        result.erase(result.begin());
        result.push_back(0);
        for (size_t i = 0; i < result.size(); ++i)
            result[i] ^= gfMultiply(divisor[i], factor);
    }
    return result;
}

// Collects bits with the most significant first, so append(0x4, 4) adds 0, 1, 0, 0. Call bytes()
// only when the length is a multiple of eight, since the output is sized by whole bytes.
class BitBuffer
{
public:
    void append(unsigned value, int bits)
    {
        for (int i = bits - 1; i >= 0; --i)
            m_bits.push_back((value >> i) & 1);
    }
    int size() const { return int(m_bits.size()); }
    std::vector<std::uint8_t> bytes() const
    {
        std::vector<std::uint8_t> out(m_bits.size() / 8, 0);
        for (size_t i = 0; i < m_bits.size(); ++i)
            out[i >> 3] |= std::uint8_t(m_bits[i] << (7 - (i & 7)));
        return out;
    }

private:
    std::vector<bool> m_bits;
};

// Mode, count, bytes, terminator and padding, then the blocks with their
// error correction, interleaved.
QByteArray codewordsFor(const QByteArray &bytes, int version)
{
    const int capacityBits = dataCodewords(version) * 8;
    BitBuffer buffer;
    buffer.append(0x4, 4); // byte mode
    // The count field widens to 16 bits at version 10; encodeBytes uses the same widths when it
    // checks the fit, and the two must agree.
    buffer.append(unsigned(bytes.size()), version < 10 ? 8 : 16);
    for (char c : bytes)
        buffer.append(std::uint8_t(c), 8);
    // The header takes 12 or 20 bits, so the terminator's four bits also complete the last byte:
    // 14 bytes in version 1 fill 124 of 128 bits before it.
    buffer.append(0, std::min(4, capacityBits - buffer.size()));
    buffer.append(0, (8 - buffer.size() % 8) % 8);
    // The XOR switches the pad byte between 0xEC and 0x11 until the data capacity is full.
    for (std::uint8_t pad = 0xEC; buffer.size() < capacityBits; pad ^= 0xEC ^ 0x11)
        buffer.append(pad, 8);
    const std::vector<std::uint8_t> data = buffer.bytes();

    const int blocks = kBlocks[version];
    const int ecc = kEccPerBlock[version];
    // When the codewords don't divide evenly, the later blocks carry one data byte more. Version
    // 10 has 346 % 5 = 1 long block and four short ones of 346 / 5 - 26 = 43 bytes: 4 * 43 + 44 =
    // 216.
    const int shortBlocks = blocks - kTotalCodewords[version] % blocks;
    const int shortData = kTotalCodewords[version] / blocks - ecc;
    const std::vector<std::uint8_t> divisor = rsDivisor(ecc);
    std::vector<std::vector<std::uint8_t>> dataBlocks, eccBlocks;
    size_t offset = 0;
    for (int i = 0; i < blocks; ++i) {
        const int length = shortData + (i < shortBlocks ? 0 : 1);
        std::vector<std::uint8_t> block(data.begin() + offset, data.begin() + offset + length);
        offset += length;
        eccBlocks.push_back(rsRemainder(block, divisor));
        dataBlocks.push_back(std::move(block));
    }
    QByteArray out;
    // Takes one byte from each block in turn, so damage in one spot is spread over several blocks.
    // The last pass, i == shortData, finds a byte in the long blocks only.
    for (int i = 0; i <= shortData; ++i) {
        for (const auto &block : dataBlocks) {
            if (i < int(block.size()))
                out.append(char(block[i]));
        }
    }
    for (int i = 0; i < ecc; ++i) {
        for (const auto &block : eccBlocks)
            out.append(char(block[i]));
    }
    return out;
}

// True where the mask flips the cell at column x, row y; mask 7 falls to the default case.
bool maskBit(int mask, int x, int y)
{
    switch (mask) {
    case 0:
        return (x + y) % 2 == 0;
    case 1:
        return y % 2 == 0;
    case 2:
        return x % 3 == 0;
    case 3:
        return (x + y) % 3 == 0;
    case 4:
        return (x / 3 + y / 2) % 2 == 0;
    case 5:
        return x * y % 2 + x * y % 3 == 0;
    case 6:
        return (x * y % 2 + x * y % 3) % 2 == 0;
    default:
        return ((x + y) % 2 + x * y % 3) % 2 == 0;
    }
}

} // namespace

QrCode QrCode::encode(const QString &text) { return encodeBytes(text.toUtf8()); }

QrCode QrCode::encodeBytes(const QByteArray &bytes)
{
    for (int version = 1; version <= maxVersion; ++version) {
        const int countBits = version < 10 ? 8 : 16;
        // At version 10, 213 bytes need 4 + 16 + 1704 = 1724 of 1728 bits, while 214 would need
        // 1732 and end in the exception.
        if (4 + countBits + bytes.size() * 8 <= dataCodewords(version) * 8)
            return QrCode(version, codewordsFor(bytes, version));
    }
    throw std::length_error("Text too long for a QR code of version 10");
}

QrCode::QrCode(int version, const QByteArray &codewords)
    : m_version(version), m_size(17 + 4 * version), m_modules(m_size * m_size, false),
      m_isFunction(m_size * m_size, false)
{
    drawFunctionPatterns();
    drawCodewords(codewords);
    long best = LONG_MAX;
    for (int mask = 0; mask < 8; ++mask) {
        applyMask(mask);
        drawFormatBits(mask);
        // The format bits of the mask on trial are drawn before scoring because they count towards
        // the penalty. A tie keeps the lower mask number, as only a smaller score replaces the
        // best.
        const long score = penalty();
        if (score < best) {
            best = score;
            m_mask = mask;
        }
        applyMask(mask); // masking twice undoes it
    }
    applyMask(m_mask);
    // The loop leaves the format bits of mask 7 behind, so they are written again for the chosen
    // mask.
    drawFormatBits(m_mask);
}

bool QrCode::isDark(int x, int y) const
{
    // Coordinates outside the symbol read as light, so a caller may ask for cells of the quiet
    // zone too.
    return x >= 0 && y >= 0 && x < m_size && y < m_size && module(x, y);
}

void QrCode::setFunction(int x, int y, bool dark)
{
    m_modules[y * m_size + x] = dark;
    m_isFunction[y * m_size + x] = true;
}

void QrCode::drawFunctionPatterns()
{
    // The timing lines run the full width and height here; the finders drawn next overwrite their
    // ends, so this order matters.
    for (int i = 0; i < m_size; ++i) {
        setFunction(6, i, i % 2 == 0);
        setFunction(i, 6, i % 2 == 0);
    }
    drawFinder(3, 3);
    drawFinder(m_size - 4, 3);
    drawFinder(3, m_size - 4);
    const std::vector<int> centres = alignmentCentres(m_version);
    const int last = int(centres.size()) - 1;
    // Every pair of centres is a candidate. Version 7 has three centres, so nine pairs less the
    // three corners give six patterns; version 1 has none and the loop doesn't run.
    for (int i = 0; i <= last; ++i) {
        for (int j = 0; j <= last; ++j) {
            // Not over the three finders.
            if ((i == 0 && j == 0) || (i == 0 && j == last) || (i == last && j == 0))
                continue;
            drawAlignment(centres[i], centres[j]);
        }
    }
    drawFormatBits(0); // reserves the cells; the chosen mask is written last
    drawVersion();
}

void QrCode::drawFinder(int cx, int cy)
{
    // Reaches one cell beyond the 7 by 7 finder to include its light separator, ring 4. Part of
    // that ring lies off the symbol and is skipped: with centre 3, an offset of -4 gives -1.
    for (int dy = -4; dy <= 4; ++dy) {
        for (int dx = -4; dx <= 4; ++dx) {
            const int x = cx + dx, y = cy + dy;
            if (x < 0 || y < 0 || x >= m_size || y >= m_size)
                continue;
            const int ring = std::max(std::abs(dx), std::abs(dy));
            setFunction(x, y, ring != 2 && ring != 4);
        }
    }
}

void QrCode::drawAlignment(int cx, int cy)
{
    for (int dy = -2; dy <= 2; ++dy) {
        for (int dx = -2; dx <= 2; ++dx)
            setFunction(cx + dx, cy + dy, std::max(std::abs(dx), std::abs(dy)) != 1);
    }
}

void QrCode::drawFormatBits(int mask)
{
    // Five data bits are followed by a ten-bit BCH remainder. Level M with mask 0 makes all of
    // them zero, and the XOR with 0x5412 keeps such a format from being drawn entirely light.
    const int data = kMediumFormatBits << 3 | mask;
    int remainder = data;
    for (int i = 0; i < 10; ++i)
        remainder = (remainder << 1) ^ ((remainder >> 9) * 0x537);
    const int bits = (data << 10 | remainder) ^ 0x5412;
    const auto bit = [bits](int i) { return ((bits >> i) & 1) != 0; };
    // Beside the top-left finder.
    for (int i = 0; i <= 5; ++i)
        setFunction(8, i, bit(i));
    // Jumps from row 5 to row 7, as row 6 belongs to the timing line; the step from column 7 to
    // column 5 below avoids column 6 in the same way.
    setFunction(8, 7, bit(6));
    setFunction(8, 8, bit(7));
    setFunction(7, 8, bit(8));
    for (int i = 9; i < 15; ++i)
        setFunction(14 - i, 8, bit(i));
    // The copy beside the other two.
    for (int i = 0; i < 8; ++i)
        setFunction(m_size - 1 - i, 8, bit(i));
    for (int i = 8; i < 15; ++i)
        setFunction(8, m_size - 15 + i, bit(i));
    setFunction(8, m_size - 8, true); // the dark module
}

void QrCode::drawVersion()
{
    if (m_version < 7)
        return;
    // Six version bits are followed by a twelve-bit remainder, 18 in all. They are drawn twice, as
    // mirrored 3 by 6 blocks beside the top-right and bottom-left finders.
    int remainder = m_version;
    for (int i = 0; i < 12; ++i)
        remainder = (remainder << 1) ^ ((remainder >> 11) * 0x1F25);
    const long bits = long(m_version) << 12 | remainder;
    for (int i = 0; i < 18; ++i) {
        const bool dark = ((bits >> i) & 1) != 0;
        const int a = m_size - 11 + i % 3, b = i / 3;
        setFunction(a, b, dark);
        setFunction(b, a, dark);
    }
}

void QrCode::drawCodewords(const QByteArray &codewords)
{
    const int totalBits = int(codewords.size()) * 8;
    int i = 0;
    // Two columns at a time from the right, up and down in turn; the
    // vertical timing column is skipped.
    for (int right = m_size - 1; right >= 1; right -= 2) {
        // Moving to 5 keeps the remaining pairs whole: 5 and 4, 3 and 2, 1 and 0.
        if (right == 6)
            right = 5;
        for (int vert = 0; vert < m_size; ++vert) {
            for (int j = 0; j < 2; ++j) {
                const int x = right - j;
                // The direction follows from the column alone and still alternates across the
                // skip: the first pair goes up, the pair at 8 goes up and the pair at 5 goes down.
                const bool upward = ((right + 1) & 2) == 0;
                const int y = upward ? m_size - 1 - vert : vert;
                // Cells left over after the last bit stay light here and are masked like data;
                // version 2 has seven of them.
                if (m_isFunction[y * m_size + x] || i >= totalBits)
                    continue;
                m_modules[y * m_size + x] = ((std::uint8_t(codewords[i >> 3]) >> (7 - (i & 7))) & 1) != 0;
                ++i;
            }
        }
    }
}

void QrCode::applyMask(int mask)
{
    for (int y = 0; y < m_size; ++y) {
        for (int x = 0; x < m_size; ++x) {
            if (!m_isFunction[y * m_size + x] && maskBit(mask, x, y))
                m_modules[y * m_size + x] = !m_modules[y * m_size + x];
        }
    }
}

// The standard's four penalties: runs of one colour, 2 × 2 blocks, finder
// look-alikes and an uneven share of dark cells.
long QrCode::penalty() const
{
    long score = 0;
    const auto lineScore = [&](auto at) {
        long s = 0;
        int run = 0;
        bool colour = false;
        for (int i = 0; i < m_size; ++i) {
            if (i > 0 && at(i) == colour) {
                ++run;
            } else {
                // A run of five costs 3 and each further cell 1, so seven cost 5. The same check
                // after the loop counts a run that ends at the edge.
                if (run >= 5)
                    s += 3 + (run - 5);
                colour = at(i);
                run = 1;
            }
        }
        if (run >= 5)
            s += 3 + (run - 5);
        // 1:1:3:1:1 with four light cells on one side.
        for (int i = 0; i + 7 <= m_size; ++i) {
            static const bool pattern[] = {true, false, true, true, true, false, true};
            bool matches = true;
            for (int k = 0; k < 7 && matches; ++k)
                matches = at(i + k) == pattern[k];
            if (!matches)
                continue;
            // Cells beyond the edge count as light, since the quiet zone lies there. A look-alike
            // costs 40 once, even with light cells on both sides.
            const auto light = [&](int from, int to) {
                for (int k = from; k < to; ++k) {
                    if (k >= 0 && k < m_size && at(k))
                        return false;
                }
                return true;
            };
            if (light(i - 4, i) || light(i + 7, i + 11))
                s += 40;
        }
        return s;
    };
    for (int y = 0; y < m_size; ++y)
        score += lineScore([&](int x) { return module(x, y); });
    for (int x = 0; x < m_size; ++x)
        score += lineScore([&](int y) { return module(x, y); });
    // Blocks may overlap: a 3 by 3 area of one colour holds four of them and costs 12.
    for (int y = 0; y + 1 < m_size; ++y) {
        for (int x = 0; x + 1 < m_size; ++x) {
            const bool c = module(x, y);
            if (module(x + 1, y) == c && module(x, y + 1) == c && module(x + 1, y + 1) == c)
                score += 3;
        }
    }
    int dark = 0;
    for (bool m : m_modules)
        dark += m ? 1 : 0;
    const int total = m_size * m_size;
    // Ten points for each 5 % step passed beyond an even share. With 247 dark cells of 441, (530 +
    // 440) / 441 - 1 = 1, which costs 10.
    const int k = (std::abs(dark * 20 - total * 10) + total - 1) / total - 1;
    score += std::max(0, k) * 10;
    return score;
}
