/*
 * Draws a pill with its text and keeps a close button inside the right end. sizeHint(), place()
 * and paintEvent() share the same margins and must change together. The widget is 16 pixels wider
 * than the pill, and that strip stays unpainted as the gap to whatever stands on its right.
 */
#include "app/core/ui/table/filter_chip_core.h"

#include "app/core/ui/widgets/icon_button.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kSideMargin = 12;
constexpr int kVerticalMargin = 6;
constexpr int kFreeRight = 16;
} // namespace

FilterChipCore::FilterChipCore(FilterChipModel model, std::function<void()> onRemove, QWidget *parent)
    : KitWidget(parent), m_model(std::move(model)), m_close(new IconButton(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_close->setObjectName(QStringLiteral("chipClose"));
    m_close->setIcon(QStringLiteral("assets/icons/close.svg"));
    m_close->setTint(Qt::white);
    m_close->setOnPressed(std::move(onRemove));
    setAccessibleName(m_model.text());
    rebuild();
}

TextStyle FilterChipCore::textStyle() const
{
    const AppDesign &d = design();
    return tier() == WidthTier::wide ? d.h4(Qt::white) : d.p2(Qt::white);
}

QSize FilterChipCore::sizeHint() const
{
    const QFontMetricsF fm(textStyle().font(font()));
    // In a narrow window, text 80 pixels wide gives 12 + 80 + 16 + 10 + 12 + 16 = 146. place()
    // then puts the close mark at 146 - 16 - 12 - 10 = 108, which is 16 pixels after the text.
    const qreal w = kSideMargin + fm.horizontalAdvance(m_model.text()) + 16 + closeSize() + kSideMargin + kFreeRight;
    const qreal h = kVerticalMargin + qMax<qreal>(fm.height(), closeSize()) + kVerticalMargin;
    return {qCeil(w), qCeil(h)};
}

void FilterChipCore::rebuild()
{
    m_close->setIconSize(closeSize());
    KitWidget::rebuild();
    place();
}

void FilterChipCore::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    place();
}

void FilterChipCore::place()
{
    const int size = closeSize();
    m_close->setGeometry(width() - kFreeRight - kSideMargin - size, (height() - size) / 2, size, size);
}

void FilterChipCore::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal border = byTier(tier(), 1.0, 1.5, 2.0);
    // A pen is drawn centred on its path, so the pill is moved in by half the border to keep the
    // outline from being cut at the widget's edge.
    const QRectF pill = QRectF(0, 0, width() - kFreeRight, height()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    // Half the height is the limit, which makes the ends full half circles: a pill 26 high gets a
    // radius of 13.
    const qreal radius = qMin<qreal>(32, pill.height() / 2);
    p.setPen(QPen(Qt::white, border));
    p.setBrush(d.card);
    p.drawRoundedRect(pill, radius, radius);
    p.setFont(textStyle().font(font()));
    p.setPen(Qt::white);
    p.drawText(QRectF(kSideMargin, 0, pill.width() - 2 * kSideMargin - 16 - closeSize(), height()),
        Qt::AlignLeft | Qt::AlignVCenter, m_model.text());
}
