#pragma once

// A window for widget tests of the kit: a DesignSystem of the chosen theme
// filling a window of the chosen width, with a plain page to put widgets on.
// Header-only: only GUI test folders include it.

#include "app/utils/design_system/design_system.h"
#include "support/pointer.h"

#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

class KitHost {
public:
    explicit KitHost(int width = 1280, bool dark = true, int height = 800)
        : m_design(new DesignSystem(dark ? AppDesign::dark() : AppDesign::light(),
              dark ? AppTheme::dark() : AppTheme::light(), &m_window)),
          m_page(new QWidget)
    {
        auto *layout = new QVBoxLayout(&m_window);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(m_design);
        m_design->setChild(m_page);
        new QVBoxLayout(m_page);
        m_window.resize(width, height);
        m_window.show();
        QCoreApplication::processEvents();
    }

    // Places `widget` on the page and lays it out.
    template <typename W>
    W *add(W *widget)
    {
        m_page->layout()->addWidget(widget);
        widget->show();
        QCoreApplication::processEvents();
        return widget;
    }

    void setWidth(int width)
    {
        m_window.resize(width, m_window.height());
        QCoreApplication::processEvents();
    }

    QWidget *window() { return &m_window; }
    DesignSystem *design() { return m_design; }
    QWidget *page() { return m_page; }

private:
    QWidget m_window;
    DesignSystem *m_design;
    QWidget *m_page;
};

// The colour drawn at `point` of `widget`.
inline QColor pixelAt(QWidget *widget, QPoint point)
{
    return widget->grab().toImage().pixelColor(point * widget->devicePixelRatioF());
}

// A click where the pointer would: through the window, at `point` of
// `widget` (its centre by default); fails the test when another widget is
// under that spot.
inline void click(QWidget *widget, QPoint point = QPoint(-1, -1), Qt::MouseButton button = Qt::LeftButton)
{
    pointerClick(widget, point, button);
}
