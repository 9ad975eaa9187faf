/*
 * Shows a spinner until the theme bloc has a loaded state, then the application content, and keeps
 * the content's design in step with the bloc. follow() does all the switching, once at
 * construction and again on each stateChanged. The first loaded state builds the DesignSystem and
 * its content; later ones pass a new design and theme to that same object, so the content survives
 * a theme switch. The spinner's timer runs only between its show and hide events.
 */
#include "app/utils/design_system/themed_app_root.h"

#include "app/utils/design_system/app_theme_bloc/app_theme_bloc.h"
#include "app/utils/design_system/design_system.h"

#include <QPainter>
#include <QStackedLayout>
#include <QTimerEvent>

ThemedAppRoot::ThemedAppRoot(std::shared_ptr<AppThemeBloc> bloc, ContentFactory content, QWidget *parent)
    : QWidget(parent), m_bloc(std::move(bloc)), m_factory(std::move(content)), m_stack(new QStackedLayout(this)),
      m_loading(new ThemeLoadingIndicator(this))
{
    m_stack->addWidget(m_loading);
    connect(m_bloc.get(), &BlocBase::stateChanged, this, &ThemedAppRoot::follow);
    // The bloc may have loaded before the connection was made, in which case no signal would
    // announce it.
    follow();
}

bool ThemedAppRoot::isLoading() const { return m_stack->currentWidget() == m_loading; }

void ThemedAppRoot::follow()
{
    const auto *loaded = m_bloc->stateAs<AppThemeLoadedState>();
    if (!loaded) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    const AppDesign &design = loaded->isDark ? AppDesign::dark() : AppDesign::light();
    const AppTheme &theme = loaded->isDark ? AppTheme::dark() : AppTheme::light();
    if (!m_design) {
        m_design = new DesignSystem(design, theme, this);
        m_stack->addWidget(m_design);
        // Calling an empty std::function would throw; without a factory the DesignSystem stays
        // empty.
        if (m_factory)
            m_design->setChild(m_factory());
    } else {
        m_design->setDesign(design, theme);
    }
    m_stack->setCurrentWidget(m_design);
}

ThemeLoadingIndicator::ThemeLoadingIndicator(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("themeLoading"));
}

void ThemeLoadingIndicator::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(0xFF00B26B), 3, Qt::SolidLine, Qt::FlatCap));
    const QRectF r(width() / 2.0 - 18, height() / 2.0 - 18, 36, 36);
    // Qt counts arc angles in sixteenths of a degree, counterclockwise, so the minus sign makes
    // the arc turn clockwise. 270 * 16 draws three quarters of the circle.
    p.drawArc(r, -m_angle * 16, 270 * 16);
}

void ThemeLoadingIndicator::timerEvent(QTimerEvent *event)
{
    if (event->timerId() != m_timer)
        return;
    // 12 degrees per tick makes 30 ticks a turn, about one second at 33 ms each.
    m_angle = (m_angle + 12) % 360;
    update();
}

void ThemeLoadingIndicator::showEvent(QShowEvent *)
{
    // The check keeps a repeated show event from starting a second timer whose predecessor's id
    // would be lost.
    if (!m_timer)
        m_timer = startTimer(33);
}

void ThemeLoadingIndicator::hideEvent(QHideEvent *)
{
    if (m_timer)
        killTimer(m_timer);
    // Zero means no timer, which lets the next show event start one.
    m_timer = 0;
}
