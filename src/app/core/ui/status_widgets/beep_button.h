#pragma once

#include "app/core/models/status_model.h"
#include "app/core/ui/status_widgets/status_widget_services.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <optional>

class StatusIconSweep;
class TooltipCore;

// The beeper control beside the power-source indicator: shows whether the
// UPS beeper is on or off and toggles it ("Q"). Hidden while no UPS is
// connected; a loading icon until the first reading. A press disables the
// button until the next reading shows the UPS's actual state, so quick
// presses send one toggle.
class BeepButton : public KitWidget
{
    Q_OBJECT

public:
    explicit BeepButton(StatusWidgetServices services, QWidget *parent = nullptr);
    ~BeepButton() override;

    // The beeper-off state as last read or as toggled by a press.
    bool isBeepDisabled() const { return m_isBeepDisabled; }
    // Off according to the last reading; none before the first.
    std::optional<bool> readingOff() const { return m_readingOff; }
    bool isHovered() const { return m_isHovered; }
    bool isPressable() const;
    // False while the UPS is known to be gone (the button has zero size).
    bool isShowingControl() const;
    TooltipCore *tooltip() const { return m_tooltip; }
    // What the tooltip says now (empty while it is off).
    QString tooltipTitle() const { return m_tooltipTitle; }
    QString tooltipMessage() const { return m_tooltipMessage; }

    void press();

    QSize sizeHint() const override;

signals:
    void pressed();
    // Shown or hidden (the UPS came or went).
    void shownChanged();

protected:
    void rebuild() override;

private:
    friend class BeepFace;

    void follow(const std::optional<StatusModel> &reading);
    void refresh();
    int side() const;

    StatusWidgetServices m_services;
    std::optional<bool> m_connected;
    std::optional<bool> m_readingOff;
    bool m_isBeepDisabled = false;
    bool m_isHovered = false;
    TooltipCore *m_tooltip = nullptr;
    QString m_tooltipTitle;
    QString m_tooltipMessage;
    QWidget *m_face = nullptr;
    StatusIconSweep *m_sweep = nullptr;
};
