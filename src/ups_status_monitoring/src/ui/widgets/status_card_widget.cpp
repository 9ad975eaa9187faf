/*
 * Shows one reading as a painted card wrapped in a tooltip. StatusCardWidget owns the model and
 * the tooltip, while StatusCardFace does the painting and reads the model through its owner at
 * each paint. setModel() decides how much work a reading needs: nothing, a repaint, or a repaint
 * and new tooltip properties. Hovering drives an animation of the face's elevation, which moves
 * the card and blends its shadow; at elevation 0 the background comes from a cached picture.
 */
#include "ups_status_monitoring/src/ui/widgets/status_card_widget.h"

#include "app/core/ui/controls/tooltip_core.h"
#include "app/core/ui/widgets/svg_icon.h"
#include "ups_status_monitoring/src/interactor/models/status_card_models.h"
#include "ups_status_monitoring/src/ui/widgets/status_card_metrics.h"
#include "ups_status_monitoring/src/ui/widgets/status_card_shadow.h"
#include "ups_status_monitoring/src/ui/widgets/ups_status_monitoring_assets.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
QColor colorOf(const AppDesign &design, Severity severity)
{
    switch (severity) {
    case Severity::alert:
        return design.alert;
    case Severity::danger:
        return design.danger;
    case Severity::none:
        break;
    }
    // Severity::none ends here, and so would a value outside the enum.
    return design.primary;
}

QColor circleOf(const AppDesign &design, Severity severity)
{
    QColor color = severity == Severity::alert    ? design.alertCard
                   : severity == Severity::danger ? design.dangerCard
                                                  : design.primary;
    // Replaces whatever opacity the colour token had, so the three circles are equally
    // translucent.
    color.setAlphaF(0.3);
    return color;
}

// Blends each channel in a straight line, opacity included: t = 0 gives a and t = 1 gives b.
// Opacities 0.18 and 0.45 give 0.315 at t = 0.5. Keep t within 0 to 1, as fromRgbF() expects
// channels in that range.
QColor mix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}
} // namespace

// The painted card. Everything is drawn here, so a new reading changes a few
// pixels and never the widget tree.
class StatusCardFace : public KitWidget
{
public:
    explicit StatusCardFace(StatusCardWidget *owner) : KitWidget(owner), m_owner(owner), m_rise(new QVariantAnimation(this))
    {
        setObjectName(QStringLiteral("statusCard"));
        setAttribute(Qt::WA_Hover);
        m_rise->setDuration(400);
        m_rise->setStartValue(0.0);
        m_rise->setEndValue(1.0);
        // Each animation step stores the elevation and asks for a repaint; paintEvent() derives
        // the lift and the shadow from it.
        connect(m_rise, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_elevation = value.toReal();
            update();
        });
        rebuild();
    }

    // Written by setHovered() and hideEvent(), and read by StatusCardWidget::isHovered().
    bool hovered = false;

    // The card at rest. The lift while hovered is applied only in paintEvent(), so this rectangle
    // does not move with the animation.
    QRect cardRect() const
    {
        return rect().marginsRemoved(StatusCardMetrics::shadowMargins());
    }

    void rebuild() override
    {
        const QSize card = StatusCardMetrics::of(tier()).card;
        const QMargins m = StatusCardMetrics::shadowMargins();
        setFixedSize(card.width() + m.left() + m.right(), card.height() + m.top() + m.bottom());
        KitWidget::rebuild();
    }

protected:
    void enterEvent(QEnterEvent *event) override
    {
        setHovered(true);
        KitWidget::enterEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        setHovered(false);
        KitWidget::leaveEvent(event);
    }
    // Drops to rest without animating. The animation is stopped before the elevation is cleared,
    // as a running one would write its next value over the zero.
    void hideEvent(QHideEvent *event) override
    {
        // No hover survives a hidden window.
        m_rise->stop();
        hovered = false;
        m_elevation = 0;
        KitWidget::hideEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        const auto &model = m_owner->model();
        if (!model)
            return;
        const AppDesign &d = design();
        const WidthTier t = tier();
        const StatusCardMetrics metrics = StatusCardMetrics::of(t);
        const QColor color = colorOf(d, model->severity());

        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);

        // Resting: a soft black shadow; raised: a larger one in the grade's colour.
        QColor restShadow(0, 0, 0);
        restShadow.setAlphaF(0.18);
        QColor raisedShadow = color;
        raisedShadow.setAlphaF(0.45);
        const qreal e = m_elevation;
        // The whole card, with its icon and text, moves up by as much as 2 pixels, since
        // everything below is placed relative to this rectangle.
        const QRectF card = QRectF(cardRect()).translated(0, -2 * e);
        // The exact comparison works because the falling animation ends on its end value of 0.0
        // and hideEvent() assigns zero.
        if (e == 0) {
            // At rest (nearly always) the shadow and the surface come from a
            // picture made once per size, scale and design.
            p.drawPixmap(0, 0, restingCard(d));
        } else {
            paintBackground(p, card, d, mix(restShadow, raisedShadow, e), e);
        }

        // The icon on its circle, right-aligned inside the padding.
        const qreal r = metrics.iconRadius;
        const QPointF centre(card.right() - StatusCardMetrics::padding - r, card.center().y());
        p.setPen(Qt::NoPen);
        p.setBrush(circleOf(d, model->severity()));
        p.drawEllipse(centre, r, r);
        const QSizeF natural = naturalIconSize(model->iconPath());
        const qreal iconH = metrics.iconHeight;
        // Keeps the picture's proportions at the tier's icon height: a 24 by 48 picture drawn 25
        // high is 12.5 wide. Without a usable natural height the icon is drawn square, which also
        // avoids dividing by zero.
        const qreal iconW = natural.height() > 0 ? iconH * natural.width() / natural.height() : iconH;
        SvgIcon::paint(&p, QRectF(centre.x() - iconW / 2, centre.y() - iconH / 2, iconW, iconH), model->iconPath(),
                       color);

        // The text block on the left, centred vertically.
        const qreal left = card.left() + StatusCardMetrics::padding;
        // The space between the left padding and the icon's circle, less a gap of 8. On a narrow
        // card at rest the circle's centre is at 212 and its radius is 20, so 212 - 20 - 8 - 24
        // leaves 160.
        const qreal textWidth = centre.x() - r - 8 - left;
        QFont titleFont = titleStyle(d, t, *model).withColor(color).font(font());
        QFont unitFont = d.p1().withSize(byTier(t, 24, 40, 55)).withWeight(900).font(font());
        QFont labelFont = labelStyle(d, t).font(font());
        const QString title = model->title();
        const QString unit = model->unit().value_or(QString());
        // split() returns at least one entry even for an empty title, so the last-line index below
        // is never negative.
        const QStringList lines = title.split(QLatin1Char('\n'));

        // Shrink the value (never the caption) when it would run into the icon.
        auto widthOf = [&](const QFont &tf, const QFont &uf) {
            qreal widest = 0;
            for (int i = 0; i < lines.size(); ++i) {
                qreal w = QFontMetricsF(tf).horizontalAdvance(lines.at(i));
                // The unit follows the last line only. The space before it is measured in the
                // title's font, as it is when drawn.
                if (i == lines.size() - 1 && !unit.isEmpty())
                    w += QFontMetricsF(tf).horizontalAdvance(QLatin1Char(' ')) + QFontMetricsF(uf).horizontalAdvance(unit);
                widest = qMax(widest, w);
            }
            return widest;
        };
        const qreal needed = widthOf(titleFont, unitFont);
        if (needed > textWidth && needed > 0) {
            // Value and unit shrink by the same factor, but to no less than half. With 160
            // available, a needed width of 200 gives 0.8, so 55 pixels become 44; a needed width
            // of 400 would give 0.4 and is held at 0.5, leaving the clip below to cut the rest.
            const qreal scale = qMax(0.5, textWidth / needed);
            titleFont.setPixelSize(qMax(1, int(titleFont.pixelSize() * scale)));
            unitFont.setPixelSize(qMax(1, int(unitFont.pixelSize() * scale)));
        }

        // A long caption gets a slightly smaller face rather than being cut.
        const qreal labelWidth = QFontMetricsF(labelFont).horizontalAdvance(model->label());
        // The caption has its own floor of three quarters. A width of 200 in a space of 160 scales
        // by 0.8, and 16 pixels become 12 because the conversion to int drops the fraction.
        if (labelWidth > textWidth && labelWidth > 0)
            labelFont.setPixelSize(qMax(1, int(labelFont.pixelSize() * qMax(0.75, textWidth / labelWidth))));

        // Taken after the shrinking above, so that the heights and baselines match the fonts
        // really drawn.
        const QFontMetricsF tm(titleFont);
        const QFontMetricsF lm(labelFont);
        // Two-line titles sit closer together (line height 0.9).
        const qreal lineStep = lines.size() > 1 ? titleFont.pixelSize() * 0.9 : tm.height();
        // The first line counts with its full height and each further line adds one step. Two
        // lines at 30 pixels have a step of 27.
        const qreal titleHeight = tm.height() + lineStep * (lines.size() - 1);
        const qreal gap = 4;
        const qreal blockHeight = titleHeight + gap + lm.height();
        qreal top = card.center().y() - blockHeight / 2;

        p.save();
        // Keeps text that is still too wide at its smallest scale from running over the icon.
        p.setClipRect(QRectF(left, card.top(), textWidth, card.height()));
        p.setPen(color);
        for (int i = 0; i < lines.size(); ++i) {
            const qreal baseline = top + tm.ascent() + lineStep * i;
            p.setFont(titleFont);
            p.drawText(QPointF(left, baseline), lines.at(i));
            if (i == lines.size() - 1 && !unit.isEmpty()) {
                // The smaller unit shares the title's baseline and starts after a space in the
                // title's font, matching the width measured by widthOf().
                const qreal x = left + tm.horizontalAdvance(lines.at(i) + QLatin1Char(' '));
                p.setFont(unitFont);
                p.drawText(QPointF(x, baseline), unit);
            }
        }
        p.setPen(d.text);
        p.setFont(labelFont);
        p.drawText(QPointF(left, top + titleHeight + gap + lm.ascent()), model->label());
        p.restore();
    }

private:
    static void paintBackground(QPainter &p, const QRectF &card, const AppDesign &d, const QColor &shadow, qreal e)
    {
        // The blur grows from 4 to 6 and the offset from 3 to 4 as the card rises. Fully raised,
        // the shadow reaches 6 pixels beyond the sides and, after the lift of 2, 8 below the
        // resting card, which fits shadowMargins(). Larger figures need larger margins there.
        paintCardShadow(p, card, StatusCardMetrics::radius, shadow, 3, 4 + 2 * e, QPointF(0, 3 + e));
        QPainterPath surface;
        surface.addRoundedRect(card, StatusCardMetrics::radius, StatusCardMetrics::radius);
        p.fillPath(surface, d.surface);
    }

    const QPixmap &restingCard(const AppDesign &d)
    {
        const qreal dpr = devicePixelRatioF();
        // The picture is redrawn when the size, the screen scale or the surface colour changes.
        // The surface is the only design colour paintBackground() reads, so another design colour
        // used there must join this test.
        if (m_resting.isNull() || m_resting.size() != size() * dpr || m_resting.devicePixelRatio() != dpr
            || m_restingSurface != d.surface) {
            QImage image(size() * dpr, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(dpr);
            // A new QImage holds undefined pixels, so it must be cleared before the translucent
            // shadow is painted on it.
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.setRenderHint(QPainter::Antialiasing);
            QColor shadow(0, 0, 0);
            // Must stay equal to restShadow in paintEvent(), or the shadow would jump at the first
            // step of the rise.
            shadow.setAlphaF(0.18);
            paintBackground(p, QRectF(cardRect()), d, shadow, 0);
            p.end();
            m_resting = QPixmap::fromImage(image);
            m_resting.setDevicePixelRatio(dpr);
            m_restingSurface = d.surface;
        }
        return m_resting;
    }

    // Parsed once per picture, not at every paint.
    QSizeF naturalIconSize(const QString &iconPath)
    {
        // Only the latest path and its size are remembered, which is enough for a face that shows
        // one icon at a time.
        if (iconPath != m_iconPath) {
            m_iconPath = iconPath;
            m_iconSize = SvgIcon::naturalSize(iconPath);
        }
        return m_iconSize;
    }

    void setHovered(bool value)
    {
        if (hovered == value)
            return;
        hovered = value;
        m_rise->stop();
        // Starts from the present elevation, so a change of direction midway does not jump:
        // leaving at 0.6 runs from 0.6 to 0, again over the full 400 milliseconds.
        m_rise->setStartValue(m_elevation);
        m_rise->setEndValue(value ? 1.0 : 0.0);
        m_rise->start();
    }

    static TextStyle titleStyle(const AppDesign &d, WidthTier t, const CardStatusModel &model)
    {
        // This model type has title styles of its own; all other models use the second switch.
        if (dynamic_cast<const InternetConnectedCard *>(&model)) {
            switch (t) {
            case WidthTier::narrow:
                return d.h2().withSize(22).withWeight(900);
            case WidthTier::medium:
                return d.h2().withSize(30).withWeight(900);
            case WidthTier::wide:
                return d.c2(std::nullopt);
            }
        }
        switch (t) {
        case WidthTier::narrow:
            return d.h2(std::nullopt, 900);
        case WidthTier::medium:
            return d.c3(std::nullopt);
        case WidthTier::wide:
            break;
        }
        return d.c1(std::nullopt);
    }

    // Every caption in the same face as its neighbours; one too long for its
    // card is made smaller where it is drawn, only as much as it must.
    static TextStyle labelStyle(const AppDesign &d, WidthTier t)
    {
        switch (t) {
        case WidthTier::narrow:
            return d.p1();
        case WidthTier::medium:
            return d.h4();
        case WidthTier::wide:
            break;
        }
        return d.h2();
    }

    StatusCardWidget *m_owner;
    QVariantAnimation *m_rise;
    // From 0 at rest to 1 fully raised.
    qreal m_elevation = 0;
    QPixmap m_resting;
    QColor m_restingSurface;
    QString m_iconPath;
    QSizeF m_iconSize;
};

StatusCardWidget::StatusCardWidget(std::shared_ptr<const CardStatusModel> model, QWidget *parent)
    : KitWidget(parent), m_model(std::move(model))
{
    // Registers the icon resources before the face can be painted with them.
    UpsStatusMonitoringAssets::init();
    setObjectName(QStringLiteral("StatusCardWidget"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_face = new StatusCardFace(this);
    // The tooltip takes the face as its child, so only the tooltip goes into the layout. Both must
    // exist before applyTooltip() uses them.
    m_tooltip = new TooltipCore({.child = m_face, .enabled = false}, this);
    layout->addWidget(m_tooltip);
    applyTooltip();
}

void StatusCardWidget::setModel(std::shared_ptr<const CardStatusModel> model)
{
    // A reading that changes nothing on the card costs no paint.
    if (m_model && model && m_model->showsSameAs(*model)) {
        // Stored even though nothing is repainted, so model() returns the latest reading.
        m_model = std::move(model);
        return;
    }
    // applyTooltip() hides a tooltip that is on screen, so it is called only when the text or
    // grade differs. Going to or from a null model counts as a difference.
    const bool tooltipChanged = !m_model || !model || m_model->explanation() != model->explanation()
                                || m_model->severity() != model->severity();
    m_model = std::move(model);
    if (tooltipChanged)
        applyTooltip();
    m_face->update();
}

QColor StatusCardWidget::severityColor() const
{
    return m_model ? colorOf(design(), m_model->severity()) : design().primary;
}

QRect StatusCardWidget::cardRect() const
{
    // The face sits inside the tooltip, so its rectangle has to be mapped into this widget's
    // coordinates.
    return m_face->cardRect().translated(m_face->mapTo(this, QPoint(0, 0)));
}

bool StatusCardWidget::isHovered() const { return m_face->hovered; }

void StatusCardWidget::rebuild()
{
    // The tooltip's margin depends on the tier and its background on the design, so both are set
    // again here.
    applyTooltip();
    KitWidget::rebuild();
}

void StatusCardWidget::applyTooltip()
{
    const std::optional<QString> text = m_model ? m_model->explanation() : std::nullopt;
    const bool enabled = text.has_value();
    const bool alert = m_model && m_model->severity() == Severity::alert;
    const QMargins margin = byTier(tier(), QMargins(35, 35, 0, 0), QMargins(50, 50, 0, 0), QMargins(200, 75, 0, 0));
    // A grade change replaces a tooltip already on screen.
    if (m_tooltip->tooltip())
        m_tooltip->hideTooltip();
    m_tooltip->setProps({
        .child = m_face,
        .waitDuration = std::chrono::milliseconds(300),
        .title = enabled ? (alert ? QStringLiteral("Alerta!") : QStringLiteral("Perigo!")) : QString(),
        .message = text.value_or(QString()),
        .backgroundColor = severityColor(),
        .margin = margin,
        .enabled = enabled,
    });
}
