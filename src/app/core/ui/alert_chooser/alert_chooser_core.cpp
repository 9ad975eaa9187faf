/*
 * Lays out two titled alert boxes side by side and feeds both from one set of props. Data flows
 * down from setProps() to the boxes' setColumn(), and the user's toggles travel back through the
 * two callbacks; nothing here changes the columns itself. Fonts, spacing and box sizes depend on
 * the width tier and are renewed by rebuild().
 */
#include "app/core/ui/alert_chooser/alert_chooser_core.h"

#include "app/core/ui/alert_chooser/alert_column_box.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

AlertChooserCore::AlertChooserCore(Props props, QWidget *parent)
    : KitWidget(parent), m_leftTitle(new QLabel(kLeftTitle, this)), m_rightTitle(new QLabel(kRightTitle, this)),
      m_left(new AlertColumnBox(false, this)), m_right(new AlertColumnBox(true, this))
{
    setObjectName(QStringLiteral("AlertChooserCore"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(24);
    for (auto [title, box] : {std::pair{m_leftTitle, m_left}, std::pair{m_rightTitle, m_right}}) {
        auto *column = new QVBoxLayout;
        column->setSpacing(8);
        column->addWidget(title);
        column->addWidget(box);
        row->addLayout(column);
    }
    // Must come before setProps(): it fixes the box widths, and setColumn() uses a box's width as
    // the distance that puts unloaded cards out of sight.
    rebuild();
    setProps(std::move(props));
}

AlertChooserCore::~AlertChooserCore() = default;

QSize AlertChooserCore::boxSize(WidthTier tier)
{
    switch (tier) {
    case WidthTier::narrow:
        return {308, 232};
    case WidthTier::medium:
        return {420, 296};
    case WidthTier::wide:
        break;
    }
    return {484, 360};
}

void AlertChooserCore::setProps(Props props)
{
    m_props = std::move(props);
    // Both boxes get the same handlers; the sub-alert one tells the sides apart by its bool
    // argument.
    m_left->setColumn(m_props.columns.nonSelectedAlerts, m_props.loaded, m_props.onToggleAlert,
                      m_props.onToggleSubAlert);
    m_right->setColumn(m_props.columns.selectedAlerts, m_props.loaded, m_props.onToggleAlert,
                       m_props.onToggleSubAlert);
}

AlertCardCore *AlertChooserCore::card(bool inSelected, int slot) const { return box(inSelected)->card(slot); }

bool AlertChooserCore::showsEmptyText() const { return m_right->showsEmptyText(); }

void AlertChooserCore::rebuild()
{
    const AppDesign &d = design();
    const TextStyle style = fromMedium() ? d.h4(d.text, 700) : d.p1(d.text, 700);
    for (QLabel *title : {m_leftTitle, m_rightTitle}) {
        title->setFont(style.font(font()));
        QPalette pal = title->palette();
        pal.setColor(QPalette::WindowText, d.text);
        title->setPalette(pal);
    }
    const QSize size = boxSize(tier());
    // The cast holds because the constructor installs a QHBoxLayout before its first rebuild().
    static_cast<QHBoxLayout *>(layout())->setSpacing(fromMedium() ? 24 : 16);
    m_left->setBoxSize(size);
    m_right->setBoxSize(size);
    KitWidget::rebuild();
}

void AlertChooserCore::showEvent(QShowEvent *event)
{
    rebuild();
    KitWidget::showEvent(event);
}
