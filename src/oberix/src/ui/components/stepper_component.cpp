#include "oberix/src/ui/components/stepper_component.h"

#include "app/core/ui/widgets/svg_icon.h"
#include "oberix/src/interactor/oberix_bloc.h"
#include "platform/bloc/bloc_subscription.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

using namespace Oberix;

// One round marker: an icon or a digit in a ring.
class Marker : public QWidget
{
public:
    using QWidget::QWidget;
    QColor fill, border, glyph;
    QString icon;
    QString digit;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(border, 2));
        p.setBrush(fill);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        if (!icon.isEmpty()) {
            const QRectF inner = QRectF(rect()).adjusted(width() * 0.28, height() * 0.28, -width() * 0.28,
                                                         -height() * 0.28);
            SvgIcon::paint(&p, inner, icon, glyph);
            return;
        }
        QFont f = font();
        f.setBold(true);
        f.setPixelSize(qRound(height() * 0.5));
        p.setFont(f);
        p.setPen(glyph);
        p.drawText(rect(), Qt::AlignCenter, digit);
    }
};

namespace {

// A transparent area over a marker and its label that takes the clicks.
class HitArea : public QWidget
{
public:
    HitArea(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
};

} // namespace

StepperComponent::Look StepperComponent::lookOf(const OberixState &state)
{
    const bool on = state.model.isEnabled;
    const bool second = state.step == 1;
    return Look{
        .firstEditIcon = !second && on,
        .firstHighlighted = on,
        .secondEditIcon = second,
        .secondHighlighted = second,
        .secondLabelHighlighted = second && on,
        .clickable = on,
    };
}

StepperComponent::StepperComponent(std::shared_ptr<OberixBloc> bloc, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc)), m_first(new Marker(this)), m_second(new Marker(this)),
      m_firstLabel(new QLabel(kFirstLabel, this)), m_secondLabel(new QLabel(kSecondLabel, this))
{
    setObjectName(QStringLiteral("StepperComponent"));
    setCursor(Qt::PointingHandCursor);
    m_firstLabel->setAlignment(Qt::AlignHCenter);
    m_secondLabel->setAlignment(Qt::AlignHCenter);
    m_firstHit = new HitArea([this] { tapFirst(); }, this);
    m_firstHit->setObjectName(QStringLiteral("firstStep"));
    m_secondHit = new HitArea([this] { tapSecond(); }, this);
    m_secondHit->setObjectName(QStringLiteral("secondStep"));
    blocListen<OberixBloc>(*m_bloc, this, [this](const auto &) { rebuild(); });
    rebuild();
}

void StepperComponent::tapFirst()
{
    if (lookOf(*m_bloc->state()).clickable)
        m_bloc->add<ChangePageEvent>(0);
}

void StepperComponent::tapSecond()
{
    const auto state = m_bloc->state();
    if (lookOf(*state).clickable)
        m_bloc->add<ChangePageEvent>(1, state->model.domain, state->model.accessKey, state->model.secretKey);
}

void StepperComponent::rebuild()
{
    const AppDesign &d = design();
    m_look = lookOf(*m_bloc->state());
    const QColor grey = d.divider;
    const QString edit = QStringLiteral("assets/icons/pencil.svg");

    m_first->border = m_look.firstHighlighted ? d.primary : grey;
    m_first->fill = m_look.firstEditIcon ? d.primary : d.surface;
    m_first->glyph = m_look.firstEditIcon ? QColor(Qt::white) : m_first->border;
    m_first->icon = m_look.firstEditIcon ? edit : QString();
    m_first->digit = QStringLiteral("1");
    m_second->border = m_look.secondHighlighted ? d.primary : grey;
    m_second->fill = m_look.secondEditIcon ? d.primary : d.surface;
    m_second->glyph = m_look.secondEditIcon ? QColor(Qt::white) : m_second->border;
    m_second->icon = m_look.secondEditIcon ? edit : QString();
    m_second->digit = QStringLiteral("2");

    const TextStyle style = fromMedium() ? d.p1({}, 700) : d.p2({}, 700);
    for (auto [label, colour] : {std::pair{m_firstLabel, m_look.firstHighlighted ? d.primary : grey},
                                 std::pair{m_secondLabel, m_look.secondLabelHighlighted ? d.primary : grey}}) {
        label->setFont(style.font(font()));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, colour);
        label->setPalette(pal);
        label->adjustSize();
    }
    const Qt::CursorShape cursor = m_look.clickable ? Qt::PointingHandCursor : Qt::ArrowCursor;
    m_firstHit->setCursor(cursor);
    m_secondHit->setCursor(cursor);
    const int marker = tier() == WidthTier::narrow ? 25 : 30;
    m_first->setFixedSize(marker, marker);
    m_second->setFixedSize(marker, marker);
    setMinimumHeight(marker + 8 + qMax(m_firstLabel->sizeHint().height(), m_secondLabel->sizeHint().height()));
    layoutSteps();
    m_first->update();
    m_second->update();
    update();
    KitWidget::rebuild();
}

void StepperComponent::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    layoutSteps();
}

void StepperComponent::layoutSteps()
{
    const int marker = m_first->width();
    const int labelTop = marker + 8;
    const int firstWidth = m_firstLabel->sizeHint().width();
    const int secondWidth = m_secondLabel->sizeHint().width();
    m_first->move(firstWidth / 2 - marker / 2, 0);
    m_second->move(width() - secondWidth / 2 - marker / 2, 0);
    m_firstLabel->setGeometry(0, labelTop, firstWidth, m_firstLabel->sizeHint().height());
    m_secondLabel->setGeometry(width() - secondWidth, labelTop, secondWidth, m_secondLabel->sizeHint().height());
    m_firstHit->setGeometry(0, 0, firstWidth, height());
    m_secondHit->setGeometry(width() - secondWidth, 0, secondWidth, height());
    m_firstHit->raise();
    m_secondHit->raise();
}

void StepperComponent::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    const int marker = m_first->width();
    const int x0 = m_first->geometry().right() + 8;
    const int x1 = m_second->geometry().left() - 8;
    if (x1 <= x0)
        return;
    QPainter p(this);
    p.fillRect(QRect(x0, marker / 2 - 1, x1 - x0, 2), m_look.secondHighlighted ? d.primary : d.divider);
}

void StepperComponent::showEvent(QShowEvent *event)
{
    rebuild();
    KitWidget::showEvent(event);
}
