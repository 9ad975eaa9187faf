/*
 * Wraps an information glyph in a tooltip that carries the given title and message, with the
 * tooltip filling the widget.
 */
#include "scheduled_task_list/src/ui/widgets/info_icon.h"

#include "app/core/ui/controls/tooltip_core.h"
#include "app/core/ui/widgets/icon_button.h"

#include <QHBoxLayout>

namespace {

// The icon in the design's primary colour, repainted on a theme switch.
class InfoGlyph : public IconButton
{
public:
    explicit InfoGlyph(QWidget *parent) : IconButton(parent)
    {
        setIcon(QStringLiteral("assets/icons/information.svg"));
        setIconSize(20);
        // Applies the tint at once, so the glyph does not wait for a design change to get its
        // colour.
        InfoGlyph::rebuild();
    }

protected:
    void rebuild() override
    {
        setTint(design().primary);
        IconButton::rebuild();
    }
};

} // namespace

InfoIcon::InfoIcon(QString title, QString message, QWidget *parent)
    : KitWidget(parent), m_title(std::move(title)), m_message(std::move(message))
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The members are read here, since the parameters were moved from.
    m_tooltip = new TooltipCore({.child = new InfoGlyph(nullptr), .title = m_title, .message = m_message}, this);
    layout->addWidget(m_tooltip);
}
