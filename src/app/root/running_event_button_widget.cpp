#include "app/root/running_event_button_widget.h"

#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/export_data/export_data_service.h"
#include "app/core/data/services/run_event/base_event.h"
#include "app/core/data/utils/exporting_table.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/core/ui/widgets/svg_icon.h"
#include "app/root/ongoing_run_watcher.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The primary-coloured circle with the running icon and a small spinner.
class RoundButton : public KitWidget
{
public:
    RoundButton(std::function<void()> onPressed, QWidget *parent) : KitWidget(parent), m_onPressed(std::move(onPressed))
    {
        setObjectName(QStringLiteral("runningEventsRoundButton"));
        setCursor(Qt::PointingHandCursor);
        m_spin.setInterval(50);
        connect(&m_spin, &QTimer::timeout, this, [this] {
            m_angle = (m_angle + 30) % 360;
            update();
        });
    }
    void setRadius(int r)
    {
        m_radius = r;
        // Room for the 1.1 scale on hover.
        setFixedSize(int(2 * r * 1.1) + 2, int(2 * r * 1.1) + 2);
    }
    void setHighlighted(bool on)
    {
        m_highlighted = on;
        update();
    }

protected:
    void showEvent(QShowEvent *) override { m_spin.start(); }
    void hideEvent(QHideEvent *) override { m_spin.stop(); }
    void enterEvent(QEnterEvent *) override
    {
        m_hovered = true;
        update();
    }
    void leaveEvent(QEvent *) override
    {
        m_hovered = false;
        update();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_onPressed)
            m_onPressed();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal r = m_radius * (m_hovered || m_highlighted ? 1.1 : 1.0);
        const QPointF c(width() / 2.0, height() / 2.0);
        p.setPen(Qt::NoPen);
        p.setBrush(design().primary);
        p.drawEllipse(c, r, r);
        SvgIcon::paint(&p, QRectF(c.x() - 14.4, c.y() - 16, 28.8, 32), QStringLiteral("assets/icons/ongoing_event.svg"),
                       Qt::white);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(c.x() - 6, c.y() + 5 - 6, 12, 12), -m_angle * 16, 270 * 16);
    }

private:
    std::function<void()> m_onPressed;
    QTimer m_spin;
    int m_radius = 28;
    int m_angle = 0;
    bool m_hovered = false;
    bool m_highlighted = false;
};

// The card's surface with rounded corners.
class Card : public KitWidget
{
public:
    using KitWidget::KitWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 16, 16);
        p.fillPath(path, design().surface);
    }
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (auto *owner = qobject_cast<RunningEventButtonWidget *>(parentWidget()))
            owner->toggle();
    }
};

} // namespace

RunningEventButtonWidget::RunningEventButtonWidget(std::shared_ptr<OngoingRunWatcher> events,
                                                   std::shared_ptr<ExportDataService> exportData, QWidget *parent)
    : KitWidget(parent), _events(std::move(events)), _exportData(std::move(exportData))
{
    setObjectName(QStringLiteral("runningEventButton"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_button = new RoundButton([this] { toggle(); }, this);
    _init();
    if (_events) {
        connect(_events.get(), &OngoingRunWatcher::ongoingEventChanged, this, [this](BaseEvent *event) {
            if (event)
                _ongoingEvents.append({event->description(), true});
            else
                _ongoingEvents.removeIf([](const OnGoingEvent &e) { return e.isEvent; });
            update_();
        });
    }
    if (_exportData) {
        connect(_exportData.get(), &ExportDataService::progress, this, [this](const ExportDataNotificationType &record) {
            if (record.status == ExportingStatus::exporting && record.table)
                _ongoingEvents.append({QStringLiteral("Exportando ") + titleOf(*record.table), false});
            else
                _ongoingEvents.removeIf([](const OnGoingEvent &e) { return !e.isEvent; });
            update_();
        });
        connect(_exportData.get(), &ExportDataService::failed, this, [this](const ExportingExceptionPtr &error) {
            // A refused second export leaves the running one listed.
            if (dynamic_cast<const ConcurrentExportError *>(error.get()))
                return;
            _ongoingEvents.removeIf([](const OnGoingEvent &e) { return !e.isEvent; });
            update_();
        });
    }
    update_();
}

void RunningEventButtonWidget::_init()
{
    if (BaseEvent *event = _events ? _events->ongoingEvent() : nullptr)
        _ongoingEvents.append({event->description(), true});
    if (auto table = _exportData ? _exportData->currentTable() : std::nullopt)
        _ongoingEvents.append({QStringLiteral("Exportando ") + titleOf(*table), false});
}

int RunningEventButtonWidget::radius() const { return byTier(tier(), 24, 28, 32); }

void RunningEventButtonWidget::toggle()
{
    _isOpen = !_isOpen;
    update_();
}

void RunningEventButtonWidget::update_()
{
    if (_ongoingEvents.isEmpty())
        _isOpen = false;
    setVisible(!_ongoingEvents.isEmpty());
    static_cast<RoundButton *>(m_button)->setHighlighted(_isOpen);
    buildCard();
    updateGeometry();
    adjustSize();
    emit changed();
}

void RunningEventButtonWidget::buildCard()
{
    if (m_card) {
        m_card->hide();
        m_card->deleteLater();
        m_card = nullptr;
    }
    if (!_isOpen)
        return;
    const AppDesign &d = design();
    const WidthTier t = tier();
    const bool wide = t == WidthTier::wide;
    m_card = new Card(this);
    m_card->setObjectName(QStringLiteral("runningEventsCard"));
    m_card->setFixedWidth(byTier(t, 296, 311, 379));
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(0, 0, 0, 8);
    column->setSpacing(0);
    auto *heading = new QLabel(QStringLiteral("EXECUTANDO"), m_card);
    heading->setObjectName(QStringLiteral("runningEventsHeading"));
    heading->setFont(byTier(t, d.p2({}, 900), d.p1({}, 900), d.h4({}, 900)).font(font()));
    heading->setStyleSheet(QStringLiteral("color: %1; padding: 16px; background: transparent;").arg(d.text.name()));
    column->addWidget(heading);
    auto *divider = new QWidget(m_card);
    divider->setFixedHeight(1);
    divider->setStyleSheet(QStringLiteral("background: %1;").arg(d.text.name()));
    column->addWidget(divider);
    for (const OnGoingEvent &entry : _ongoingEvents) {
        auto *row = new QWidget(m_card);
        row->setObjectName(QStringLiteral("runningEntry:") + entry.description);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(16, 16, 16, 16);
        const int iconSize = t == WidthTier::narrow ? 15 : 20;
        auto *pulse = new IconButton(row);
        pulse->setIcon(QStringLiteral("assets/icons/light_mode_icon.svg"));
        pulse->setTint(d.primary);
        pulse->setIconSize(iconSize);
        pulse->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(pulse);
        auto *label = new QLabel(entry.description, row);
        label->setObjectName(QStringLiteral("runningEntryText"));
        label->setWordWrap(true);
        label->setFont((wide ? d.p1({}, 900) : d.p2({}, 900)).font(font()));
        label->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(d.text.name()));
        line->addWidget(label, 1);
        if (entry.isEvent) {
            auto *stop = new IconButton(row);
            stop->setObjectName(QStringLiteral("runningEntryStop"));
            stop->setIcon(QStringLiteral("assets/icons/close.svg"));
            stop->setTint(d.danger);
            stop->setIconSize(t == WidthTier::narrow ? 15 : 25);
            stop->setOnPressed([this] { onCancel(); });
            line->addWidget(stop);
        }
        column->addWidget(row);
    }
    m_card->adjustSize();
    m_card->show();
}

void RunningEventButtonWidget::onCancel()
{
    const OngoingRunWatcher::Ticket ticket = _events ? _events->current() : OngoingRunWatcher::Ticket{};
    std::weak_ptr<OngoingRunWatcher> events = _events;
    auto route = std::make_shared<QPointer<DialogRoute>>();
    PopupCore::Props props;
    props.title = QStringLiteral("Deseja interromper o evento em andamento?");
    props.subtitle = QStringLiteral("A interrupção de eventos em andamento não anula os próximos agendados com base na "
                                    "configuração da frequência dos mesmos.");
    props.status = PopupStatus::error;
    props.secondaryText = QStringLiteral("Cancelar");
    props.primaryText = QStringLiteral("Interromper Evento");
    props.onPrimary = [events, ticket, route] {
        // Only the action the stop icon stood for.
        if (auto watcher = events.lock(); watcher && watcher->isOngoing(ticket) && watcher->mediator())
            watcher->mediator()->cancelLastEvent();
        if (*route)
            (*route)->close();
    };
    DialogOptions options;
    options.barrierDismissible = false;
    *route = showDialog(this, new PopupCore(std::move(props)), options);
}

QSize RunningEventButtonWidget::sizeHint() const
{
    const QSize button = m_button->size();
    if (!m_card)
        return button;
    const int offset = byTier(tier(), 46, 54, 62);
    const QSize card = m_card->sizeHint().expandedTo(m_card->size());
    return {std::max(button.width(), card.width() + offset), card.height() + offset};
}

void RunningEventButtonWidget::rebuild()
{
    static_cast<RoundButton *>(m_button)->setRadius(radius());
    if (_isOpen)
        buildCard();
    updateGeometry();
    adjustSize();
    emit changed();
}

void RunningEventButtonWidget::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    m_button->move(width() - m_button->width(), height() - m_button->height());
    if (m_card) {
        const int offset = byTier(tier(), 46, 54, 62);
        const QSize card = m_card->sizeHint().expandedTo(m_card->size());
        m_card->setGeometry(width() - offset - card.width(), height() - offset - card.height(), card.width(),
                            card.height());
    }
}
