#include "app/core/ui/widgets/kit_widget.h"

#include "app/core/ui/widgets/svg_icon.h"
#include "app/utils/design_system/app_fonts.h"

KitWidget::KitWidget(QWidget *parent) : QWidget(parent)
{
    AppFonts::install();
    SvgIcon::initResources();
}

void KitWidget::rebuild()
{
    updateGeometry();
    update();
}

bool KitWidget::event(QEvent *event)
{
    // Built before being placed under a DesignSystem: look again once placed.
    if (event->type() == DesignSystem::rebuildEventType() || event->type() == QEvent::ParentChange
        || event->type() == QEvent::Polish) {
        rebuild();
        if (event->type() == DesignSystem::rebuildEventType())
            return true;
    }
    return QWidget::event(event);
}
