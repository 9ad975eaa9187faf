/*
 * Draws one legend item at a fixed size that depends on the width tier and on whether it is
 * loading. sizeHint() and paintEvent() share the same dot, gap and bar figures, so a change to one
 * has to be matched in the other. setLoading() starts or ends the sweep ticker and then calls
 * rebuild(), because the two looks differ in size.
 */
#include "ups_status_monitoring/src/ui/widgets/label_widget.h"

#include "app/core/ui/widgets/loading_sweep.h"

#include <QFontMetricsF>
#include <QPainter>

namespace {
constexpr int kDotTextGap = 8;

qreal dotRadius(WidthTier t) { return byTier<qreal>(t, 7.5, 10, 12.5); }
qreal loadingDot(WidthTier t) { return byTier<qreal>(t, 20, 25, 35); }
QSizeF loadingBar(WidthTier t) { return byTier(t, QSizeF(45, 15), QSizeF(60, 20), QSizeF(73, 29)); }
} // namespace

LabelWidget::LabelWidget(QString text, QColor AppDesign::*color, QWidget *parent)
    : KitWidget(parent), m_text(std::move(text)), m_color(color)
{
    setObjectName(QStringLiteral("LabelWidget"));
    rebuild();
}

void LabelWidget::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    // The sweep repaints only while there is one to show.
    if (m_loading && !m_ticker) {
        m_ticker = new LoadingSweepTicker(this);
    } else if (!m_loading && m_ticker) {
        // Deleted at once and cleared, so that a later setLoading(true) creates a new ticker.
        delete m_ticker;
        m_ticker = nullptr;
    }
    rebuild();
}

// The member pointer is resolved at each call, so the colour follows the current design instead of
// being stored.
QColor LabelWidget::color() const { return design().*m_color; }

QFont LabelWidget::textFont() const
{
    const AppDesign &d = design();
    return byTier(tier(), d.p2(), d.p1(), d.h4()).font(font());
}

QSize LabelWidget::sizeHint() const
{
    const WidthTier t = tier();
    if (m_loading) {
        const QSizeF bar = loadingBar(t);
        const qreal dot = loadingDot(t);
        // toSize() rounds to the nearest pixel and may round down; the extra pixel keeps the edges
        // from being cut. A 20 dot, the 8 gap and a 45 by 15 bar give 73 by 20, so 74 by 21.
        return QSizeF(dot + kDotTextGap + bar.width(), qMax(dot, bar.height())).toSize() + QSize(1, 1);
    }
    const QFontMetricsF fm(textFont());
    const qreal dot = dotRadius(t) * 2;
    return QSizeF(dot + kDotTextGap + fm.horizontalAdvance(m_text), qMax(dot, fm.height())).toSize() + QSize(1, 1);
}

void LabelWidget::rebuild()
{
    setFixedSize(sizeHint());
    KitWidget::rebuild();
}

void LabelWidget::paintEvent(QPaintEvent *)
{
    const WidthTier t = tier();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal mid = height() / 2.0;
    if (m_loading) {
        const qreal dot = loadingDot(t);
        LoadingSweep::paintCircle(p, QPointF(dot / 2, mid), dot / 2);
        const QSizeF bar = loadingBar(t);
        LoadingSweep::paintRoundedRect(p, QRectF(QPointF(dot + kDotTextGap, mid - bar.height() / 2), bar),
                                       bar.height() / 2);
        return;
    }
    const qreal r = dotRadius(t);
    p.setPen(Qt::NoPen);
    p.setBrush(color());
    p.drawEllipse(QPointF(r, mid), r, r);
    const QFont f = textFont();
    const QFontMetricsF fm(f);
    p.setFont(f);
    p.setPen(design().text);
    // drawText() takes the baseline, so the ascent is added to the top of a line centred on the
    // dot.
    p.drawText(QPointF(2 * r + kDotTextGap, mid - fm.height() / 2 + fm.ascent()), m_text);
}
