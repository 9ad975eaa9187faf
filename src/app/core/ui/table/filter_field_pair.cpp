/*
 * Shows two text fields whose labels, texts and active marks are all held here. syncFields()
 * pushes that state into both fields on construction, on a rebuild and after a tap. A tap also
 * calls the subclass's openPicker(), which can show its result through setText().
 */
#include "app/core/ui/table/filter_field_pair.h"

#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/table/filter_field_mask.h"

#include <QHBoxLayout>

FilterFieldPair::FilterFieldPair(Look look, QWidget *parent)
    : KitWidget(parent), m_look(std::move(look)), m_start(new TextFieldCore({}, this)),
      m_end(new TextFieldCore({}, this))
{
    m_start->setObjectName(m_look.startName);
    m_end->setObjectName(m_look.endName);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(32);
    row->addWidget(m_start);
    row->addWidget(m_end);
    row->addStretch();
    syncFields();
}

void FilterFieldPair::rebuild()
{
    syncFields();
    KitWidget::rebuild();
}

void FilterFieldPair::setText(bool start, const QString &text)
{
    (start ? m_startText : m_endText).setText(text);
}

void FilterFieldPair::syncFields()
{
    const auto props = [this](bool start) {
        TextFieldCore::Props p;
        p.label = start ? m_look.startLabel : m_look.endLabel;
        p.suffixIcon = m_look.icon;
        p.keyboardType = KeyboardType::datetime;
        p.inputFormatters = {m_look.mask};
        // The field is given the address of a member, so setText() can change the text without new
        // props.
        p.controller = start ? &m_startText : &m_endText;
        p.onTap = [this, start] { tapped(start); };
        p.active = start ? m_startActive : m_endActive;
        p.width = filterFieldWidth(tier());
        return p;
    };
    m_start->setProps(props(true));
    m_end->setProps(props(false));
}

// The mark is flipped and shown before the picker opens. Nothing here resets it when the picker
// closes; the next tap does.
void FilterFieldPair::tapped(bool start)
{
    bool &active = start ? m_startActive : m_endActive;
    active = !active;
    syncFields();
    openPicker(start);
}
