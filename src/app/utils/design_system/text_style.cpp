/*
 * Lays a text style over a base font, which supplies the family, size and letter spacing the style
 * leaves unset.
 */
#include "app/utils/design_system/text_style.h"

QFont TextStyle::font(const QFont &base) const
{
    QFont f = base;
    if (!family.isEmpty())
        f.setFamilies({family});
    // QFont rejects pixel sizes of zero or less, hence the minimum of 1; 13.5 rounds to 14.
    if (size)
        f.setPixelSize(qMax(1, qRound(*size)));
    // Not inherited: an unset weight becomes 400 even over a bold base, and italic is likewise
    // overwritten.
    f.setWeight(static_cast<QFont::Weight>(weight.value_or(400)));
    if (letterSpacing)
        f.setLetterSpacing(QFont::AbsoluteSpacing, *letterSpacing);
    f.setItalic(italic);
    return f;
}
