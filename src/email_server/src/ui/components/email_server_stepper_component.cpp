#include "email_server/src/ui/components/email_server_stepper_component.h"

#include "app/core/ui/widgets/svg_icon.h"
#include "email_server/src/interactor/email_server_bloc.h"
#include "platform/bloc/bloc_subscription.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

// One round marker of the stepper.
class StepMarker : public QWidget
{
public:
    using QWidget::QWidget;
    QColor fill, border, glyph;
    QString icon;  // svg, or empty for the digit
    QString digit;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(border, 2));
        p.setBrush(fill);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        const QRectF inner = QRectF(rect()).adjusted(width() * 0.28, height() * 0.28, -width() * 0.28,
                                                     -height() * 0.28);
        if (!icon.isEmpty()) {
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

bool isSettingsState(const EmailServerState *state) { return dynamic_cast<const EmailServerSettingsState *>(state); }
bool isAlertsState(const EmailServerState *state) { return dynamic_cast<const EmailServerAlertsState *>(state); }

// A transparent area over a marker and its label that takes the taps.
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

EmailServerStepperComponent::EmailServerStepperComponent(std::shared_ptr<EmailServerBloc> bloc, QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc)), m_first(new StepMarker(this)), m_second(new StepMarker(this)),
      m_firstLabel(new QLabel(kFirstLabel, this)), m_secondLabel(new QLabel(kSecondLabel, this))
{
    setObjectName(QStringLiteral("EmailServerStepperComponent"));
    setCursor(Qt::PointingHandCursor);
    m_firstHit = new HitArea([this] { tapFirst(); }, this);
    m_firstHit->setObjectName(QStringLiteral("firstStep"));
    m_secondHit = new HitArea([this] { tapSecond(); }, this);
    m_secondHit->setObjectName(QStringLiteral("secondStep"));
    blocListen<EmailServerBloc>(*m_bloc, this, [this](const auto &) { rebuild(); });
    rebuild();
}

QWidget *EmailServerStepperComponent::firstStep() const { return m_firstHit; }
QWidget *EmailServerStepperComponent::secondStep() const { return m_secondHit; }

void EmailServerStepperComponent::tapFirst()
{
    if (!isSettingsState(m_bloc->state().get()))
        m_bloc->add<ChangeStepEvent>(0);
}

bool EmailServerStepperComponent::secondReachable() const
{
    const auto state = m_bloc->state();
    return state->hasSavedSettings && state->isEnabled;
}

void EmailServerStepperComponent::tapSecond()
{
    if (secondReachable() && !isAlertsState(m_bloc->state().get()))
        m_bloc->add<ChangeStepEvent>(1);
}

void EmailServerStepperComponent::mouseReleaseEvent(QMouseEvent *event) { KitWidget::mouseReleaseEvent(event); }

void EmailServerStepperComponent::rebuild()
{
    const AppDesign &d = design();
    const auto state = m_bloc->state();
    const bool settings = isSettingsState(state.get());
    const bool second = isAlertsState(state.get()) && state->step == 1;
    const bool atOne = state->step == 1;

    m_first->fill = settings ? d.primary : d.surface;
    m_first->border = d.primary;
    m_first->glyph = settings ? QColor(Qt::white) : d.primary;
    m_first->icon = settings ? QStringLiteral("assets/icons/pencil.svg") : QStringLiteral("assets/icons/check.svg");
    m_second->fill = atOne ? d.primary : d.surface;
    m_second->border = atOne ? d.primary : d.divider;
    m_second->glyph = atOne ? QColor(Qt::white) : d.divider;
    m_second->icon = atOne ? QStringLiteral("assets/icons/pencil.svg") : QString();
    m_second->digit = QStringLiteral("2");

    const TextStyle style = fromMedium() ? d.p1({}, 700) : d.p2({}, 700);
    for (auto [label, colour] : {std::pair{m_firstLabel, d.primary}, std::pair{m_secondLabel, second ? d.primary : d.divider}}) {
        label->setFont(style.font(font()));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, colour);
        label->setPalette(pal);
        label->adjustSize();
    }
    m_secondHit->setCursor(secondReachable() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    const int marker = tier() == WidthTier::narrow ? 25 : 30;
    m_first->setFixedSize(marker, marker);
    m_second->setFixedSize(marker, marker);
    setMinimumHeight(marker + 8 + m_firstLabel->sizeHint().height());
    layoutSteps();
    m_first->update();
    m_second->update();
    update();
    KitWidget::rebuild();
}

void EmailServerStepperComponent::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    layoutSteps();
}

void EmailServerStepperComponent::layoutSteps()
{
    const int marker = m_first->width();
    const int labelTop = marker + 8;
    const int firstWidth = m_firstLabel->sizeHint().width();
    const int secondWidth = m_secondLabel->sizeHint().width();
    const int firstCentre = firstWidth / 2;
    const int secondCentre = width() - secondWidth / 2;
    m_first->move(firstCentre - marker / 2, 0);
    m_second->move(secondCentre - marker / 2, 0);
    m_firstLabel->setGeometry(0, labelTop, firstWidth, m_firstLabel->sizeHint().height());
    m_secondLabel->setGeometry(width() - secondWidth, labelTop, secondWidth, m_secondLabel->sizeHint().height());
    m_firstHit->setGeometry(0, 0, firstWidth, height());
    m_secondHit->setGeometry(width() - secondWidth, 0, secondWidth, height());
    m_firstHit->raise();
    m_secondHit->raise();
}

void EmailServerStepperComponent::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    const int marker = m_first->width();
    const int x0 = m_first->geometry().right() + 8;
    const int x1 = m_second->geometry().left() - 8;
    if (x1 <= x0)
        return;
    QPainter p(this);
    p.fillRect(QRect(x0, marker / 2 - 1, x1 - x0, 2), m_bloc->state()->step == 1 ? d.primary : d.divider);
}

void EmailServerStepperComponent::showEvent(QShowEvent *event)
{
    rebuild();
    KitWidget::showEvent(event);
}
