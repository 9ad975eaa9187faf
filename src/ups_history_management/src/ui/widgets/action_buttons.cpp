/*
 * Builds a row with a leading stretch, so the clear and save buttons sit at the right, and wires
 * each to the callback given at construction. Save starts disabled; setSaveEnabled switches it by
 * editing a copy of the button's props and handing the copy back.
 */
#include "ups_history_management/src/ui/widgets/action_buttons.h"

#include "app/core/ui/controls/button_core.h"

#include <QHBoxLayout>

ActionButtons::ActionButtons(std::function<void()> onClean, std::function<void()> onSave, QWidget *parent)
    : KitWidget(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(16);
    layout->addStretch(1);
    m_clean = new ButtonCore({.label = QStringLiteral("Limpar"), .onPressed = std::move(onClean),
                              .type = ButtonType::outline},
                             this);
    m_clean->setObjectName(QStringLiteral("cleanButton"));
    m_save = new ButtonCore({.label = QStringLiteral("Salvar"), .onPressed = std::move(onSave), .enabled = false}, this);
    m_save->setObjectName(QStringLiteral("saveButton"));
    layout->addWidget(m_clean);
    layout->addWidget(m_save);
}

void ActionButtons::setSaveEnabled(bool enabled)
{
    ButtonCore::Props props = m_save->props();
    // An unchanged state returns early, so repeated calls do not push props into the button.
    if (props.enabled == enabled)
        return;
    props.enabled = enabled;
    m_save->setProps(std::move(props));
}
