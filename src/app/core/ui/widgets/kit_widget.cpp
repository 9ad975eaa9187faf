/*
 * Keeps a widget's look in step with the design, theme and width tier found above it. Events lead
 * to followWindow(), which compares those three with the last build's, or straight to buildLook(),
 * which records them and calls the virtual rebuild(). The base rebuild() requests new layout and
 * painting, so overrides need to call it.
 */
#include "app/core/ui/widgets/kit_widget.h"

#include "app/core/ui/widgets/svg_icon.h"
#include "app/utils/design_system/app_fonts.h"

#include <QPointer>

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

void KitWidget::buildLook()
{
    // Recorded before rebuild(), so a followWindow() call triggered from inside it finds nothing
    // changed and does not recurse.
    m_built = true;
    m_builtDesign = &design();
    m_builtTheme = &theme();
    m_builtTier = tier();
    rebuild();
}

void KitWidget::followWindow()
{
    if (!m_built || m_builtDesign != &design() || m_builtTheme != &theme() || m_builtTier != tier())
        buildLook();
}

void KitWidget::followWindowTree(QWidget *root)
{
    if (!root)
        return;
    if (auto *kit = qobject_cast<KitWidget *>(root))
        kit->followWindow();
    // A rebuild may replace children: walk a snapshot, skipping those gone.
    const auto widgets = root->findChildren<KitWidget *>();
    QList<QPointer<KitWidget>> guarded;
    guarded.reserve(widgets.size());
    for (KitWidget *w : widgets)
        guarded.append(w);
    for (const QPointer<KitWidget> &w : guarded) {
        if (w)
            w->followWindow();
    }
}

bool KitWidget::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        // Everything below moved to another window with this widget.
        followWindowTree(this);
        break;
    case QEvent::Polish:
    case QEvent::Show:
        followWindow();
        break;
    default:
        // Design and theme are compared by address elsewhere, so this event builds without
        // comparing.
        if (event->type() == DesignSystem::rebuildEventType()) {
            buildLook();
            return true;
        }
        break;
    }
    return QWidget::event(event);
}
