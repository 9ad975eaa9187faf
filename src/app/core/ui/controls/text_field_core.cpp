/*
 * Draws a labelled single-line text field around a borderless QLineEdit and keeps its text in step
 * with a TextController, its own or the screen's. An edit first passes gate(), which runs the
 * formatters against the last text taken; onEdited() then stores the result and hands it to the
 * controller. Text set on the controller travels the other way through showText(), which skips the
 * formatters. One set of vertical offsets serves the size, the child layout and the painting, so
 * these agree. New props, focus changes and error changes end in rebuild(), which resizes,
 * restyles and lays out again.
 */
#include "app/core/ui/controls/text_field_core.h"

#include "app/core/ui/widgets/icon_button.h"
#include "app/core/ui/widgets/ink_role.h"
#include "app/core/ui/widgets/svg_icon.h"

#include <QFocusEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QTimer>
#include <QValidator>

namespace {
constexpr int kSuffixMax = 28;
constexpr int kErrorLines = 3;

Qt::InputMethodHints hintsFor(std::optional<KeyboardType> type)
{
    switch (type.value_or(KeyboardType::name)) {
    case KeyboardType::number: return Qt::ImhFormattedNumbersOnly;
    case KeyboardType::email: return Qt::ImhEmailCharactersOnly;
    case KeyboardType::phone: return Qt::ImhDialableCharactersOnly;
    case KeyboardType::datetime: return Qt::ImhPreferNumbers;
    case KeyboardType::url: return Qt::ImhUrlCharactersOnly;
    case KeyboardType::text:
    case KeyboardType::name: break;
    }
    return Qt::ImhNone;
}

// Hands each change of the line's text to the field's formatters before the
// line takes it. A refusal is Invalid, which the line answers by undoing
// the keystroke or paste: the text, the cursor and the selection stay as
// they were.
class FormatterGate : public QValidator
{
public:
    using Check = std::function<State(QString &, int &)>;
    FormatterGate(Check check, QObject *parent) : QValidator(parent), m_check(std::move(check)) {}
    State validate(QString &input, int &pos) const override { return m_check(input, pos); }

private:
    Check m_check;
};
} // namespace

TextFieldCore::TextFieldCore(Props props, QWidget *parent)
    : KitWidget(parent), m_edit(new QLineEdit(this)), m_eye(new IconButton(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_edit->setFrame(false);
    m_edit->setAttribute(Qt::WA_MacShowFocusRect, false);
    m_edit->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; border: none; padding: 0; }"));
    m_edit->installEventFilter(this);
    m_edit->setValidator(new FormatterGate([this](QString &input, int &pos) { return gate(input, pos); }, m_edit));
    connect(m_edit, &QLineEdit::textEdited, this, &TextFieldCore::onEdited);
    m_eye->setIconSize(18);
    m_eye->setOnPressed([this] {
        m_hidden = !m_hidden;
        rebuild();
    });
    setProps(std::move(props));
}

void TextFieldCore::setProps(Props props)
{
    const bool wasPassword = m_props.isPassword;
    m_props = std::move(props);
    // Only a field that becomes a password field is hidden here; later props keep the state the
    // user chose with the eye.
    if (m_props.isPassword && !wasPassword)
        m_hidden = true;
    // The text has to be in place before rebuild(), where labelFloats() looks at it, and so does
    // the enabled state set next.
    bindController();
    setEnabled(m_props.enabled);
    m_edit->setReadOnly(m_props.readOnly);
    m_edit->setInputMethodHints(hintsFor(m_props.keyboardType));
    setAccessibleName(m_props.label);
    rebuild();
}

void TextFieldCore::bindController()
{
    TextController *controller = m_props.controller ? m_props.controller : &m_ownController;
    if (controller == m_controller)
        return;
    // The old controller may outlive the switch, and its changes must no longer reach this line.
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    connect(controller, &TextController::textChanged, this, [this](const QString &text) {
        if (m_syncing)
            return;
        m_lastText = text;
        if (m_edit->text() != text)
            showText(text);
        update();
    });
    // A new controller's text wins over what the line showed, even when it is empty.
    m_lastText = controller->text();
    showText(m_lastText);
}

void TextFieldCore::showText(const QString &text)
{
    // The screen's own text is shown as it is: the formatters judge only
    // what the user types or pastes.
    m_showing = true;
    m_edit->setText(text);
    m_showing = false;
}

// Judges a change against m_lastText, the last text taken, without updating it; onEdited() does
// that once the line has accepted the edit.
QValidator::State TextFieldCore::gate(QString &input, int &pos) const
{
    if (m_showing || input == m_lastText)
        return QValidator::Acceptable;
    const QString kept = applyFormatters(m_props.inputFormatters, m_lastText, input);
    if (kept == input)
        return QValidator::Acceptable;
    if (kept == m_lastText)
        return QValidator::Invalid;
    // Reshaped (a mask's separators, characters dropped): the cursor keeps
    // its place from the end of the text.
    pos = qBound(0, pos + int(kept.size() - input.size()), int(kept.size()));
    // If the formatters turn 1234 into 123-4 with the cursor at 4, it moves to 4 + 5 - 4 = 5,
    // still at the end. The bounds keep it inside a text that shrank.
    input = kept;
    return QValidator::Acceptable;
}

QString TextFieldCore::text() const { return m_controller ? m_controller->text() : QString(); }

void TextFieldCore::setText(const QString &text)
{
    if (m_controller)
        m_controller->setText(text);
}

void TextFieldCore::onEdited(const QString &edited)
{
    // The gate has formatted the edit already; this catches an edit the
    // line took without asking it.
    const QString kept = applyFormatters(m_props.inputFormatters, m_lastText, edited);
    if (kept != edited) {
        // Read before showText(), because setting the text moves the cursor to the end. A fully
        // refused edit puts it back: when 12 became 12a the cursor is at 3, and 3 + 2 - 3 = 2.
        int cursor = m_edit->cursorPosition() + int(kept.size() - edited.size());
        showText(kept);
        m_edit->setCursorPosition(qBound(0, kept == m_lastText ? cursor : int(kept.size()), int(kept.size())));
    }
    m_lastText = kept;
    // The controller signals at once; the flag keeps that echo out of the handler in
    // bindController().
    m_syncing = true;
    m_controller->setText(kept);
    m_syncing = false;
    update();
    emit textEdited(kept);
}

bool TextFieldCore::validate()
{
    std::optional<QString> error = m_props.validator ? m_props.validator(text()) : std::nullopt;
    if (error && error->isEmpty())
        error.reset();
    // An error adds lines below the underline, so a change needs rebuild() for the new height; an
    // unchanged one skips it.
    if (error != m_error) {
        m_error = error;
        rebuild();
    }
    return !m_error.has_value();
}

void TextFieldCore::clearError()
{
    if (!m_error)
        return;
    m_error.reset();
    rebuild();
}

bool TextFieldCore::validateAll(QWidget *root)
{
    bool ok = true;
    // validate() stands left of && so that it runs for each field even after a failure, and all
    // errors show at once.
    for (TextFieldCore *field : root->findChildren<TextFieldCore *>())
        ok = field->validate() && ok;
    return ok;
}

TextStyle TextFieldCore::inputStyle() const
{
    return fromMedium() ? design().p1() : design().p2();
}

bool TextFieldCore::labelFloats() const
{
    switch (m_props.floatingLabelBehavior.value_or(FloatingLabelBehavior::automatic)) {
    case FloatingLabelBehavior::always: return true;
    case FloatingLabelBehavior::never: return false;
    case FloatingLabelBehavior::automatic: break;
    }
    // A label too long for its resting place (beside a suffix icon) stays
    // above the input, where it is whole.
    return m_focused || !m_edit->text().isEmpty() || !restingLabelFits();
}

bool TextFieldCore::restingLabelFits() const
{
    if (m_props.label.isEmpty())
        return true;
    // The room left beside the icon: a 300 wide field with a 20 px suffix icon has 300 - 20 - 8 =
    // 272 for the label.
    int room = m_props.width;
    if (m_props.isPassword)
        room -= m_eye->sizeHint().width() + 8;
    else if (!m_props.suffixIcon.isEmpty())
        room -= (fromMedium() ? 20 : 15) + 8;
    return QFontMetricsF(inputStyle().font(font())).horizontalAdvance(m_props.label) <= room;
}

TextFieldCore::Geometry TextFieldCore::geometryFor() const
{
    const TextStyle style = inputStyle();
    const qreal size = style.size.value_or(14);
    Geometry g;
    g.labelTop = 4;
    g.labelHeight = qCeil(size * 0.75 * 1.3);
    g.inputTop = g.labelTop + g.labelHeight + 2;
    // Strut with leading 0.6 around the text line.
    g.inputHeight = qMax<qreal>(qCeil(size * 1.6), kSuffixMax);
    g.underlineY = g.inputTop + g.inputHeight + 4;
    g.errorTop = g.underlineY + 6;
    return g;
}

QSize TextFieldCore::sizeHint() const
{
    const Geometry g = geometryFor();
    qreal h = g.errorTop;
    if (m_error) {
        const QFontMetricsF fm(design().p2().font(font()));
        QTextLayout layout(*m_error, design().p2().font(font()));
        layout.beginLayout();
        int lines = 0;
        // Counts the wrapped lines at the field's width, up to three; createLine() turns invalid
        // when the text runs out, and each line needs its width before the next is made.
        while (lines < kErrorLines) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(m_props.width);
            ++lines;
        }
        layout.endLayout();
        h += lines * fm.lineSpacing() + 2;
    }
    return {m_props.width, qCeil(h)};
}

QColor TextFieldCore::suffixTint() const
{
    const AppDesign &d = design();
    if (!isEnabled())
        return d.disabled;
    return m_props.active ? d.primary : d.hint;
}

void TextFieldCore::rebuild()
{
    const AppDesign &d = design();
    setFixedSize(sizeHint());
    const TextStyle style = inputStyle();
    m_edit->setFont(style.font(font()));
    QPalette pal = m_edit->palette();
    // What the user typed or chose reads in the theme's text colour; the
    // hint stays faint, and a disabled field greys all of it.
    pal.setColor(QPalette::Text, isEnabled() ? d.text : d.disabled);
    pal.setColor(QPalette::Disabled, QPalette::Text, d.disabled);
    pal.setColor(QPalette::PlaceholderText, isEnabled() ? d.hint : d.disabled);
    pal.setColor(QPalette::Highlight, d.primary);
    m_edit->setPalette(pal);
    m_edit->setEchoMode(m_props.isPassword && m_hidden ? QLineEdit::Password : QLineEdit::Normal);
    // The hint would lie under a resting label, so it shows only once the label floats or when
    // there is none.
    m_edit->setPlaceholderText(labelFloats() || m_props.label.isEmpty() ? m_props.hint.value_or(QString()) : QString());
    const Qt::CursorShape cursorShape = isEnabled() && m_props.mouseCursor ? *m_props.mouseCursor
        : m_props.readOnly ? Qt::ArrowCursor : Qt::IBeamCursor;
    m_edit->setCursor(cursorShape);
    setCursor(cursorShape);
    m_eye->setVisible(m_props.isPassword);
    m_eye->setIcon(m_hidden ? QStringLiteral("assets/icons/eye.svg") : QStringLiteral("assets/icons/eye_off.svg"));
    m_eye->setTint(isEnabled() ? d.hint : d.disabled);
    setInkRole(m_eye, InkRole::hint); // in the field's own ink
    // Needed besides resizeEvent(): an icon or password change can move the line's right edge
    // while the fixed size stays the same, and then no resize arrives.
    layoutChildren();
    update();
}

void TextFieldCore::layoutChildren()
{
    const Geometry g = geometryFor();
    // The line gives up the icon's width plus 8, so typed text stops before the icon.
    int right = width();
    if (m_props.isPassword) {
        m_eye->move(right - m_eye->width() - 2, int(g.inputTop + (g.inputHeight - m_eye->height()) / 2));
        right -= m_eye->width() + 8;
    } else if (!m_props.suffixIcon.isEmpty()) {
        right -= (fromMedium() ? 20 : 15) + 8;
    }
    m_edit->setGeometry(0, int(g.inputTop), qMax(0, right), int(g.inputHeight));
}

void TextFieldCore::resizeEvent(QResizeEvent *event)
{
    KitWidget::resizeEvent(event);
    layoutChildren();
}

void TextFieldCore::showEvent(QShowEvent *event)
{
    KitWidget::showEvent(event);
    // Waits for the event loop, so the focus is asked for after the show has been handled; with
    // m_edit as context the call is dropped if the line is gone.
    if (m_props.autofocus)
        QTimer::singleShot(0, m_edit, [e = m_edit] { e->setFocus(Qt::OtherFocusReason); });
}

void TextFieldCore::paintEvent(QPaintEvent *)
{
    const AppDesign &d = design();
    const Geometry g = geometryFor();
    const bool enabled = isEnabled();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);

    // Label.
    QColor labelColor = d.disabled;
    if (enabled)
        labelColor = (tier() == WidthTier::narrow && m_focused) ? d.primary : d.outline;
    if (!m_props.label.isEmpty()) {
        TextStyle style = inputStyle();
        // An automatic label at rest goes to the last branch, where the input is known to be
        // empty; a label that never floats has to check and vanish once there is text.
        if (labelFloats() || m_props.floatingLabelBehavior == FloatingLabelBehavior::never) {
            if (labelFloats()) {
                style = style.withSize(style.size.value_or(14) * 0.75);
                p.setFont(style.font(font()));
                p.setPen(labelColor);
                p.drawText(QRectF(0, g.labelTop, width(), g.labelHeight), Qt::AlignLeft | Qt::AlignVCenter, m_props.label);
            } else if (m_edit->text().isEmpty()) {
                p.setFont(style.font(font()));
                p.setPen(labelColor);
                p.drawText(QRectF(0, g.inputTop, m_edit->width(), g.inputHeight), Qt::AlignLeft | Qt::AlignVCenter, m_props.label);
            }
        } else {
            p.setFont(style.font(font()));
            p.setPen(labelColor);
            p.drawText(QRectF(0, g.inputTop, m_edit->width(), g.inputHeight), Qt::AlignLeft | Qt::AlignVCenter, m_props.label);
        }
    }

    // Suffix icon (the password eye is a child button).
    if (!m_props.isPassword && !m_props.suffixIcon.isEmpty()) {
        const int h = fromMedium() ? 20 : 15;
        const qreal top = qMin(g.inputTop + 12 - 4, g.underlineY - h - 2);
        SvgIcon::paint(&p, QRectF(width() - h - 4, top, h, h), m_props.suffixIcon, suffixTint());
    }

    // Underline: 1 px, 2 px while focused.
    QColor line = enabled ? d.hint : d.disabled;
    qreal thickness = 1;
    // An error outranks focus in colour, but focus still thickens the line.
    if (m_error)
        line = d.danger;
    else if (m_focused && enabled)
        line = QColor::fromRgba(0xFF00B26B);
    if (m_focused && enabled)
        thickness = 2;
    QPainterPath underline;
    // The rounded shape is 4 taller than the line and the clip keeps only its top strip, so just
    // the upper corners look round. Thickness grows upwards and the bottom edge stays at
    // underlineY.
    underline.addRoundedRect(QRectF(0, g.underlineY - thickness, width(), thickness + 4), 4, 4);
    p.save();
    p.setClipRect(QRectF(0, g.underlineY - thickness, width(), thickness));
    p.fillPath(underline, line);
    p.restore();

    // Error text.
    if (m_error) {
        const TextStyle style = d.p2(d.danger);
        p.setFont(style.font(font()));
        p.setPen(d.danger);
        const QFontMetricsF fm(p.font());
        p.drawText(QRectF(0, g.errorTop, width(), fm.lineSpacing() * kErrorLines),
            Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, *m_error);
    }
}

void TextFieldCore::mousePressEvent(QMouseEvent *event)
{
    // Takes presses beside the line, such as on the label or suffix icon; presses on the line
    // itself come through eventFilter().
    if (isEnabled()) {
        m_edit->setFocus(Qt::MouseFocusReason);
        if (m_props.onTap)
            m_props.onTap();
    }
    event->accept();
}

bool TextFieldCore::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_edit) {
        switch (event->type()) {
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            // Focus sits on the line, not on this widget, so it is mirrored here; the rebuild
            // updates the hint, which depends on whether the label floats.
            m_focused = event->type() == QEvent::FocusIn;
            rebuild();
            break;
        case QEvent::MouseButtonPress:
            if (isEnabled() && m_props.onTap
                && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton)
                m_props.onTap();
            break;
        default: break;
        }
    }
    return KitWidget::eventFilter(watched, event);
}
