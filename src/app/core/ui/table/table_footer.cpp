/*
 * Paints the bar under the table and reports paging and rows-per-page choices to its owner. The
 * constructor builds the parts once; apply() then sets texts, gaps, visibility and enabled states
 * from m_props, on new props and on rebuild. Static helpers turn the page numbers into the range
 * text, the button states and the target page. A click does not change the page here: a callback
 * goes out, and the bar changes when new props come in. The rows-per-page list is built anew at
 * each opening and dropped through closeRowsMenu().
 */
#include "app/core/ui/table/table_footer.h"

#include "app/core/ui/table/anchored_menu.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/core/ui/widgets/svg_icon.h"

#include <QFontMetricsF>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// One style serves measuring, eliding and painting alike; if they differed, a text could be cut at
// its own size hint.
TextStyle footerStyle(const AppDesign &d, WidthTier tier, int weight = 400)
{
    return byTier(tier, d.p2(Qt::white, weight), d.p1(Qt::white, weight), d.h3(Qt::white, weight));
}

// The rows-per-page button: the down arrow and the current value in a box.
class RowsPerPageButton : public KitWidget {
public:
    RowsPerPageButton(std::function<void()> onTap, QWidget *parent) : KitWidget(parent), m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("rowsPerPageButton"));
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    void setValue(int value)
    {
        m_value = value;
        // The width follows the number of digits, so the layout has to measure the button again.
        updateGeometry();
        update();
    }
    int value() const { return m_value; }

    // Adds up the same pieces that paintEvent() draws, so the two must change together. At the
    // medium tier that is 8 + 20 + 16 + 8 = 52 px plus the width of the number.
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(valueStyle().font(font()));
        const int inset = tier() == WidthTier::wide ? 16 : 8;
        return {qCeil(inset + arrow() + 16 + fm.horizontalAdvance(QString::number(m_value)) + inset),
            qCeil(4 + qMax<qreal>(arrow(), fm.height()) + 4)};
    }

protected:
    int arrow() const { return tier() == WidthTier::narrow ? 15 : 20; }
    TextStyle valueStyle() const
    {
        const AppDesign &d = design();
        return byTier(tier(), d.p2(), d.p1(), d.h4());
    }
    void paintEvent(QPaintEvent *) override
    {
        const AppDesign &d = design();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(d.secondaryText, 0.5));
        p.setBrush(d.surface);
        // Half of the 0.5 px pen is taken off each side, so the outline stays inside the widget.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.25, 0.25, -0.25, -0.25), 4, 4);
        const int inset = tier() == WidthTier::wide ? 16 : 8;
        SvgIcon::paint(&p, QRectF(inset, (height() - arrow()) / 2.0, arrow(), arrow()),
            QStringLiteral("assets/icons/arrow_down.svg"), d.text);
        p.setFont(valueStyle().font(font()));
        p.setPen(d.text);
        p.drawText(QRectF(inset + arrow() + 16, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter,
            QString::number(m_value));
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        // A press that is dragged off the button and released outside it does not count as a tap.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    std::function<void()> m_onTap;
    int m_value = 10;
};

// One entry of the rows-per-page menu, 48 px high.
class RowsPerPageEntry : public KitWidget {
public:
    RowsPerPageEntry(int value, std::function<void()> onTap, QWidget *parent)
        : KitWidget(parent), m_value(value), m_onTap(std::move(onTap))
    {
        // rowsPerPageEntry() looks the entry up by this name, so the two patterns must match.
        setObjectName(QStringLiteral("rowsPerPage_%1").arg(value));
        setFixedHeight(48);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override { return {69, 48}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const AppDesign &d = design();
        QPainter p(this);
        if (m_hovered) {
            QColor hover = d.text;
            hover.setAlphaF(0.06);
            p.fillRect(rect(), hover);
        }
        p.setFont((tier() == WidthTier::wide ? d.p1() : d.p2()).font(font()));
        p.setPen(d.text);
        p.drawText(rect().adjusted(16, 0, -16, 0), Qt::AlignLeft | Qt::AlignVCenter, QString::number(m_value));
    }
    void enterEvent(QEnterEvent *) override { m_hovered = true; update(); }
    void leaveEvent(QEvent *) override { m_hovered = false; update(); }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    int m_value;
    std::function<void()> m_onTap;
    bool m_hovered = false;
};

// The rows-per-page list, on the surface colour the table's rows share,
// inside a divider-coloured line that shows where it ends over them.
class RowsPerPagePanel : public KitWidget {
public:
    using KitWidget::KitWidget;
    // Entries are 48 px high with no spacing or margins between them, so four options would need
    // 192 px.
    QSize sizeHint() const override { return {69, 48 * int(TableFooter::rowsPerPageOptions.size())}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 5, 5);
        p.fillPath(shape, design().surface);
        p.strokePath(shape, QPen(design().divider, 1));
    }
};

} // namespace

// Gives an empty string when there is nothing to count, which apply() takes as the sign to hide
// the range. On page 2 of 4, with 10 per page and 35 items, first = 20 - 10 + 1 = 11 and last =
// 20, so the text is "11 a 20 de 35".
QString TableFooter::rangeText(int page, int rowsPerPage, int totalItems, int totalPages, int rowsShown)
{
    if (totalItems < 1 || rowsPerPage < 1)
        return {};
    // A page outside the range is pulled back into it, and zero pages count as one, so first is at
    // least 1.
    const int shown = qBound(1, page, qMax(1, totalPages));
    const int first = shown * rowsPerPage - rowsPerPage + 1;
    // On page 3 of 3, with 10 per page, 35 items and 10 rows shown, last begins as 35 and is then
    // cut to 21 + 10 - 1 = 30.
    int last = shown >= totalPages ? totalItems : shown * rowsPerPage;
    // The last page ends at its last row: live rows under a filter add to
    // the total, not to the page count, and a full page keeps its length.
    if (shown >= totalPages && rowsShown > 0)
        last = qMin(last, first + rowsShown - 1);
    // Both ends are capped by the total: page 3 of 3 with 10 per page, 12 items and no rows shown
    // reads "12 a 12 de 12" instead of starting at 21.
    return QStringLiteral("%1 a %2 de %3").arg(qMin(first, totalItems)).arg(qMin(last, totalItems)).arg(totalItems);
}

// The order is that of m_paging: first, previous, next, last. Page 1 of 3 gives false, false,
// true, true; page 1 with zero pages turns all four off.
std::array<bool, 4> TableFooter::enabledButtons(int page, int totalPages)
{
    const bool back = page > 1;
    const bool on = page < totalPages;
    return {back, back, on, on};
}

// A step above 1 means the last page and 0 means the first; other steps are added, so -1 from page
// 4 gives 3. The result is not clamped: it relies on apply() disabling the buttons that would
// leave the range.
int TableFooter::pageForStep(int step, int page, int totalPages)
{
    if (step > 1)
        return totalPages;
    if (step == 0)
        return 1;
    return page + step;
}

TableFooter::TableFooter(Props props, QWidget *parent) : KitWidget(parent), m_props(std::move(props))
{
    setObjectName(QStringLiteral("tableFooter"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_range = new TotalItems(this);
    m_rangeGap = new QWidget(this);
    m_legend = new SeveritySubtitles(this);
    m_rowsLabel = new QLabel(QStringLiteral("Linhas por página:"), this);
    m_rowsButton = new RowsPerPageButton([this] { openRowsMenu(); }, this);

    auto *bar = new QHBoxLayout(this);
    // The extra 3 px above and below match the dark strips that paintEvent() draws along both
    // edges.
    bar->setContentsMargins(16, 8 + 3, 16, 8 + 3);
    bar->setSpacing(0);
    // The parts spread with equal space between them, never less than a
    // minimum gap, so neighbours never touch.
    const auto gap = [bar] {
        // The layout owns the spacer; m_gaps keeps the pointer so that apply() can resize it for
        // the tier.
        auto *spacer = new QSpacerItem(0, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
        bar->addSpacerItem(spacer);
        bar->setStretch(bar->count() - 1, 1);
        return spacer;
    };
    bar->addWidget(m_range);
    bar->addWidget(m_rangeGap);
    m_gaps[0] = gap();
    bar->addWidget(m_legend);
    m_gaps[1] = gap();
    auto *rows = new QHBoxLayout;
    rows->setSpacing(0);
    rows->addWidget(m_rowsLabel);
    // This spacer is item 1 of the row, and apply() finds it by that index to resize it.
    rows->addSpacing(10);
    rows->addWidget(m_rowsButton);
    bar->addLayout(rows);
    m_gaps[2] = gap();
    static const char *icons[] = {"assets/icons/double_arrow_left.svg", "assets/icons/arrow_left.svg",
        "assets/icons/arrow_right.svg", "assets/icons/double_arrow_right.svg"};
    static const int steps[] = {first, previous, next, last};
    static const char *names[] = {"firstPage", "previousPage", "nextPage", "lastPage"};
    auto *paging = new QHBoxLayout;
    paging->setSpacing(0);
    for (int i = 0; i < 4; ++i) {
        auto *button = new IconButton(this);
        button->setObjectName(QString::fromLatin1(names[i]));
        button->setIcon(QString::fromLatin1(icons[i]));
        const int step = steps[i];
        // m_props is read at the click, so the step counts from the page shown then and not from
        // the one at construction.
        button->setOnPressed([this, step] {
            if (m_props.onChangePage)
                m_props.onChangePage(pageForStep(step, m_props.page, m_props.totalPages));
        });
        paging->addSpacing(8);
        paging->addWidget(button);
        paging->addSpacing(8);
        m_paging[i] = button;
    }
    bar->addLayout(paging);
    apply();
}

// The list's entries hold callbacks into this footer, so the list has to go when the footer does.
TableFooter::~TableFooter() { closeRowsMenu(); }

void TableFooter::setProps(Props props)
{
    m_props = std::move(props);
    apply();
}

void TableFooter::rebuild()
{
    apply();
    KitWidget::rebuild();
}

void TableFooter::apply()
{
    const AppDesign &d = design();
    const WidthTier t = tier();
    const QString range =
        rangeText(m_props.page, m_props.rowsPerPage, m_props.totalItems, m_props.totalPages, m_props.rowsShown);
    m_range->setVisible(!range.isEmpty());
    // While there is no range text, this fixed-width gap stands in for it at the left end of the
    // bar.
    m_rangeGap->setVisible(range.isEmpty());
    m_rangeGap->setFixedWidth(byTier(t, 75, 115, 129));
    m_range->setText(range);
    QPalette white = m_rowsLabel->palette();
    white.setColor(QPalette::WindowText, Qt::white);
    m_range->setPalette(white);
    m_rowsLabel->setPalette(white);
    m_rowsLabel->setFont(footerStyle(d, t, 900).font(font()));
    m_legend->setVisible(m_props.showSettings);
    const int minGap = t == WidthTier::narrow ? 12 : 16;
    for (int i = 0; i < 3; ++i) {
        // Without the legend its following gap goes, so the rest stay evenly spaced.
        if (i == 1 && !m_props.showSettings)
            m_gaps[i]->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
        else
            m_gaps[i]->changeSize(minGap, 0, QSizePolicy::MinimumExpanding, QSizePolicy::Minimum);
    }
    // The constructor makes m_rowsButton a RowsPerPageButton, and this unchecked cast relies on
    // that.
    static_cast<RowsPerPageButton *>(m_rowsButton)->setValue(m_props.rowsPerPage);
    if (auto *rows = qobject_cast<QHBoxLayout *>(layout()->itemAt(layout()->count() - 3)->layout())) {
        if (QSpacerItem *gap = rows->itemAt(1)->spacerItem())
            gap->changeSize(t == WidthTier::wide ? 10 : 8, 0);
    }
    const auto enabled = enabledButtons(m_props.page, m_props.totalPages);
    for (int i = 0; i < 4; ++i) {
        m_paging[i]->setEnabled(enabled[i]);
        m_paging[i]->setTint(enabled[i] ? QColor(Qt::white) : d.hint);
        m_paging[i]->setIconSize(t == WidthTier::wide ? 30 : 20);
    }
    // Resizing a spacer that is already in a layout takes effect only once the layout is
    // invalidated.
    layout()->invalidate();
    updateGeometry();
}

QSize TableFooter::sizeHint() const { return {layout()->sizeHint().width(), layout()->sizeHint().height()}; }
// A minimum width of 0 lets the footer become narrower than its parts in a small window instead of
// holding the table box open.
QSize TableFooter::minimumSizeHint() const { return {0, layout()->sizeHint().height()}; }

void TableFooter::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(rect());
    const qreal radius = 16;
    QPainterPath bar;
    bar.moveTo(r.left(), r.top());
    bar.lineTo(r.right() + 1, r.top());
    bar.lineTo(r.right() + 1, r.bottom() + 1 - radius);
    bar.quadTo(QPointF(r.right() + 1, r.bottom() + 1), QPointF(r.right() + 1 - radius, r.bottom() + 1));
    bar.lineTo(r.left() + radius, r.bottom() + 1);
    bar.quadTo(QPointF(r.left(), r.bottom() + 1), QPointF(r.left(), r.bottom() + 1 - radius));
    bar.closeSubpath();
    p.fillPath(bar, d.primary);
    // Clipping to the bar's shape cuts the lower strip along the rounded bottom corners.
    p.setClipPath(bar);
    p.fillRect(QRectF(0, 0, width(), 3), d.primaryDark);
    p.fillRect(QRectF(0, height() - 3, width(), 3), d.primaryDark);
}

// Closes a list that is still open first, so the footer holds at most one.
void TableFooter::openRowsMenu()
{
    closeRowsMenu();
    auto *panel = new RowsPerPagePanel;
    panel->setObjectName(QStringLiteral("rowsPerPageMenu"));
    auto *shadow = new QGraphicsDropShadowEffect(panel);
    shadow->setColor(QColor(0, 0, 0, 110));
    shadow->setBlurRadius(16);
    shadow->setOffset(0, 6);
    panel->setGraphicsEffect(shadow);
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int value : rowsPerPageOptions) {
        // The list is closed before the callback runs, so it is already gone from view when the
        // owner answers with new props.
        column->addWidget(new RowsPerPageEntry(value, [this, value] {
            closeRowsMenu();
            if (m_props.onChangeRowsPerPage)
                m_props.onChangeRowsPerPage(value);
        }, panel));
    }
    m_rowsMenu = new AnchoredMenu(m_rowsButton, QPoint(-3, 48), panel, [this] { closeRowsMenu(); });
    m_rowsMenu->setProgress(1.0);
}

// Does nothing when no list is open. Deletion is deferred because the call can come from a click
// on one of the list's own entries; the pointer is cleared at once, so the footer already counts
// the list as closed.
void TableFooter::closeRowsMenu()
{
    if (m_rowsMenu) {
        m_rowsMenu->hide();
        m_rowsMenu->deleteLater();
    }
    m_rowsMenu = nullptr;
}

// Null while the list is closed, and also for a value that is not among the options.
QWidget *TableFooter::rowsPerPageEntry(int value) const
{
    return m_rowsMenu ? m_rowsMenu->findChild<QWidget *>(QStringLiteral("rowsPerPage_%1").arg(value)) : nullptr;
}

TotalItems::TotalItems(QWidget *parent) : KitWidget(parent)
{
    setObjectName(QStringLiteral("rangeText"));
    // Preferred lets this text give way when the bar is short, while the legend and the rows
    // button keep their fixed widths; shownText() then elides it.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

QString TotalItems::shownText() const
{
    return QFontMetricsF(footerStyle(design(), tier()).font(font())).elidedText(m_text, Qt::ElideRight, width());
}

// Called after each change that can alter the fit: a new text, a new width or a rebuild.
void TotalItems::markElided()
{
    // Read by checks of whole screens: the window left the text no room.
    setProperty("textElided", isElided());
}

void TotalItems::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    markElided();
}

void TotalItems::rebuild()
{
    KitWidget::rebuild();
    markElided();
}

void TotalItems::setText(const QString &text)
{
    m_text = text;
    markElided();
    // The tooltip carries the full text, which stays readable when the painted one is elided.
    setToolTip(text);
    updateGeometry();
    update();
}

QSize TotalItems::sizeHint() const
{
    const QFontMetricsF fm(footerStyle(design(), tier()).font(font()));
    // One spare pixel on top of the rounded-up width keeps the text from being elided at its own
    // hint.
    return {qCeil(fm.horizontalAdvance(m_text)) + 1, qCeil(fm.height())};
}

void TotalItems::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QFont f = footerStyle(design(), tier()).font(font());
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shownText());
}

SeveritySubtitles::SeveritySubtitles(QWidget *parent) : KitWidget(parent)
{
    setObjectName(QStringLiteral("severityLegend"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
}

TextStyle SeveritySubtitles::textStyle(bool bold) const { return footerStyle(design(), tier(), bold ? 900 : 400); }

// Must add up the same pieces that paintEvent() draws, or the last word is cut. At the wide tier
// the fixed gaps come to 16 + 4 + 16 + 4 = 40 px, on top of two dots and three words.
QSize SeveritySubtitles::sizeHint() const
{
    const QFontMetricsF bold(textStyle(true).font(font()));
    const QFontMetricsF plain(textStyle(false).font(font()));
    const qreal gap = tier() == WidthTier::wide ? 16 : 8;
    const qreal firstGap = tier() == WidthTier::narrow ? 4 : gap;
    const qreal w = bold.horizontalAdvance(QStringLiteral("Estados:")) + firstGap + 2 * dotRadius() + 4
        + plain.horizontalAdvance(QStringLiteral("Alerta")) + gap + 2 * dotRadius() + 4
        + plain.horizontalAdvance(QStringLiteral("Falha"));
    return {qCeil(w), qCeil(qMax(bold.height(), 2 * dotRadius()))};
}

void SeveritySubtitles::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal gap = tier() == WidthTier::wide ? 16 : 8;
    const qreal firstGap = tier() == WidthTier::narrow ? 4 : gap;
    const qreal r = dotRadius();
    const qreal mid = height() / 2.0;
    qreal x = 0;
    // Both helpers draw at x and then move it on, so the order of the calls below is the order on
    // screen. The extra pixel in the rectangle allows for rounding, while x advances by the exact
    // width to agree with sizeHint().
    const auto text = [&](const QString &s, bool bold) {
        const QFont f = textStyle(bold).font(font());
        p.setFont(f);
        p.setPen(Qt::white);
        const qreal w = QFontMetricsF(f).horizontalAdvance(s);
        p.drawText(QRectF(x, 0, w + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, s);
        x += w;
    };
    const auto dot = [&](const QColor &c) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
        // x is the dot's left edge, so its centre lies at x + r; the 4 px added afterwards part
        // the dot from its word.
        p.drawEllipse(QPointF(x + r, mid), r, r);
        x += 2 * r + 4;
    };
    text(QStringLiteral("Estados:"), true);
    x += firstGap;
    dot(d.alert);
    text(QStringLiteral("Alerta"), false);
    x += gap;
    dot(d.danger);
    text(QStringLiteral("Falha"), false);
}
