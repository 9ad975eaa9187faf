#pragma once

#include "app/utils/design_system/design_system.h"

#include <QWidget>

// Base of the kit's widgets: looks the design and the width tier up again at
// every build and rebuilds when the DesignSystem above says so.
//
// A kit widget is often built before it is placed (a page, a dialog's
// content, a cell), when neither the design nor the window it will be shown
// in is known yet. It therefore builds again whenever what it built with is
// no longer what stands above it: when it (or any widget above it) gets a new
// parent, when it is shown, and when the design or the window's width tier
// changes. Built detached and then placed, it ends up exactly like a widget
// built in place.
class KitWidget : public QWidget {
    Q_OBJECT
public:
    explicit KitWidget(QWidget *parent = nullptr);

    // The design, toolkit theme and width tier of the last build.
    const AppDesign *builtDesign() const { return m_builtDesign; }
    const AppTheme *builtTheme() const { return m_builtTheme; }
    WidthTier builtTier() const { return m_builtTier; }
    // Builds again when the design, theme or tier above differs from the
    // last build's (or when it never built through here).
    void followWindow();

    // Refreshes every kit widget in `root`'s tree, `root` included.
    static void followWindowTree(QWidget *root);

protected:
    const AppDesign &design() const { return DesignSystem::of(this); }
    const AppTheme &theme() const { return DesignSystem::themeOf(this); }
    WidthTier tier() const { return widthTierOf(this); }
    bool fromMedium() const { return tier() != WidthTier::narrow; }

    // Called on a theme switch, a tier change and a new parent.
    virtual void rebuild();
    bool event(QEvent *event) override;

private:
    void buildLook();

    const AppDesign *m_builtDesign = nullptr;
    const AppTheme *m_builtTheme = nullptr;
    WidthTier m_builtTier = WidthTier::medium;
    bool m_built = false;
};
