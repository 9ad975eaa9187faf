/*
 * Climbs the parents, overwriting the match at each DesignSystem, and stops at the first window,
 * so a dialog's owner is not searched.
 */
#include "app/core/ui/popups/overlay_root.h"

#include "app/utils/design_system/design_system.h"

QWidget *overlayRootOf(const QWidget *context)
{
    if (!context)
        return nullptr;
    QWidget *root = nullptr;
    for (const QWidget *w = context; w; w = w->parentWidget()) {
        if (auto *ds = qobject_cast<const DesignSystem *>(w))
            root = const_cast<DesignSystem *>(ds);
        if (w->isWindow())
            break;
    }
    return root ? root : const_cast<QWidget *>(context)->window();
}
