/*
 * Edits a list of e-mail addresses: an input adds them, and each one appears as a chip with a
 * close icon in a scrolling box of fixed size. m_emails is the source; a change to it is followed
 * by rebuildChips, which discards the chips, makes new ones and has fitRows size the view to whole
 * rows. Adding and removing are reported through onChanged, while setEmails changes the list
 * silently. Showing the widget or switching its enabled flag runs rebuild, which sizes and styles
 * the box and makes the chips anew.
 */
#include "email_server/src/ui/widgets/email_chips_widget.h"

#include "app/core/ui/widgets/icon_button.h"
#include "app/core/ui/widgets/ink_role.h"
#include "app/core/ui/widgets/wrap_layout.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/utils/design_system/app_theme.h"
#include "email_server/src/ui/widgets/email_text_field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace {

// One address with its close icon: white text and border on the card colour.
class EmailChip : public QWidget
{
public:
    // A chip is fixed once built: the enabled flag and the remove callback are captured here and
    // can't be changed later, so the list makes new chips when either changes.
    EmailChip(const QString &address, QColor background, QFont font, int maxTextWidth, bool enabled,
              std::function<void()> onRemove, QWidget *parent)
        : QWidget(parent), m_background(background)
    {
        setObjectName(QStringLiteral("emailChip"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(10, 4, 6, 4);
        row->setSpacing(6);
        // A very long address is shortened on screen, whole in its tooltip.
        auto *label = new QLabel(QFontMetrics(font).elidedText(address, Qt::ElideMiddle, maxTextWidth), this);
        label->setToolTip(address);
        label->setObjectName(QStringLiteral("emailChipText"));
        label->setFont(font);
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Qt::white);
        label->setPalette(pal);
        row->addWidget(label);
        m_close = new IconButton(this);
        m_close->setObjectName(QStringLiteral("emailChipClose"));
        m_close->setIcon(QStringLiteral("assets/icons/close.svg"));
        m_close->setTint(enabled ? QColor(Qt::white) : QColor(255, 255, 255, 110));
        m_close->setIconSize(14);
        m_close->setEnabled(enabled);
        m_close->setOnPressed([enabled, onRemove = std::move(onRemove)] {
            if (enabled && onRemove)
                onRemove();
        });
        row->addWidget(m_close);
    }
    IconButton *closeButton() const { return m_close; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(Qt::white, 1));
        p.setBrush(m_background);
        // Half a pixel in on each side keeps the 1-pixel pen, which is centred on the line, inside
        // the widget; otherwise its outer half would be cut off.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    }

private:
    QColor m_background;
    IconButton *m_close;
};

} // namespace

void EmailChipsWidget::styleBar(QScrollBar *bar)
{
    // The application's bar (a rounded thumb on its track, no arrows), set
    // on the bar itself: a style sheet above the page would otherwise draw
    // the toolkit's own.
    const AppTheme &theme = AppTheme::dark(); // the same in both themes
    // %1 and %2 are the track and thumb colours, %3 the width of 7 and %4 the radius, 7 / 2 = 3 in
    // whole numbers. Each later arg call fills the lowest marker left, so the order of the calls
    // matters.
    bar->setStyleSheet(QStringLiteral("QScrollBar:vertical { background: %1; width: %3px; margin: 0; border: none; "
                                      "border-radius: %4px; }"
                                      "QScrollBar::handle:vertical { background: %2; min-height: 24px; "
                                      "border-radius: %4px; }"
                                      "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; "
                                      "border: none; background: none; }"
                                      "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { "
                                      "background: none; }")
                           .arg(theme.scrollbarTrack.name(), theme.scrollbarThumb.name())
                           .arg(kBarWidth)
                           .arg(kBarWidth / 2));
}

EmailChipsWidget::EmailChipsWidget(Props props, QWidget *parent)
    : KitWidget(parent), m_props(std::move(props))
{
    setObjectName(QStringLiteral("EmailChipsWidget"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_input = new EmailTextField({.onSubmit = [this](const QString &address) { _handleAddEmail(address); },
                                  .enabled = m_props.enabled},
                                 this);
    column->addWidget(m_input);

    m_box = new QWidget(this);
    m_box->setObjectName(QStringLiteral("emailChipsBox"));
    m_boxLayout = new QVBoxLayout(m_box);
    m_boxLayout->setContentsMargins(kInset, kInset, kInset, kInset);
    m_boxLayout->setSpacing(0);
    m_scroll = new QScrollArea(m_box);
    m_scroll->setObjectName(QStringLiteral("emailChipsScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The bar is the cue that more chips lie below the ones in sight.
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    styleBar(m_scroll->verticalScrollBar());
    m_scroll->setWidgetResizable(true);
    m_scroll->setAutoFillBackground(false);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_chips = new QWidget;
    m_chips->setAutoFillBackground(false);
    m_wrap = new WrapLayout(m_chips, kSpacing, kSpacing);
    m_wrap->setContentsMargins(0, 0, 0, 0);
    m_scroll->setWidget(m_chips);
    m_boxLayout->addWidget(m_scroll);
    m_empty = new QLabel(kEmptyText, m_box);
    m_empty->setObjectName(QStringLiteral("emailChipsEmpty"));
    setInkRole(m_empty, InkRole::hint); // the empty box's placeholder
    m_empty->setAlignment(Qt::AlignCenter);
    m_boxLayout->addWidget(m_empty, 1);
    // Takes what the rows leave of the box while they are shown.
    m_boxLayout->addStretch(0);
    column->addWidget(m_box);
    column->addStretch(1);
    rebuild();
}

QSize EmailChipsWidget::boxSize(WidthTier tier)
{
    switch (tier) {
    case WidthTier::narrow:
        return {294, 88};
    case WidthTier::medium:
        return {372, 100};
    case WidthTier::wide:
        break;
    }
    return {482, 140};
}

void EmailChipsWidget::setProps(Props props)
{
    // The holder may call this on every keystroke, so the chips are rebuilt only when the enabled
    // flag changes, which each chip takes at its making.
    const bool changed = props.enabled != m_props.enabled;
    m_props = std::move(props);
    m_input->setProps({.onSubmit = [this](const QString &address) { _handleAddEmail(address); },
                       .enabled = m_props.enabled});
    if (changed)
        rebuild();
}

void EmailChipsWidget::setEmails(const QStringList &emails)
{
    if (emails == m_emails)
        return;
    m_emails = emails;
    rebuildChips();
}

// A duplicate leaves the list as it is, yet the input is still cleared and onChanged still called.
// The comparison is exact, so two spellings that differ in case count as two addresses.
void EmailChipsWidget::_handleAddEmail(const QString &address)
{
    if (!m_emails.contains(address)) {
        m_emails.append(address);
        rebuildChips();
    }
    m_input->setText(QString());
    // The callback is copied first because it may call setProps, which replaces m_props.onChanged
    // while the callback is still running; the step-one view does just that.
    if (auto changed = m_props.onChanged)
        changed(m_emails);
    m_input->field()->editor()->setFocus();
}

void EmailChipsWidget::_handleRemoveEmail(int index)
{
    if (!m_props.enabled || index < 0 || index >= m_emails.size())
        return;
    m_emails.removeAt(index);
    rebuildChips();
    if (auto changed = m_props.onChanged)
        changed(m_emails);
}

QWidget *EmailChipsWidget::chipCloseButton(int index) const
{
    // The chips in the layout: the ones replaced wait hidden for their
    // deletion meanwhile.
    QLayoutItem *item = index >= 0 && index < m_wrap->count() ? m_wrap->itemAt(index) : nullptr;
    QWidget *chip = item ? item->widget() : nullptr;
    return chip ? chip->findChild<QWidget *>(QStringLiteral("emailChipClose")) : nullptr;
}

// isHidden reads the label's own flag, so the answer holds even while the widget isn't on screen,
// when isVisible would be false.
bool EmailChipsWidget::showsEmptyText() const { return !m_empty->isHidden(); }

void EmailChipsWidget::rebuildChips()
{
    // takeAt gives up the item, so it is deleted here, but the widget is hidden and deleted later:
    // a removal starts in the chip's own close button, which must outlive its handler.
    while (QLayoutItem *item = m_wrap->takeAt(0)) {
        if (QWidget *w = item->widget()) {
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    const AppDesign &d = design();
    const QFont chipFont = (tier() == WidthTier::wide ? d.p1(Qt::white) : d.p2(Qt::white)).font(font());
    // A chip fits beside the scroll bar: the box less its insets, the
    // chip's own margins, spacing and close icon, and the bar with a gap.
    const int barRoom = kBarWidth + 4;
    // At the medium tier this is 372 - 16 - 10 - 6 - 14 - 6 - 8 - 11 = 301 pixels of text. The
    // figures follow EmailChip's margins, spacing and icon size, so a change there has to be made
    // here too.
    const int maxText = boxSize(tier()).width() - 2 * kInset - 10 - 6 - 14 - 6 - 8 - barRoom;
    int chipHeight = 0;
    // Each callback keeps its chip's place in the list by value. The place stays right because a
    // change to m_emails rebuilds all the chips.
    for (int i = 0; i < m_emails.size(); ++i) {
        auto *chip = new EmailChip(m_emails.at(i), d.card, chipFont, maxText, m_props.enabled,
                                   [this, i] { _handleRemoveEmail(i); }, m_chips);
        m_wrap->addWidget(chip);
        chip->show();
        chipHeight = qMax(chipHeight, chip->sizeHint().height());
    }
    m_scroll->setVisible(!m_emails.isEmpty());
    m_empty->setVisible(m_emails.isEmpty());
    fitRows(chipHeight);
    m_wrap->invalidate();
}

void EmailChipsWidget::fitRows(int chipHeight)
{
    // Only whole rows in sight: the view is as high as the rows that fit
    // the box (its insets may shrink to kMinInset for one row more), and
    // the rows stand in the middle of the box; a chip is either seen whole
    // or scrolled to.
    const int boxHeight = boxSize(tier()).height();
    const int pitch = chipHeight + kSpacing;
    // For the narrow box of 88 and a chip 36 high, the pitch is 44 and rows = (88 - 8 + 8) / 44 =
    // 2. One kSpacing is added back because the last row has no gap below it. The view is then 80
    // high, with 4 above and 4 below.
    const int rows = pitch > 0 ? (boxHeight - 2 * kMinInset + kSpacing) / pitch : 0;
    // With no chips, or with a chip too tall for one row, the plain insets return, and the height
    // limits are lifted to undo an earlier setFixedHeight.
    if (chipHeight <= 0 || rows < 1) {
        m_boxLayout->setContentsMargins(kInset, kInset, kInset, kInset);
        m_scroll->setMinimumHeight(0);
        m_scroll->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    const int view = rows * pitch - kSpacing;
    const int top = (boxHeight - view) / 2;
    // An odd remainder goes to the bottom, so the insets and the view add up to boxHeight exactly:
    // 100 - 61 = 39 gives 19 above and 20 below.
    m_boxLayout->setContentsMargins(kInset, top, kInset, boxHeight - view - top);
    m_scroll->setFixedHeight(view);
    // A wheel step moves one row.
    m_scroll->verticalScrollBar()->setSingleStep(pitch);
}

// Sizes, fonts and colours depend on the tier and the design, so the chips are made anew here too;
// the final update repaints the frame, whose colour follows the enabled flag.
void EmailChipsWidget::rebuild()
{
    const AppDesign &d = design();
    m_box->setFixedSize(boxSize(tier()));
    const TextStyle style = tier() == WidthTier::wide ? d.p1(d.hint) : d.p2(d.hint);
    m_empty->setFont(style.font(font()));
    QPalette pal = m_empty->palette();
    pal.setColor(QPalette::WindowText, d.hint);
    m_empty->setPalette(pal);
    rebuildChips();
    KitWidget::rebuild();
    update();
}

void EmailChipsWidget::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    QColor border = d.hint;
    border.setAlphaF(0.4);
    if (!m_props.enabled)
        border = d.disabled;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(border, 2));
    p.setBrush(Qt::NoBrush);
    // The widget itself draws the frame around m_box; one pixel in keeps the 2-pixel pen within
    // the box's edge.
    p.drawRoundedRect(QRectF(m_box->geometry()).adjusted(1, 1, -1, -1), 8, 8);
}

void EmailChipsWidget::showEvent(QShowEvent *event)
{
    rebuild();
    KitWidget::showEvent(event);
}
