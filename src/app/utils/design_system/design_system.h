#pragma once

#include "app/utils/design_system/app_design.h"
#include "app/utils/design_system/app_theme.h"
#include "app/utils/design_system/width_tier.h"

#include <QEvent>
#include <QWidget>

// Carries the current design (and its toolkit theme) down the widget tree.
// Widgets look it up with `DesignSystem::of(this)` whenever they build. When
// the design object changes, or the window crosses a width tier, every widget
// below receives a rebuild event.
class DesignSystem : public QWidget {
    Q_OBJECT
public:
    explicit DesignSystem(const AppDesign &design, const AppTheme &theme, QWidget *parent = nullptr);

    const AppDesign &design() const { return *m_design; }
    const AppTheme &theme() const { return *m_theme; }
    // Rebuilds the dependents only when `design` is another object.
    void setDesign(const AppDesign &design, const AppTheme &theme);

    // Makes `child` fill this element.
    void setChild(QWidget *child);
    QWidget *child() const { return m_child; }

    // The design of the nearest DesignSystem above `widget`, or the fallback.
    static const AppDesign &of(const QWidget *widget);
    // The toolkit theme of the nearest DesignSystem above `widget`; dark outside one.
    static const AppTheme &themeOf(const QWidget *widget);
    static DesignSystem *nearest(const QWidget *widget);

    // The toolkit theme's colours ease from the old theme to the new one
    // over 200 ms (linear); the design tokens switch at once.
    static constexpr int themeTransitionMs = 200;
    bool isThemeTransitioning() const;

    // Sent to every widget below a DesignSystem whose design or tier changed.
    static QEvent::Type rebuildEventType();
    static void rebuildTree(QWidget *root);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void applyTheme();
    void applyPalette(qreal t);

    const AppDesign *m_design;
    const AppTheme *m_theme;
    QWidget *m_child = nullptr;
    WidthTier m_tier = WidthTier::medium;
    QPalette m_fromPalette;
    class QVariantAnimation *m_transition;
};
