/*
 * Lays out one question, its note icon and its numeric field, and keeps the field in step with two
 * things that change later: whether it is enabled and the width class. m_props holds the current
 * settings, fieldProps turns them into a complete set for the text field, and both setEnabledField
 * and rebuild hand that set over again. Typing goes out through the edited signal.
 */
#include "shutdown/src/ui/components/shutdown_form_field.h"

#include "app/core/ui/controls/tooltip_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/core/ui/widgets/kit_label.h"
#include "shutdown/src/utils/numeric_and_length_limiting_text_input_formatter.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

// The note's icon in the primary colour, sized by width class.
class NoteIcon : public IconButton
{
public:
    NoteIcon() : IconButton(nullptr)
    {
        setIcon(QStringLiteral("assets/icons/information.svg"));
        // A virtual call made in a constructor goes no further than this class, and the qualified
        // name says so.
        NoteIcon::rebuild();
    }

protected:
    void rebuild() override
    {
        setIconSize(byTier(tier(), 20, 25, 30));
        setTint(design().primary);
        IconButton::rebuild();
    }
};

} // namespace

ShutdownFormField::ShutdownFormField(Props props, QWidget *parent) : KitWidget(parent), m_props(std::move(props))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    auto *row = new QHBoxLayout;
    row->setSpacing(8);
    m_question = new KitLabel(
        m_props.question,
        [](const AppDesign &d, WidthTier t) { return t == WidthTier::narrow ? d.p2(d.text, 500) : d.p1(d.text, 500); },
        true, this);
    m_question->setObjectName(QStringLiteral("question"));
    m_icon = new NoteIcon;
    m_tooltip = new TooltipCore({.child = m_icon,
                                 .waitDuration = std::chrono::milliseconds(300),
                                 .title = QStringLiteral("Nota"),
                                 .message = m_props.note},
                                this);
    row->addWidget(m_question, 1);
    row->addWidget(m_tooltip, 0, Qt::AlignVCenter);
    column->addLayout(row);
    // fieldProps reads m_props, so the props have to be stored first, as the initializer list has
    // done.
    m_field = new TextFieldCore(fieldProps(), this);
    column->addWidget(m_field, 0, Qt::AlignLeft);
    connect(m_field, &TextFieldCore::textEdited, this, &ShutdownFormField::edited);
    rebuild();
}

TextFieldCore::Props ShutdownFormField::fieldProps() const
{
    return {.label = m_props.unit,
            .hint = std::nullopt,
            .suffixIcon = QString(),
            .keyboardType = KeyboardType::number,
            .inputFormatters = {NumericAndLengthLimitingTextInputFormatter(m_props.maxDigits)},
            .controller = m_props.controller,
            .enabled = m_props.enabled,
            .validator = m_props.validator,
            .width = fromMedium() ? 225 : 180};
}

void ShutdownFormField::setEnabledField(bool enabled)
{
    if (m_props.enabled == enabled)
        return;
    m_props.enabled = enabled;
    // The whole set is built again, so controller, validator and width go along with the new flag.
    m_field->setProps(fieldProps());
}

void ShutdownFormField::rebuild()
{
    KitWidget::rebuild();
    // Must equal the width in fieldProps: if the two differed, the test below would hold on every
    // rebuild and setProps would run each time. When fromMedium turns true, the field goes from
    // 180 to 225 once.
    const int width = fromMedium() ? 225 : 180;
    if (m_field && m_field->props().width != width)
        m_field->setProps(fieldProps());
}
