/*
 * Keeps one list of what runs now, actions of the mediator and exports, and shows a round button
 * while the list has entries, with a card naming them when opened. Signals from the watcher and
 * the export service edit the list and then call update_(), which derives visibility, highlight
 * and card from the list and _isOpen. The card is built afresh by buildCard(), scaled by
 * animateCard() through a graphics effect, and removed by dropCard(), at once or when closing has
 * finished. placeParts() and sizeHint() share the same offsets and must change together.
 */
#include "app/root/running_event_button_widget.h"

#include "app/core/data/services/event_mediator/event_mediator.h"
#include "app/core/data/services/export_data/export_data_service.h"
#include "app/core/data/services/run_event/base_event.h"
#include "app/core/data/utils/exporting_table.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/core/ui/widgets/pause_while_hidden.h"
#include "app/core/ui/widgets/soft_shadow.h"
#include "app/core/ui/widgets/svg_icon.h"
#include "app/root/ongoing_run_watcher.h"

#include <QGraphicsEffect>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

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
            // A turn takes 12 steps of 30 degrees at 50 ms, so 600 ms; the remainder keeps the
            // angle between 0 and 330.
            m_angle = (m_angle + 30) % 360;
            update();
        });
        // Hovered or open, the circle grows to 1.1 in 200 ms, and back.
        m_scale.setParent(this);
        m_scale.setObjectName(QStringLiteral("runningEventsButtonScale"));
        m_scale.setDuration(200);
        // Both ends rest at 1.0 here; scaleTo() sets the real ones before each start.
        m_scale.setStartValue(1.0);
        m_scale.setEndValue(1.0);
        connect(&m_scale, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
            m_shown = v.toReal();
            update();
        });
    }
    // As drawn now; it eases to the target in 200 ms.
    qreal scale() const { return m_shown; }
    // The size is fixed for the largest circle, so growing on hover never changes the layout. With
    // r = 28 the grown circle is 61.6 px across and the widget int(61.6) + 2 = 63 px.
    void setRadius(int r)
    {
        m_radius = r;
        // Room for the 1.1 scale on hover.
        setFixedSize(int(2 * r * 1.1) + 2, int(2 * r * 1.1) + 2);
    }
    void setHighlighted(bool on)
    {
        m_highlighted = on;
        scaleTo();
    }

protected:
    // The spinner's timer runs only while the button is shown; after a pause it goes on from the
    // angle it had.
    void showEvent(QShowEvent *) override { m_spin.start(); }
    void hideEvent(QHideEvent *) override { m_spin.stop(); }
    void enterEvent(QEnterEvent *) override
    {
        m_hovered = true;
        scaleTo();
    }
    void leaveEvent(QEvent *) override
    {
        m_hovered = false;
        scaleTo();
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && m_onPressed)
            m_onPressed();
    }
    // Hover and an open card both ask for the large circle, so leaving the button while the card
    // is open does not shrink it.
    qreal target() const { return m_hovered || m_highlighted ? 1.1 : 1.0; }
    void scaleTo()
    {
        // Starting from the drawn scale lets a change of direction go on without a jump: left at
        // 1.06, the circle eases from 1.06 back to 1.0.
        const qreal from = scale();
        // The scale alone is not enough to stop here: an animation that has just started from 1.0
        // towards 1.1 still shows 1.0, and if the pointer leaves then, it must be turned round.
        if (qFuzzyCompare(from, target()) && m_scale.state() != QAbstractAnimation::Running) {
            update();
            return;
        }
        // start() does nothing on a running animation, so it is stopped first; the new run then
        // takes the full 200 ms.
        m_scale.stop();
        m_scale.setStartValue(from);
        m_scale.setEndValue(target());
        m_scale.start();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal r = m_radius * scale();
        const QPointF c(width() / 2.0, height() / 2.0);
        p.setPen(Qt::NoPen);
        p.setBrush(design().primary);
        p.drawEllipse(c, r, r);
        // The icon and the spinner keep their size in pixels; only the circle follows the scale.
        SvgIcon::paint(&p, QRectF(c.x() - 14.4, c.y() - 16, 28.8, 32), QStringLiteral("assets/icons/ongoing_event.svg"),
                       Qt::white);
        p.setPen(QPen(Qt::white, 2));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise, so the negated angle
        // turns the spinner clockwise. The 270 degree span leaves a quarter open, and the arc's
        // centre lies 5 px below the button's.
        p.drawArc(QRectF(c.x() - 6, c.y() + 5 - 6, 12, 12), -m_angle * 16, 270 * 16);
    }

private:
    std::function<void()> m_onPressed;
    QTimer m_spin;
    QVariantAnimation m_scale;
    int m_radius = 28;
    int m_angle = 0;
    qreal m_shown = 1.0;
    bool m_hovered = false;
    bool m_highlighted = false;
};

// The card's surface with rounded corners over its two soft black shadows
// (10 %: one 8 px down with a 16 px blur, one in place with an 8 px blur,
// both spread by 1), drawn in the margins kept round the card for them.
class Card : public KitWidget
{
public:
    // Left, top, right, bottom for the larger shadow: 16 blur + 1 spread = 17 at the sides, 17 - 8
    // = 9 above and 17 + 8 = 25 below, as it is shifted down by 8. The smaller one needs 8 + 1 = 9
    // all round and fits inside.
    static inline const QMargins shadowRoom{17, 9, 17, 25};

    using KitWidget::KitWidget;

    QRectF cardRect() const { return QRectF(rect()).marginsRemoved(QMarginsF(shadowRoom)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The shadows go first, so that the surface covers their inner part and only the soft rim
        // remains.
        const QRectF card = cardRect();
        SoftShadow{QColor(0, 0, 0, 26), QPointF(0, 8), 16, 1}.paint(p, card, 16);
        SoftShadow{QColor(0, 0, 0, 26), QPointF(0, 0), 8, 1}.paint(p, card, 16);
        QPainterPath path;
        path.addRoundedRect(card, 16, 16);
        p.fillPath(path, design().surface);
    }
    // A click the card receives closes it. The card may be dropped as a result, but through
    // deleteLater(), so it outlives this handler.
    void mouseReleaseEvent(QMouseEvent *) override
    {
        if (auto *owner = qobject_cast<RunningEventButtonWidget *>(parentWidget()))
            owner->toggle();
    }
};

// Draws the widget scaled about its bottom-right corner (the card opening
// and closing).
class ScaleEffect : public QGraphicsEffect
{
public:
    explicit ScaleEffect(QObject *parent = nullptr) : QGraphicsEffect(parent) {}
    void setScale(qreal scale)
    {
        m_scale = scale;
        update();
    }
    qreal scale() const { return m_scale; }

protected:
    void draw(QPainter *painter) override
    {
        QPoint offset;
        const QPixmap source = sourcePixmap(Qt::LogicalCoordinates, &offset);
        // The pixmap counts device pixels, the painter logical ones: at a ratio of 2, a pixmap 660
        // px wide covers 330.
        const QRectF box(offset, QSizeF(source.size()) / source.devicePixelRatio());
        // About the visible card's corner, inside the shadows' room.
        const QPointF corner = box.bottomRight() - QPointF(Card::shadowRoom.right(), Card::shadowRoom.bottom());
        painter->save();
        // Moving the corner to the origin, scaling and moving back leaves the corner fixed: at
        // 0.5, a point 100 px left of it is drawn 50 px left of it. Scales stay between 0 and 1,
        // so the drawing needs no larger bounding rectangle.
        painter->translate(corner);
        painter->scale(m_scale, m_scale);
        painter->translate(-corner);
        painter->drawPixmap(offset, source);
        painter->restore();
    }

private:
    qreal m_scale = 1;
};

} // namespace

RunningEventButtonWidget::RunningEventButtonWidget(std::shared_ptr<OngoingRunWatcher> events,
                                                   std::shared_ptr<ExportDataService> exportData, QWidget *parent)
    : KitWidget(parent), _events(std::move(events)), _exportData(std::move(exportData))
{
    setObjectName(QStringLiteral("runningEventButton"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_button = new RoundButton([this] { toggle(); }, this);
    // Slides in from one size right and down to its place in 700 ms, once.
    _controller = new QVariantAnimation(this);
    _controller->setObjectName(QStringLiteral("runningEventsSlideIn"));
    _controller->setDuration(700);
    _controller->setStartValue(0.0);
    _controller->setEndValue(1.0);
    connect(_controller, &QVariantAnimation::valueChanged, this, [this] { placeParts(); });
    // Opens and closes the card in 200 ms.
    _cardController = new QVariantAnimation(this);
    _cardController->setObjectName(QStringLiteral("runningEventsCardScale"));
    _cardController->setDuration(200);
    _cardController->setStartValue(0.0);
    _cardController->setEndValue(1.0);
    // The card and its effect are looked up at each step, since buildCard() may have replaced both
    // meanwhile. ScaleEffect has no Q_OBJECT, hence dynamic_cast.
    connect(_cardController, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) {
        if (m_card)
            if (auto *effect = dynamic_cast<ScaleEffect *>(m_card->graphicsEffect()))
                effect->setScale(v.toReal());
    });
    // Comes only when the animation reaches its end, not when animateCard() stops it midway.
    // _isOpen tells which way it ran: an open card loses its effect and is painted directly again,
    // a closed one goes.
    connect(_cardController, &QVariantAnimation::finished, this, [this] {
        if (!m_card)
            return;
        if (_isOpen)
            m_card->setGraphicsEffect(nullptr);
        else
            dropCard();
    });
    // The signals below report changes only, so what already runs is read first.
    _init();
    if (_events) {
        // A null event means the action has ended: the entries flagged isEvent go, and a running
        // export stays listed.
        connect(_events.get(), &OngoingRunWatcher::ongoingEventChanged, this, [this](BaseEvent *event) {
            if (event)
                _ongoingEvents.append({event->description(), true});
            else
                _ongoingEvents.removeIf([](const OnGoingEvent &e) { return e.isEvent; });
            update_();
        });
    }
    if (_exportData) {
        // Any status other than exporting, or a record without a table, ends the export's entry.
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
    _controller->start();
}

void RunningEventButtonWidget::_init()
{
    if (BaseEvent *event = _events ? _events->ongoingEvent() : nullptr)
        _ongoingEvents.append({event->description(), true});
    if (auto table = _exportData ? _exportData->currentTable() : std::nullopt)
        _ongoingEvents.append({QStringLiteral("Exportando ") + titleOf(*table), false});
}

int RunningEventButtonWidget::radius() const { return byTier(tier(), 24, 28, 32); }

// With nothing running, update_() sets _isOpen back to false, so the card cannot open empty.
void RunningEventButtonWidget::toggle()
{
    _isOpen = !_isOpen;
    update_();
}

bool RunningEventButtonWidget::isSlidingIn() const
{
    return _controller->state() == QAbstractAnimation::Running;
}

// A card without an effect is fully open and counts as 1; no card counts as 0.
qreal RunningEventButtonWidget::cardScale() const
{
    if (!m_card)
        return 0;
    auto *effect = dynamic_cast<ScaleEffect *>(m_card->graphicsEffect());
    return effect ? effect->scale() : 1.0;
}

bool RunningEventButtonWidget::isCardAnimating() const
{
    return _cardController->state() == QAbstractAnimation::Running;
}

// Clears m_card at once, so later calls no longer see the card, while the object itself lives
// until the event loop deletes it. The size is worked out after that, when sizeHint() covers the
// button alone.
void RunningEventButtonWidget::dropCard()
{
    if (!m_card)
        return;
    m_card->hide();
    m_card->deleteLater();
    m_card = nullptr;
    m_cardOpen = false;
    updateGeometry();
    adjustSize();
    emit changed();
}

// Must follow each change of the list or of _isOpen. An empty list closes the card and hides the
// widget.
void RunningEventButtonWidget::update_()
{
    if (_ongoingEvents.isEmpty())
        _isOpen = false;
    setVisible(!_ongoingEvents.isEmpty());
    static_cast<RoundButton *>(m_button)->setHighlighted(_isOpen);
    // Stays true while the card is closing, because only dropCard() resets it.
    const bool wasOpen = m_cardOpen;
    // Open: the card is rebuilt from the list. Closing while visible: it shrinks first. Otherwise,
    // as when the last entry has gone and the widget is hidden, it is dropped without animation.
    if (_isOpen) {
        buildCard();
        // A new entry on a card standing open swaps the card without animation. A card reopened
        // while it closes has wasOpen set, so the running animation is what tells that it must
        // grow again.
        if (!wasOpen || isCardAnimating())
            animateCard(true);
    } else if (wasOpen && m_card && isVisible()) {
        // Scaled away first, then gone.
        animateCard(false);
        // The widget keeps the card's size during the shrinking; dropCard() updates the geometry
        // and emits changed() at the end.
        return;
    } else {
        dropCard();
    }
    updateGeometry();
    adjustSize();
    emit changed();
}

void RunningEventButtonWidget::animateCard(bool open)
{
    if (!m_card)
        return;
    // A turn midway starts from the scale reached: closing caught at 0.4 reopens from 0.4 to 1.0.
    // It is read before the animation gets new ends, which would alter the current value.
    const qreal from = isCardAnimating() ? _cardController->currentValue().toReal() : (open ? 0.0 : 1.0);
    auto *effect = dynamic_cast<ScaleEffect *>(m_card->graphicsEffect());
    if (!effect) {
        effect = new ScaleEffect(m_card);
        m_card->setGraphicsEffect(effect);
    }
    // A new effect starts at scale 1 and would show the card in full before the first step.
    effect->setScale(from);
    _cardController->stop();
    _cardController->setStartValue(from);
    _cardController->setEndValue(open ? 1.0 : 0.0);
    _cardController->start();
}

// Replaces the card as a whole, so texts, widths and fonts match the list and the tier of this
// moment. Placing it is left to placeParts().
void RunningEventButtonWidget::buildCard()
{
    QGraphicsEffect *scaling = nullptr;
    if (m_card) {
        // A new list while the card opens: the new card takes the scaling on.
        if (m_card->graphicsEffect())
            scaling = new ScaleEffect;
        // Hidden now, as deletion waits for the event loop and both cards would show until then.
        m_card->hide();
        m_card->deleteLater();
        m_card = nullptr;
    }
    if (!_isOpen)
        return;
    m_cardOpen = true;
    const AppDesign &d = design();
    const WidthTier t = tier();
    const bool wide = t == WidthTier::wide;
    auto *card = new Card(this);
    m_card = card;
    m_card->setObjectName(QStringLiteral("runningEventsCard"));
    const QMargins room = Card::shadowRoom;
    // The shadows' room is added to the visible width: 296 becomes 296 + 17 + 17 = 330.
    m_card->setFixedWidth(byTier(t, 296, 311, 379) + room.left() + room.right());
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(room.left(), room.top(), room.right(), room.bottom() + 8);
    // The sun icons pulse, opacity 0.6 to 1.2 (shown as full above 1) every
    // 960 ms, for as long as the card stands (paused while it is hidden).
    auto *pulse = new QVariantAnimation(m_card);
    pulse->setObjectName(QStringLiteral("runningEventsPulse"));
    pulse->setDuration(960);
    // Opacity passes 1.0 after 640 of the 960 ms, stays full for the other 320 and then falls back
    // to 0.6.
    pulse->setStartValue(0.6);
    pulse->setEndValue(1.2);
    pulse->setLoopCount(-1);
    new PauseWhileHidden(m_card, pulse);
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
        auto *sun = new IconButton(row);
        sun->setObjectName(QStringLiteral("runningEntryPulse"));
        sun->setIcon(QStringLiteral("assets/icons/light_mode_icon.svg"));
        sun->setTint(d.primary);
        sun->setIconSize(iconSize);
        // The icon button serves as a picture here, so clicks pass through it to the row.
        sun->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *opacity = new QGraphicsOpacityEffect(sun);
        opacity->setOpacity(0.6);
        sun->setGraphicsEffect(opacity);
        // The effect is the connection's context, so the link ends when the effect is deleted.
        connect(pulse, &QVariantAnimation::valueChanged, opacity,
                [opacity](const QVariant &v) { opacity->setOpacity(std::min(1.0, v.toReal())); });
        line->addWidget(sun);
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
    // animateCard() or the next step of the running animation gives this effect its scale.
    if (scaling)
        m_card->setGraphicsEffect(scaling);
    m_card->show();
    pulse->start();
}

void RunningEventButtonWidget::onCancel()
{
    // Taken when the dialog opens. If that action ends and another starts before the user
    // confirms, the ticket no longer matches and the new action is left running.
    const OngoingRunWatcher::Ticket ticket = _events ? _events->current() : OngoingRunWatcher::Ticket{};
    // Held weakly, so an open dialog does not keep the watcher alive.
    std::weak_ptr<OngoingRunWatcher> events = _events;
    // showDialog() returns the route only after the callback has been handed over, so both share
    // this holder, filled afterwards. The QPointer turns null once the dialog is gone.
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

// Leaves out the shadow room at the right and bottom, where the offset from the corner takes its
// place. With offset 46 and a card 330 wide, the width is 330 - 17 + 46 = 359.
QSize RunningEventButtonWidget::sizeHint() const
{
    const QSize button = m_button->size();
    if (!m_card)
        return button;
    const QMargins room = Card::shadowRoom;
    const int offset = byTier(tier(), 46, 54, 62);
    const QSize card = m_card->sizeHint().expandedTo(m_card->size());
    return {std::max(button.width(), card.width() - room.right() + offset),
            card.height() - room.bottom() + offset};
}

// Radius, card width and fonts depend on the tier and are fixed when set, so they are applied anew
// here.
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
    placeParts();
}

void RunningEventButtonWidget::placeParts()
{
    // While sliding in, everything stands (1 - t) of the size right and down.
    const qreal t = _controller ? _controller->currentValue().toReal() : 1.0;
    // With a width of 63 and t = 0.5 the shift is qRound(31.5) = 32 px. Children are clipped to
    // the widget, so the parts emerge from its edge.
    const QPoint slide(qRound((1 - t) * width()), qRound((1 - t) * height()));
    m_button->move(QPoint(width() - m_button->width(), height() - m_button->height()) + slide);
    if (m_card) {
        // The visible card keeps its distance from the corner; its shadows
        // take the margins round it.
        const QMargins room = Card::shadowRoom;
        const int offset = byTier(tier(), 46, 54, 62);
        const QSize card = m_card->sizeHint().expandedTo(m_card->size());
        // At the size from sizeHint() the card starts at the left edge: 359 - 46 - 330 + 17 = 0.
        m_card->setGeometry(QRect(width() - offset - card.width() + room.right(),
                                  height() - offset - card.height() + room.bottom(), card.width(), card.height())
                                .translated(slide));
    }
}
