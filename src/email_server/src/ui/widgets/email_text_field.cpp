/*
 * Joins a text field and a square button into one recipient input; Enter, the button and submit()
 * all lead to _handleSubmit(). The field gets its error text from one validator with two modes:
 * during showError() it reports the message in m_shown, otherwise it refuses any text still in the
 * input. m_forced switches the mode, and m_errorText keeps the last result for callers. Changes of
 * tier or enabled state are applied in rebuild(), which needs both children to exist.
 */
#include "email_server/src/ui/widgets/email_text_field.h"

#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/utils/email_address.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

namespace {

// The square add button joined to the input.
class AddButton : public IconButton
{
public:
    using IconButton::IconButton;
    // Background colour behind the icon, set by EmailTextField::rebuild() from the enabled state.
    QColor fill;

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(rect(), 4, 4);
        // The painter must end before the base paints, because a widget can have just one active
        // painter at a time. The icon then lands on top of the square.
        p.end();
        IconButton::paintEvent(event);
    }
};

} // namespace

EmailTextField::EmailTextField(Props props, QWidget *parent) : KitWidget(parent)
{
    setObjectName(QStringLiteral("EmailTextField"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_field = new TextFieldCore(
        {
            .label = QStringLiteral("Adicione os e-mails destinatários"),
            .keyboardType = KeyboardType::email,
            .validator = [this](const QString &text) -> std::optional<QString> {
                // Inside showError() the stored message wins over the pending check; a stored
                // nullopt clears the error even though the input still holds text.
                if (m_forced)
                    return m_shown;
                // Run by the form's save: an address typed but not added.
                if (text.isEmpty()) {
                    m_errorText.reset();
                    return std::nullopt;
                }
                m_errorText = kPending;
                return kPending;
            },
            .width = inputWidth(WidthTier::medium),
        },
        this);
    m_field->setObjectName(QStringLiteral("recipientInput"));
    // Keys and focus go to the inner editor, not to this widget, so they are caught there.
    m_field->editor()->installEventFilter(this);
    row->addWidget(m_field, 0, Qt::AlignTop);
    auto *add = new AddButton(this);
    m_add = add;
    m_add->setObjectName(QStringLiteral("addRecipient"));
    m_add->setIcon(QStringLiteral("assets/icons/add.svg"));
    m_add->setPadding(8);
    // The button ignores an empty input. Enter and submit() skip this check and pass even empty
    // text to the address validation.
    m_add->setOnPressed([this] {
        if (m_props.enabled && !text().isEmpty())
            _handleSubmit();
    });
    row->addWidget(m_add, 0, Qt::AlignTop);
    row->addStretch(1);
    // Comes last because it calls rebuild(), which uses m_field and m_add.
    setProps(std::move(props));
}

int EmailTextField::inputWidth(WidthTier tier)
{
    switch (tier) {
    case WidthTier::narrow:
        return 254;
    case WidthTier::medium:
        return 330;
    case WidthTier::wide:
        break;
    }
    return 432;
}

void EmailTextField::setProps(Props props)
{
    m_props = std::move(props);
    rebuild();
}

QString EmailTextField::text() const { return m_field->text(); }

void EmailTextField::setText(const QString &text) { m_field->setText(text); }

void EmailTextField::submit() { _handleSubmit(); }

bool EmailTextField::_validateEmail(const QString &text) const { return EmailAddress::isValid(text); }

void EmailTextField::showError(std::optional<QString> error)
{
    m_errorText = error;
    m_shown = std::move(error);
    // The flag is up just for this one validate() call. Left on, the form's own validation would
    // repeat the old message instead of checking for text not yet added.
    m_forced = true;
    m_field->validate();
    m_forced = false;
}

void EmailTextField::_handleSubmit()
{
    if (!m_props.enabled)
        return;
    const QString address = text();
    if (_validateEmail(address)) {
        showError(std::nullopt);
        // Works on a copy of the callback, so a setProps() made from inside it cannot destroy the
        // function while it runs. The input is emptied after the callback returns.
        if (auto submit = m_props.onSubmit)
            submit(address);
        m_field->setText(QString());
    } else {
        showError(kInvalid);
    }
    // Typing can go on after either outcome, also when a click on the button took the focus.
    m_field->editor()->setFocus();
}

void EmailTextField::_handleFocusChange(bool focused) { m_hasFocus = focused; }

bool EmailTextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_field->editor()) {
        if (event->type() == QEvent::KeyPress) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                _handleSubmit();
                // The key is consumed here, so it does not travel on to the editor or its parents.
                // Focus events are only noted and continue to the base.
                return true;
            }
        } else if (event->type() == QEvent::FocusIn) {
            _handleFocusChange(true);
        } else if (event->type() == QEvent::FocusOut) {
            _handleFocusChange(false);
        }
    }
    return KitWidget::eventFilter(watched, event);
}

void EmailTextField::rebuild()
{
    const AppDesign &d = design();
    // Starts from the field's current props, so the label, keyboard type and validator given in
    // the constructor survive; only enabled and width change.
    TextFieldCore::Props props = m_field->props();
    props.enabled = m_props.enabled;
    props.width = inputWidth(tier());
    m_field->setProps(std::move(props));
    // Valid because the constructor stores an AddButton in m_add and nothing replaces it.
    auto *add = static_cast<AddButton *>(m_add);
    add->fill = m_props.enabled ? d.primary : d.disabled;
    add->setTint(Qt::white);
    add->setIconSize(fromMedium() ? 20 : 16);
    m_add->setEnabled(m_props.enabled);
    m_add->setCursor(m_props.enabled ? Qt::PointingHandCursor : Qt::ArrowCursor);
    KitWidget::rebuild();
    update();
}
