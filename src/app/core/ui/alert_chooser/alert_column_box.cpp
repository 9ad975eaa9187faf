/*
 * Shows one column of alerts as a stack of cards inside a dashed, scrollable box. The constructor
 * makes one hidden slot with an empty card per category, and setColumn() then fills, shows or
 * hides those same slots instead of building new ones. User actions go from a card's callback to
 * the owner's handler with the slot index added. The selected box swaps the whole list for a text
 * when no slot has an alert.
 */
#include "app/core/ui/alert_chooser/alert_column_box.h"

#include "app/core/ui/alert_card/alert_card_core.h"
#include "app/core/ui/alert_chooser/alert_card_slot.h"
#include "app/core/ui/alert_chooser/alert_chooser_core.h"

#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {
constexpr int kStroke = 2;
constexpr int kPadding = 8;
constexpr qreal kRadius = 12;
} // namespace

AlertColumnBox::AlertColumnBox(bool inSelected, QWidget *parent)
    : KitWidget(parent), m_inSelected(inSelected), m_scroll(new QScrollArea(this)), m_list(new QWidget),
      m_empty(new QLabel(AlertChooserCore::kEmptyText, this))
{
    setObjectName(inSelected ? QStringLiteral("selectedAlertsBox") : QStringLiteral("nonSelectedAlertsBox"));
    auto *layout = new QVBoxLayout(this);
    // The margin is 8 + 2 = 10 pixels, which keeps the cards clear of the painted border.
    layout->setContentsMargins(kPadding + kStroke, kPadding + kStroke, kPadding + kStroke, kPadding + kStroke);
    layout->addWidget(m_scroll);
    layout->addWidget(m_empty);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setWordWrap(true);
    m_empty->hide();
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidgetResizable(true);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea { background: transparent; }"));
    m_list->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(m_list);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    for (int i = 0; i < AlertCategories::count; ++i) {
        auto *card = new AlertCardCore({});
        card->setObjectName(QStringLiteral("alertCard%1").arg(i));
        auto *slot = new AlertCardSlot(i, card, m_list);
        // A hidden widget takes no room in a layout, so empty categories leave no gap.
        slot->hide();
        column->addWidget(slot);
        m_slots.append(slot);
    }
    // Takes up the spare height, so a few cards stay at the top.
    column->addStretch(1);
    m_scroll->setWidget(m_list);
    rebuild();
}

void AlertColumnBox::setBoxSize(QSize size) { setFixedSize(size); }

void AlertColumnBox::setColumn(const AlertColumn &column, bool loaded, std::function<void(int, bool)> onToggleAlert,
                               std::function<void(bool, int, int)> onToggleSubAlert)
{
    bool anyShown = false;
    // The distance a card must move to be out of sight; the tier's nominal width stands in while
    // the box has none.
    const int outside = width() > 0 ? width() : AlertChooserCore::boxSize(tier()).width();
    for (int i = 0; i < m_slots.size(); ++i) {
        AlertCardSlot *slot = m_slots.at(i);
        const AlertPtr alert = column.value(i);
        if (!alert || alert->isPlaceholder()) {
            // setLoaded() is skipped here, so the slot keeps its last state. A slot first filled
            // when loaded is already true is placed at 0 at once, without a slide.
            slot->hide();
            continue;
        }
        anyShown = true;
        QStringList labels;
        QList<bool> values;
        for (const SubAlertModel &subAlert : alert->subAlerts()) {
            labels.append(subAlert.title);
            values.append(subAlert.enabled);
        }
        const bool inSelected = m_inSelected;
        // Without sub-alerts the card becomes read-only. The callbacks hold copies of the handlers
        // and of the index, so they stay valid after this call; the checkbox's new value is
        // dropped, as the owner only learns which sub-alert to flip.
        slot->card()->setProps({
            .title = alert->title(),
            .itemLabels = labels,
            .itemValues = values,
            .itemCount = int(labels.size()),
            .readOnly = labels.isEmpty(),
            .categoryEnabled = inSelected,
            .onToggleCategory =
                [onToggleAlert, i](bool enabled) {
                    if (onToggleAlert)
                        onToggleAlert(i, enabled);
                },
            .onChangeItem =
                [onToggleSubAlert, inSelected, i](int subAlert, bool) {
                    if (onToggleSubAlert)
                        onToggleSubAlert(inSelected, i, subAlert);
                },
        });
        slot->show();
        slot->setLoaded(loaded, outside);
    }
    const bool empty = m_inSelected && !anyShown;
    m_scroll->setVisible(!empty);
    m_empty->setVisible(empty);
}

AlertCardCore *AlertColumnBox::card(int slot) const
{
    // isHidden() reads the slot's own flag, so the answer is right even before the window is
    // shown.
    if (slot < 0 || slot >= m_slots.size() || m_slots.at(slot)->isHidden())
        return nullptr;
    return m_slots.at(slot)->card();
}

bool AlertColumnBox::showsEmptyText() const { return !m_empty->isHidden(); }

void AlertColumnBox::rebuild()
{
    const AppDesign &d = design();
    const TextStyle style = d.p2(d.secondaryText, 900);
    m_empty->setFont(style.font(font()));
    QPalette pal = m_empty->palette();
    pal.setColor(QPalette::WindowText, style.color);
    m_empty->setPalette(pal);
    KitWidget::rebuild();
    update();
}

void AlertColumnBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPen pen(design().primary, kStroke);
    // Dashes of 4 with gaps of 4, in pen widths.
    pen.setDashPattern({4.0 / kStroke, 4.0 / kStroke});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    // The pen is centred on its path, so moving the path in by 1 pixel keeps the whole 2-pixel
    // stroke inside the widget.
    const qreal half = kStroke / 2.0;
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), kRadius, kRadius);
}

void AlertColumnBox::showEvent(QShowEvent *event)
{
    rebuild();
    KitWidget::showEvent(event);
}
