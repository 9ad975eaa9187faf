#include "telegram/src/ui/components/telegram_stepper_component.h"

#include "app/core/ui/widgets/svg_icon.h"
#include "platform/bloc/bloc_subscription.h"
#include "telegram/src/injector/blocs/telegram_bloc.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

// One round marker: a pencil or a digit.
class TelegramStepMarker : public QWidget
{
public:
    using QWidget::QWidget;
    QColor fill, border, glyph;
    bool pencil = false;
    QString digit;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(border, 2));
        p.setBrush(fill);
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
        if (pencil) {
            const QRectF inner = QRectF(rect()).adjusted(width() * 0.28, height() * 0.28, -width() * 0.28,
                                                         -height() * 0.28);
            SvgIcon::paint(&p, inner, QStringLiteral("assets/icons/pencil.svg"), glyph);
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

class StepHitArea : public QWidget
{
public:
    StepHitArea(std::function<void()> onTap, QWidget *parent) : QWidget(parent), m_onTap(std::move(onTap))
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

TelegramStepperComponent::TelegramStepperComponent(std::shared_ptr<TelegramBloc> bloc, std::function<void(int)> onStep,
                                                   QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc)), m_onStep(std::move(onStep)), m_first(new TelegramStepMarker(this)),
      m_second(new TelegramStepMarker(this)), m_firstLabel(new QLabel(kFirstLabel, this)),
      m_secondLabel(new QLabel(kSecondLabel, this))
{
    setObjectName(QStringLiteral("TelegramStepperComponent"));
    m_firstLabel->setAlignment(Qt::AlignHCenter);
    m_secondLabel->setAlignment(Qt::AlignHCenter);
    m_firstHit = new StepHitArea([this] { tap(0); }, this);
    m_firstHit->setObjectName(QStringLiteral("firstStep"));
    m_secondHit = new StepHitArea([this] { tap(1); }, this);
    m_secondHit->setObjectName(QStringLiteral("secondStep"));
    blocListen<TelegramBloc>(*m_bloc, this, [this](const auto &) { rebuild(); });
    rebuild();
}

void TelegramStepperComponent::tap(int step)
{
    const auto state = m_bloc->state();
    if (!state->model.isEnabled || state->step == step || !m_onStep)
        return;
    m_onStep(step);
}

void TelegramStepperComponent::rebuild()
{
    const AppDesign &d = design();
    const auto state = m_bloc->state();
    const bool on = state->model.isEnabled;
    const bool atBots = state->step != 0;

    const bool firstCurrent = on && !atBots;
    m_first->fill = firstCurrent ? d.primary : d.surface;
    m_first->border = on ? d.primary : d.divider;
    m_first->glyph = firstCurrent ? QColor(Qt::white) : (on ? d.primary : d.divider);
    m_first->pencil = firstCurrent;
    m_first->digit = QStringLiteral("1");
    m_second->fill = atBots ? d.primary : d.surface;
    m_second->border = atBots ? d.primary : d.divider;
    m_second->glyph = atBots ? QColor(Qt::white) : d.divider;
    m_second->pencil = atBots;
    m_second->digit = QStringLiteral("2");

    const TextStyle style = fromMedium() ? d.p1({}, 700) : d.p2({}, 700);
    const QColor firstColour = on ? d.primary : d.divider;
    const QColor secondColour = on && atBots ? d.primary : d.divider;
    for (auto [label, colour] : {std::pair{m_firstLabel, firstColour}, std::pair{m_secondLabel, secondColour}}) {
        label->setFont(style.font(font()));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, colour);
        label->setPalette(pal);
        label->adjustSize();
    }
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

void TelegramStepperComponent::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    layoutSteps();
}

void TelegramStepperComponent::layoutSteps()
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

void TelegramStepperComponent::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    const int marker = m_first->width();
    const int x0 = m_first->geometry().right() + 8;
    const int x1 = m_second->geometry().left() - 8;
    if (x1 <= x0)
        return;
    QPainter p(this);
    p.fillRect(QRect(x0, marker / 2 - 1, x1 - x0, 2), m_bloc->state()->step != 0 ? d.primary : d.divider);
}
