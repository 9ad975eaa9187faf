#pragma once

#include "app/core/data/utils/export_type.h"
#include "app/core/ui/table/anchored_menu.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QAbstractAnimation>
#include <QPointer>

#include <functional>

class AnchoredMenu;
class HeaderButton;
class QVariantAnimation;

// The header's "Exportar" button and its menu of "PDF", "CSV" and "XLSX".
// The menu grows open over 400 ms and shrinks closed the same way when a
// format is chosen or the window is tapped outside it.
class ExportOptionCore : public KitWidget {
    Q_OBJECT
public:
    struct Props {
        std::function<void(ExportType)> onExport;
        bool showLabel = true;
    };

    explicit ExportOptionCore(Props props, QWidget *parent = nullptr);
    ~ExportOptionCore() override;

    void setProps(Props props);
    HeaderButton *button() const { return m_button; }

    // The button's action: opens the menu, or, while it is open, removes it
    // at once.
    void showOverlayTime();
    // Shrinks the open menu closed, then removes it.
    void hideOverlay();

    bool isMenuOpen() const { return m_entry != nullptr; }
    // The open menu's entry for `type`, if the menu is open.
    QWidget *menuEntry(ExportType type) const;
    AnchoredMenu *menu() const { return m_entry; }

private:
    QWidget *buildPanel();
    void choose(ExportType type);
    void removeEntry();
    void runFrom(QAbstractAnimation::Direction direction, int time);

    Props m_props;
    HeaderButton *m_button;
    QVariantAnimation *m_animation;
    QPointer<AnchoredMenu> m_entry;
};
