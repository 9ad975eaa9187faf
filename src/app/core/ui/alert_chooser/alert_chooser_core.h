#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "app/utils/alerts/alert_columns.h"

#include <functional>

class AlertCardCore;
class AlertColumnBox;
class QLabel;

// The two columns of a channel's alert choice, side by side: "Alertas" (not
// selected) and "Alertas selecionados", each a dashed box listing its nine
// slots in category order (an empty slot takes no room). A card's icon asks
// to move the alert across, a sub-alert's checkbox to flip it; the owner
// changes the columns and passes them back. Until `loaded` the cards wait
// outside their boxes; when it turns true they slide in, the lower slots
// later.
class AlertChooserCore : public KitWidget
{
    Q_OBJECT

public:
    struct Props {
        AlertColumns columns;
        bool loaded = false;
        // Slot, and true to select (from the left) or false to deselect.
        std::function<void(int index, bool select)> onToggleAlert;
        // True for the right column, the slot, the sub-alert's position.
        std::function<void(bool inSelected, int alertIndex, int subAlertIndex)> onToggleSubAlert;
    };

    static inline const QString kLeftTitle = QStringLiteral("Alertas");
    static inline const QString kRightTitle = QStringLiteral("Alertas selecionados");
    static inline const QString kEmptyText = QStringLiteral("Nenhum alerta selecionado ainda.");

    explicit AlertChooserCore(Props props, QWidget *parent = nullptr);
    ~AlertChooserCore() override;

    void setProps(Props props);
    const Props &props() const { return m_props; }

    static QSize boxSize(WidthTier tier);

    // For tests and tools: the card shown at a slot (none for an empty one).
    AlertCardCore *card(bool inSelected, int slot) const;
    AlertColumnBox *box(bool inSelected) const { return inSelected ? m_right : m_left; }
    // Whether the right box shows its "nothing selected" text.
    bool showsEmptyText() const;

protected:
    void rebuild() override;
    // Built before it stands in the window: its styles are looked up again there.
    void showEvent(QShowEvent *event) override;

private:
    Props m_props;
    QLabel *m_leftTitle;
    QLabel *m_rightTitle;
    AlertColumnBox *m_left;
    AlertColumnBox *m_right;
};
