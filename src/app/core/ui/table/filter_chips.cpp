/*
 * Turns filters into chips on a strip that scrolls sideways between two arrow buttons. setProps()
 * decides whether new chips are needed, then refreshes sizes and arrows through rebuild(). Arrow
 * presses and mouse drags both move the horizontal scroll bar, which is hidden but still holds the
 * position. Its valueChanged signal calls note(), which copies position and maximum into m_offset
 * and m_maxOffset, and the arrows work out their next target from these.
 */
#include "app/core/ui/table/filter_chips.h"

#include "app/core/ui/widgets/icon_button.h"

#include <QEasingCurve>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVariantAnimation>

namespace {
const QString kRangeFormat = QStringLiteral("dd/MM/yyyy HH:mm");
} // namespace

// Folds all date filters into one chip that comes first, then adds a chip for each choice filter
// in the order given. Of several start or end bounds, the first of each counts.
QList<FilterChips::Chip> FilterChips::buildChips(const QList<FilterType> &filters, const QDateTime &now)
{
    QList<Chip> chips;
    std::optional<QDateTime> start, end;
    bool anyDate = false;
    for (const FilterType &filter : filters) {
        if (filter.kind != FilterType::Kind::date)
            continue;
        anyDate = true;
        if (filter.bound == DateAndTime::start && !start)
            start = filter.value.toDateTime();
        if (filter.bound == DateAndTime::end && !end)
            end = filter.value.toDateTime();
    }
    if (anyDate) {
        // A missing start becomes 1999, and any start before 2000 selects the text without "De".
        // With only an end of 05/03/2024 18:15 the chip reads " Até 05/03/2024 18:15"; with only a
        // start, the range runs up to `now`.
        const QDateTime from = start.value_or(QDateTime(QDate(1999, 1, 1), QTime(0, 0)));
        const QDateTime to = end.value_or(now);
        const QString text = from < QDateTime(QDate(2000, 1, 1), QTime(0, 0))
            ? QStringLiteral(" Até ") + to.toString(kRangeFormat)
            : QStringLiteral("De ") + from.toString(kRangeFormat) + QStringLiteral(" até ") + to.toString(kRangeFormat);
        // One key stands for both bounds, so the chip's close mark reports the whole range.
        chips.append({{text, std::nullopt}, QStringLiteral("created_at")});
    }
    for (const FilterType &filter : filters) {
        if (filter.kind != FilterType::Kind::choice)
            continue;
        std::optional<QString> value;
        // Without a usable value the chip shows its label alone.
        if (filter.value.isValid() && !filter.value.isNull())
            value = filter.value.toString() == QStringLiteral("minutes") ? QStringLiteral("Teste bateria (minutos)")
                                                                         : filter.value.toString();
        chips.append({{filter.label, value}, filter.column});
    }
    return chips;
}

FilterChips::FilterChips(Props props, QWidget *parent)
    : KitWidget(parent), m_scroll(new QScrollArea(this)), m_strip(new QWidget), m_left(new IconButton(this)),
      m_right(new IconButton(this)), m_animation(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_left->setObjectName(QStringLiteral("chipsLeft"));
    m_right->setObjectName(QStringLiteral("chipsRight"));
    m_left->setIcon(QStringLiteral("assets/icons/arrow_left.svg"));
    m_right->setIcon(QStringLiteral("assets/icons/arrow_right.svg"));
    m_left->setIconSize(20);
    m_right->setIconSize(20);
    m_left->setOnPressed([this] { scrollTo(m_offset - 200); });
    m_right->setOnPressed([this] {
        const qreal left = qMax<qreal>(0, m_maxOffset - m_scroll->horizontalScrollBar()->value());
        // With 100 pixels or less remaining, the step is just what remains. Otherwise it is 200,
        // which scrollTo() limits: at 300 of 450 the target 500 becomes 450.
        scrollTo(m_offset + (left <= 100 ? left : 200));
    });

    m_scroll->setObjectName(QStringLiteral("chipsScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(false);
    m_scroll->setStyleSheet(QStringLiteral("background: transparent;"));
    m_scroll->viewport()->setAutoFillBackground(false);
    // Drags are read from the viewport's mouse events in eventFilter().
    m_scroll->viewport()->installEventFilter(this);
    m_strip->setAttribute(Qt::WA_TranslucentBackground);
    auto *row = new QHBoxLayout(m_strip);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // The strip takes the size of its chips and not of the viewport, so it can be wider than the
    // scroll area and leave something to scroll.
    row->setSizeConstraint(QLayout::SetFixedSize);
    m_scroll->setWidget(m_strip);
    connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { note(); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 0, 0, 0);
    layout->setSpacing(16);
    layout->addWidget(m_left);
    layout->addWidget(m_scroll);
    layout->addWidget(m_right);

    m_animation->setDuration(600);
    m_animation->setEasingCurve(QEasingCurve::InCubic);
    connect(m_animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &v) { m_scroll->horizontalScrollBar()->setValue(qRound(v.toReal())); });
    // A run that moves nothing emits no valueChanged from the bar, so the stored position and
    // maximum are refreshed here too.
    connect(m_animation, &QVariantAnimation::finished, this, [this] { note(); });

    // This comes last because it fills the strip's layout and sizes the widgets set up above.
    setProps(std::move(props));
}

void FilterChips::setProps(Props props)
{
    // Compared before m_props is replaced. A strip without chips never counts as the same, so the
    // first call always goes through rebuildChips().
    const bool sameChips = props.filters == m_props.filters && !m_strip->findChildren<FilterChipCore *>().isEmpty();
    m_props = std::move(props);
    if (!sameChips)
        rebuildChips();
    rebuild();
}

void FilterChips::rebuildChips()
{
    auto *row = static_cast<QHBoxLayout *>(m_strip->layout());
    // Later: a chip's own close mark may be what asked for new chips.
    for (FilterChipCore *chip : m_strip->findChildren<FilterChipCore *>(Qt::FindDirectChildrenOnly)) {
        row->removeWidget(chip);
        chip->hide();
        // Without a parent, a chip that still waits for its deletion is no longer found by chips()
        // or by the search in setProps().
        chip->setParent(nullptr);
        chip->deleteLater();
    }
    for (const Chip &chip : buildChips(m_props.filters, m_props.now ? m_props.now() : QDateTime::currentDateTime())) {
        const QString column = chip.column;
        // The column is copied into the callback, while onRemove is looked up at the time of the
        // press. Chips that are kept across setProps() therefore call the newest handler.
        row->addWidget(new FilterChipCore(chip.model, [this, column] {
            if (m_props.onRemove)
                m_props.onRemove(column);
        }, m_strip));
    }
    m_strip->adjustSize();
}

QList<FilterChipCore *> FilterChips::chips() const
{
    return m_strip->findChildren<FilterChipCore *>(Qt::FindDirectChildrenOnly);
}

int FilterChips::scrollWidth() const
{
    // Part of the given width is held back, and the result stops at 0: a wide window with 1000
    // gives 680, a narrow one with 200 gives 0.
    return qMax(0, m_props.width - (tier() == WidthTier::wide ? 320 : 280));
}

QSize FilterChips::sizeHint() const
{
    // Follows the layout from left to right: margin, arrow, gap, scroll area, gap, arrow. A scroll
    // width of 680 gives 768. The height never falls below the 20 pixels of an arrow.
    return {16 + 20 + 16 + scrollWidth() + 16 + 20, qMax(20, m_strip->sizeHint().height())};
}

void FilterChips::rebuild()
{
    m_scroll->setMinimumWidth(0);
    // This is an upper limit and not a fixed width, so the scroll area may also end up narrower.
    m_scroll->setMaximumWidth(scrollWidth());
    m_scroll->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_scroll->setFixedHeight(qMax(20, m_strip->sizeHint().height()));
    m_strip->adjustSize();
    paintArrows();
    updateGeometry();
    KitWidget::rebuild();
}

void FilterChips::note()
{
    m_offset = m_scroll->horizontalScrollBar()->value();
    m_maxOffset = m_scroll->horizontalScrollBar()->maximum();
    paintArrows();
}

void FilterChips::paintArrows()
{
    const AppDesign &d = design();
    m_left->setTint(leftArrowActive() ? QColor(Qt::white) : d.disabled);
    m_right->setTint(rightArrowActive() ? QColor(Qt::white) : d.disabled);
}

void FilterChips::scrollTo(qreal target)
{
    QScrollBar *bar = m_scroll->horizontalScrollBar();
    // Limited before the run starts, so that the animation spends no time on positions the bar
    // cannot take.
    target = qBound<qreal>(bar->minimum(), target, bar->maximum());
    m_animation->stop();
    // Starts from where the bar stands now, so a press during a running scroll goes on from there
    // without a jump.
    m_animation->setStartValue(qreal(bar->value()));
    m_animation->setEndValue(target);
    m_animation->start();
}

bool FilterChips::eventFilter(QObject *watched, QEvent *event)
{
    // The strip follows drags by mouse as well as by touch.
    if (watched == m_scroll->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *e = static_cast<QMouseEvent *>(event);
            m_dragging = true;
            m_dragFrom = e->position().toPoint();
            m_dragStartValue = m_scroll->horizontalScrollBar()->value();
            break;
        }
        case QEvent::MouseMove:
            if (m_dragging) {
                auto *e = static_cast<QMouseEvent *>(event);
                // Measured from the press and not from the last move, so rounding does not add up.
                // Pressed at x = 90 with the bar at 100, a move to x = 40 sets it to 150; the bar
                // itself limits the value to its range.
                m_scroll->horizontalScrollBar()->setValue(m_dragStartValue - (e->position().toPoint().x() - m_dragFrom.x()));
            }
            break;
        case QEvent::MouseButtonRelease: m_dragging = false; break;
        default: break;
        }
    }
    // The drag events are passed on as well, so watching them does not take them from the
    // viewport.
    return KitWidget::eventFilter(watched, event);
}
