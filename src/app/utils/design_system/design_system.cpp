/*
 * Holds the design and theme of a widget subtree and spreads changes through it. Lookups go up: a
 * widget walks its parents to the nearest holder. Changes go down: a new design, or a window width
 * in another tier, sends a custom rebuild event to the widgets below. A new design also saves the
 * old palette and lets an animation drive applyPalette() from those colours to the new ones.
 * Design and theme are kept as plain pointers, so both objects must outlive this widget.
 */
#include "app/utils/design_system/design_system.h"

#include "app/utils/design_system/app_fonts.h"
#include "app/utils/design_system/app_style.h"

#include <QCoreApplication>
#include <QLayout>
#include <QResizeEvent>
#include <QVBoxLayout>
#include <QVariantAnimation>

DesignSystem::DesignSystem(const AppDesign &design, const AppTheme &theme, QWidget *parent)
    : QWidget(parent), m_design(&design), m_theme(&theme), m_transition(new QVariantAnimation(this))
{
    m_transition->setObjectName(QStringLiteral("themeTransition"));
    m_transition->setDuration(themeTransitionMs);
    m_transition->setStartValue(0.0);
    m_transition->setEndValue(1.0);
    connect(m_transition, &QVariantAnimation::valueChanged, this, [this](const QVariant &v) { applyPalette(v.toReal()); });
    AppFonts::install();
    AppStyle::install();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setAutoFillBackground(true);
    m_tier = widthTierOf(this);
    applyTheme();
}

void DesignSystem::setDesign(const AppDesign &design, const AppTheme &theme)
{
    if (&design == m_design && &theme == m_theme)
        return;
    // Must be read before applyTheme() replaces it. During a running transition this is the mixed
    // palette, so a second switch starts from the colours on screen.
    m_fromPalette = palette();
    m_design = &design;
    m_theme = &theme;
    applyTheme();
    // Comes after the pointers are switched, because widgets look up the design while handling the
    // event and would otherwise rebuild with the old one.
    rebuildTree(this);
    if (isVisible()) {
        // applyTheme() has already set the new palette; this puts the old colours back before the
        // next paint, so the new ones don't flash up first. stop() is needed because start() does
        // nothing on a running animation. A hidden widget starts no transition.
        applyPalette(0);
        m_transition->stop();
        m_transition->start();
    }
}

void DesignSystem::setChild(QWidget *child)
{
    if (m_child == child)
        return;
    if (m_child) {
        layout()->removeWidget(m_child);
        // The old child is owned here and is deleted, not handed back. Deletion waits for the
        // event loop, since the call may come from one of that child's own handlers.
        m_child->deleteLater();
    }
    m_child = child;
    if (child)
        layout()->addWidget(child);
}

bool DesignSystem::isThemeTransitioning() const
{
    return m_transition->state() == QAbstractAnimation::Running;
}

namespace {

// Widgets under a style sheet (a page's scroll area has one) are not told of
// a palette change, and those that draw only what changed (the diagram's
// lines) would keep the old theme's background in the rest.
void repaintTree(QWidget *root)
{
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (w->isVisible())
            w->update();
    }
}

} // namespace

void DesignSystem::applyPalette(qreal t)
{
    const QPalette to = m_theme->palette();
    // The last step sets the theme's exact palette, free of rounding from the mix.
    if (t >= 1) {
        setPalette(to);
        repaintTree(this);
        return;
    }
    QPalette mixed = to;
    // Moves each channel, alpha included, linearly from a to b. For a window red going from 0x14
    // (20) to 0xEC (236), t = 0.5 gives 128.
    const auto mix = [t](const QColor &a, const QColor &b) {
        return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                                a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
    };
    for (int group = 0; group < QPalette::NColorGroups; ++group) {
        const auto g = QPalette::ColorGroup(group);
        for (int role = 0; role < QPalette::NColorRoles; ++role) {
            const auto r = QPalette::ColorRole(role);
            mixed.setColor(g, r, mix(m_fromPalette.color(g, r), to.color(g, r)));
        }
    }
    setPalette(mixed);
    repaintTree(this);
}


void DesignSystem::applyTheme()
{
    setPalette(m_theme->palette());
    QFont f = font();
    // Only the family changes; the font keeps its size and other attributes.
    f.setFamilies({AppDesign::kFontFamily});
    setFont(f);
}

DesignSystem *DesignSystem::nearest(const QWidget *widget)
{
    // The search starts at the widget itself, so a DesignSystem finds itself. Null skips the loop
    // and gives nullptr, which of() and themeOf() answer with their defaults.
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (auto *ds = qobject_cast<const DesignSystem *>(w))
            return const_cast<DesignSystem *>(ds);
    }
    return nullptr;
}

const AppDesign &DesignSystem::of(const QWidget *widget)
{
    if (DesignSystem *ds = nearest(widget))
        return ds->design();
    return AppDesign::fallback();
}

const AppTheme &DesignSystem::themeOf(const QWidget *widget)
{
    if (DesignSystem *ds = nearest(widget))
        return ds->theme();
    return AppTheme::dark();
}

QEvent::Type DesignSystem::rebuildEventType()
{
    // Registered once and kept: each registration yields a new number, so without the static,
    // senders and receivers would not agree on the type.
    static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
    return type;
}

void DesignSystem::rebuildTree(QWidget *root)
{
    // The list is fixed before the first event and leaves out root itself. A handler must not
    // delete another listed widget at once, as its pointer may still be visited; deleteLater()
    // keeps it valid for this pass.
    const auto widgets = root->findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        QEvent e(rebuildEventType());
        QCoreApplication::sendEvent(w, &e);
    }
    // Qt passes a size change up only from widgets on screen: under a hidden
    // one (a stacked page not shown) the sizes cached for the old build
    // would stay and still size the stack. Every cached size is dropped.
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (QLayout *layout = w->layout())
            layout->invalidate();
        w->updateGeometry();
    }
}

void DesignSystem::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const WidthTier tier = widthTierOf(this);
    // Rebuilds only on a crossing: 1919 to 1920 goes from medium to wide, while 1100 to 1800 stays
    // medium and sends nothing.
    if (tier != m_tier) {
        m_tier = tier;
        rebuildTree(this);
    }
}
