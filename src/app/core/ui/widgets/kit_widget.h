#pragma once

#include "app/utils/design_system/design_system.h"

#include <QWidget>

// Base of the kit's widgets: looks the design and the width tier up again at
// every build and rebuilds when the DesignSystem above says so.
class KitWidget : public QWidget {
    Q_OBJECT
public:
    explicit KitWidget(QWidget *parent = nullptr);

protected:
    const AppDesign &design() const { return DesignSystem::of(this); }
    const AppTheme &theme() const { return DesignSystem::themeOf(this); }
    WidthTier tier() const { return widthTierOf(this); }
    bool fromMedium() const { return tier() != WidthTier::narrow; }

    // Called on a theme switch, a tier change and a new parent.
    virtual void rebuild();
    bool event(QEvent *event) override;
};
