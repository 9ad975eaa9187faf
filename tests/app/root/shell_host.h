#pragma once

// A real AppWindow holding a DesignSystem, for tests of the frame and the
// close handling, beside the navigator that only records where it was sent.

#include "app/root/app_window.h"
#include "app/utils/design_system/design_system.h"
#include "support/recording_navigator.h"

#include <QCoreApplication>
#include <QStringList>

class ShellHost
{
public:
    explicit ShellHost(int width = 1280, bool dark = true)
        : design(new DesignSystem(dark ? AppDesign::dark() : AppDesign::light(),
                                  dark ? AppTheme::dark() : AppTheme::light()))
    {
        window.setContent(design);
        window.resize(width, 800);
        window.show();
        QCoreApplication::processEvents();
    }

    template <typename W>
    W *put(W *widget)
    {
        design->setChild(widget);
        widget->show();
        QCoreApplication::processEvents();
        return widget;
    }

    AppWindow window;
    DesignSystem *design;
};
