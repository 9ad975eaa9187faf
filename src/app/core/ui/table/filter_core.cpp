/*
 * Turns the user's date and time picks into two date-time bounds and hands them to the screen as
 * filters. The constructor seeds m_start and m_end from the props; each pick in the date or time
 * fields then goes through FilterBounds, which merges it into the bound on its side, and the
 * merged value is reported at once. filter() makes filters of whichever bounds are set, while the
 * clear button just calls onClear. Both end in closeDialog(), as do the cancel button and the
 * close mark. The layout is built once, and applyMeasures() later adjusts it by position.
 */
#include "app/core/ui/table/filter_core.h"

#include "app/core/models/date_filter.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/table/filter_bounds.h"
#include "app/core/ui/table/filter_calendar_widget.h"
#include "app/core/ui/table/filter_timer_widget.h"
#include "app/core/ui/widgets/icon_button.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

FilterCore::FilterCore(Props props, QWidget *parent) : KitWidget(parent), m_props(std::move(props))
{
    setObjectName(QStringLiteral("filterCore"));
    m_start = FilterBounds::initialStart(m_props.startDate, m_props.startTime);
    m_end = FilterBounds::initialEnd(m_props.endDate, m_props.endTime);
    // The child widgets receive copies of this closure, so it looks up m_props.now at each call;
    // an empty function falls back to the system clock.
    const auto now = [this] { return m_props.now ? m_props.now() : QDateTime::currentDateTime(); };

    // The effect works from the widget's painted pixels, so the shadow follows the rounded panel
    // of paintEvent() and not the square widget.
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(QColor(0, 0, 0, 64));
    shadow->setOffset(0, 4);
    shadow->setBlurRadius(2);
    setGraphicsEffect(shadow);

    m_title = new QLabel(QStringLiteral("Filtros"), this);
    m_closeMark = new IconButton(this);
    m_closeMark->setObjectName(QStringLiteral("filterClose"));
    m_closeMark->setIcon(QStringLiteral("assets/icons/close.svg"));
    m_closeMark->setOnPressed([this] { closeDialog(); });

    m_dates = new FilterCalendarWidget(
        {.startDate = m_props.startDate,
            .endDate = m_props.endDate,
            .onStartDate =
                [this](const QDate &date) {
                    // The bound is stored before it is reported, so onStartDate receives the date
                    // already merged with what m_start held, and start() agrees with it.
                    m_start = FilterBounds::pickStartDate(m_start, date);
                    if (m_props.onStartDate)
                        m_props.onStartDate(*m_start);
                },
            .onEndDate =
                [this](const QDate &date) {
                    m_end = FilterBounds::pickEndDate(m_end, date);
                    if (m_props.onEndDate)
                        m_props.onEndDate(*m_end);
                },
            .today = [now] { return now().date(); }},
        this);
    m_times = new FilterTimerWidget(
        {.startTime = m_props.startTime,
            .endTime = m_props.endTime,
            .onStartTime =
                [this, now](const QTime &time) {
                    // A time alone is no point in time, so the current moment goes along with the
                    // bound so far. The callback gets both the bare time and the merged bound.
                    m_start = FilterBounds::pickStartTime(m_start, time, now());
                    if (m_props.onStartTime)
                        m_props.onStartTime(time, *m_start);
                },
            .onEndTime =
                [this, now](const QTime &time) {
                    m_end = FilterBounds::pickEndTime(m_end, time, now());
                    if (m_props.onEndTime)
                        m_props.onEndTime(time, *m_end);
                },
            .now = [now] { return now().time(); }},
        this);

    m_cancel = new ButtonCore({.label = QStringLiteral("Cancelar"), .onPressed = [this] { closeDialog(); },
                                  .type = ButtonType::outline},
        this);
    m_clear = new ButtonCore({.label = QStringLiteral("Limpar Filtro"),
                                 .onPressed =
                                     [this] {
                                         // The bounds held here are left as they are; dropping the
                                         // values is up to the screen, which owns them.
                                         if (m_props.onClear)
                                             m_props.onClear();
                                         closeDialog();
                                     },
                                 .type = ButtonType::outline},
        this);
    m_filter = new ButtonCore({.label = QStringLiteral("Filtrar"), .onPressed = [this] { filter(); }}, this);

    // applyMeasures() finds its gaps by index: 0 is the title row, 1 the gap below it, 2 the
    // fields, 3 the buttons. Inserting an item before the fields means changing the indices there
    // too.
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(16, 16, 16, 16);
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(m_title);
    titleRow->addStretch();
    titleRow->addWidget(m_closeMark);
    m_column->addLayout(titleRow);
    m_column->addSpacing(32);
    auto *fields = new QVBoxLayout;
    fields->setContentsMargins(16, 0, 16, 0);
    fields->addWidget(m_dates);
    fields->addSpacing(32);
    fields->addWidget(m_times);
    fields->addSpacing(32);
    // Reparenting makes this dialog the owner, so the widget is deleted along with it. Without
    // one, the gaps before and after simply follow each other.
    if (m_props.extraFilters) {
        m_props.extraFilters->setParent(this);
        fields->addWidget(m_props.extraFilters);
    }
    fields->addSpacing(32);
    m_column->addLayout(fields);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    buttons->addWidget(m_clear);
    buttons->addSpacing(16);
    buttons->addWidget(m_filter);
    m_column->addLayout(buttons);
    // Has to come after the layout is complete, since it reaches into m_column by index.
    applyMeasures();
}

void FilterCore::applyMeasures()
{
    const AppDesign &d = design();
    const bool wide = tier() == WidthTier::wide;
    setFixedWidth(tier() == WidthTier::narrow ? 648 : 785);
    m_title->setFont((wide ? d.h4() : d.p1()).font(font()));
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, d.text);
    m_title->setPalette(palette);
    m_closeMark->setTint(d.primary);
    m_closeMark->setIconSize(wide ? 25 : 20);
    // Gaps by tier: title to fields, between rows, after the screen's filters.
    if (auto *gap = m_column->itemAt(1)->spacerItem())
        gap->changeSize(0, wide ? 32 : 8);
    // The cast holds because item 2 was added as a QVBoxLayout in the constructor.
    auto *fields = static_cast<QVBoxLayout *>(m_column->itemAt(2)->layout());
    const int row = wide ? 32 : 16;
    for (int i = 0; i < fields->count(); ++i) {
        if (QSpacerItem *s = fields->itemAt(i)->spacerItem()) {
            // The gap that closes the column has its own size. Without extra filters the items are
            // dates, gap, times, gap, gap: on the wide tier the last two add up to 32 + 32 = 64
            // px, otherwise to 16 + 24 = 40 px.
            const bool last = i == fields->count() - 1;
            s->changeSize(0, last ? (wide ? 32 : 24) : row);
        }
    }
    // changeSize() does not notify the layout, so m_column's cached sizes are dropped by hand.
    m_column->invalidate();
}

void FilterCore::rebuild()
{
    // The bounds are taken again from the props, as when first shown.
    m_start = FilterBounds::initialStart(m_props.startDate, m_props.startTime);
    m_end = FilterBounds::initialEnd(m_props.endDate, m_props.endTime);
    // The existing children are measured again rather than replaced, so pointers obtained from
    // dateFields() and the other accessors stay valid.
    applyMeasures();
    KitWidget::rebuild();
}

// The widths repeat those fixed in applyMeasures(); change both together.
QSize FilterCore::sizeHint() const { return {tier() == WidthTier::narrow ? 648 : 785, m_column->sizeHint().height()}; }

void FilterCore::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath panel;
    panel.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(panel, design().surface);
}

// An unset bound adds no filter, so with neither set onFilter gets an empty list, and the dialog
// still closes. The start filter comes before the end one.
void FilterCore::filter()
{
    QList<FilterType> filters;
    if (m_start)
        filters.append(DateFilter::start(*m_start));
    if (m_end)
        filters.append(DateFilter::end(*m_end));
    if (m_props.onFilter)
        m_props.onFilter(filters);
    closeDialog();
}

// Outside a dialog route this does nothing, so the widget can also stand on its own.
void FilterCore::closeDialog()
{
    if (DialogRoute *route = DialogRoute::of(this))
        route->close();
}
