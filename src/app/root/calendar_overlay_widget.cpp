/*
 * Shows a date in a read-only text field and lets the user change it through a date picker opened
 * by tapping that field. The stored date and the controller's text change together: the
 * constructor fills both, and an accepted pick replaces both before the callback runs. The
 * constructor creates the field and the note beside it, then calls rebuild() for the sizes and
 * tint that depend on the width tier and the design.
 */
#include "app/root/calendar_overlay_widget.h"

#include "app/core/ui/controls/date_picker_core.h"
#include "app/core/ui/controls/text_controller.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/controls/tooltip_core.h"
#include "app/core/ui/widgets/svg_image.h"

#include <QHBoxLayout>
#include <QPointer>

// Day first with padded digits: 5 March 2024 reads 05/03/2024. The constructor and the picker both
// format with it, so the text looks the same before and after a pick.
static const QString kDateFormat = QStringLiteral("dd/MM/yyyy");

// Without a date the field starts at today's, and m_onChanged is not called for it: a caller hears
// of a date only after a pick.
CalendarOverlayWidget::CalendarOverlayWidget(std::optional<QDate> date, std::function<void(QDate)> onChanged,
                                             QWidget *parent)
    : KitWidget(parent), m_onChanged(std::move(onChanged)), m_initialDate(date.value_or(QDate::currentDate())),
      m_controller(new TextController(this))
{
    setObjectName(QStringLiteral("calendarOverlay"));
    m_controller->setText(m_initialDate.toString(kDateFormat));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    m_field = new TextFieldCore({.label = QStringLiteral("Data da Última Troca de Bateria"),
                                 .suffixIcon = QStringLiteral("assets/icons/calendar.svg"),
                                 .controller = m_controller,
                                 .onTap = [this] { datePicker(); },
                                 .readOnly = true,
                                 .mouseCursor = Qt::PointingHandCursor},
                                this);
    row->addWidget(m_field);
    auto *info = new SvgImage(QStringLiteral("assets/icons/information.svg"), QSize(20, 20), QColor(), nullptr);
    info->setObjectName(QStringLiteral("dateNoteIcon"));
    auto *note = new TooltipCore({.child = info,
                                  .waitDuration = std::chrono::milliseconds(300),
                                  .title = QStringLiteral("Nota"),
                                  .message = QStringLiteral("Caso seu UPS seja novo, insira a data do primeiro uso."),
                                  .margin = QMargins(10, 10, 0, 0)},
                                 this);
    row->addWidget(note, 0, Qt::AlignBottom);
    row->addStretch(1);
    // The field has no width and the icon no tint until this runs, so it has to follow the
    // creation of both.
    rebuild();
}

QString CalendarOverlayWidget::text() const { return m_controller->text(); }

void CalendarOverlayWidget::rebuild()
{
    // The same properties as in the constructor, plus the width for the current tier; a change to
    // the label, icon or tap handler has to be made in both places.
    TextFieldCore::Props props{.label = QStringLiteral("Data da Última Troca de Bateria"),
                               .suffixIcon = QStringLiteral("assets/icons/calendar.svg"),
                               .controller = m_controller,
                               .onTap = [this] { datePicker(); },
                               .readOnly = true,
                               .width = byTier(tier(), 244, 320, 360),
                               .mouseCursor = Qt::PointingHandCursor};
    m_field->setProps(std::move(props));
    // The icon is not kept in a member, so it is found by the object name set in the constructor;
    // the two names must match.
    if (auto *info = findChild<SvgImage *>(QStringLiteral("dateNoteIcon"))) {
        const int size = tier() == WidthTier::narrow ? 20 : 25;
        info->setImageSize(QSize(size, size));
        info->setTint(design().primary);
    }
}

void CalendarOverlayWidget::datePicker()
{
    DialogRoute *route = DatePickerCore::show(this, m_initialDate, kFirstDate, kLastDate);
    if (!route)
        return;
    QPointer<CalendarOverlayWidget> self(this);
    connect(route, &DialogRoute::finished, this, [self](const QVariant &result) {
        // A dialog that ends without a valid date leaves the field as it was and reports nothing.
        if (!self || !result.canConvert<QDate>() || !result.toDate().isValid())
            return;
        const QDate picked = result.toDate();
        // The date and the text are updated before the callback, so initialDate() and text()
        // already give the new date inside it. The next opening of the picker also starts from
        // this date.
        self->m_initialDate = picked;
        self->m_controller->setText(picked.toString(kDateFormat));
        if (self->m_onChanged)
            self->m_onChanged(picked);
    });
}
