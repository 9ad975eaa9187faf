/*
 * Puts a tinted information icon inside a tooltip that carries the message. The constructor ends
 * with rebuild, which sets the tint and size that depend on the design and the width tier, so the
 * icon must exist by then.
 */
#include "ups_history_management/src/ui/widgets/info_note.h"

#include "app/core/ui/controls/tooltip_core.h"
#include "app/core/ui/widgets/icon_button.h"

#include <QHBoxLayout>

InfoNote::InfoNote(QString message, QWidget *parent) : KitWidget(parent), m_message(std::move(message))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_icon = new IconButton(nullptr);
    m_icon->setIcon(QStringLiteral("assets/icons/information.svg"));
    m_tooltip = new TooltipCore({.child = m_icon, .title = QStringLiteral("Nota"), .message = m_message}, this);
    layout->addWidget(m_tooltip);
    rebuild();
}

void InfoNote::rebuild()
{
    m_icon->setTint(design().primary);
    const WidthTier t = tier();
    m_icon->setIconSize(t == WidthTier::wide ? 30 : t == WidthTier::medium ? 25 : 20);
    KitWidget::rebuild();
}
