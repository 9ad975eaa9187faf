#pragma once

#include "app/core/models/status_model.h"
#include "app/core/ui/status_widgets/status_widget_services.h"
#include "app/core/ui/status_widgets/ups_power_status.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <optional>

class ShownTicker;
class StatusIconSweep;
class TooltipCore;

// The power-source indicator at the top right of every page: one icon for
// connected and charging, fully charged, on battery, UPS failure, no UPS or
// not yet read, with the battery percentage in its tooltip. The charging and
// battery icons pulse; the animations run only while their state is shown
// and the indicator is on screen.
class UpsPowerStatusCore : public KitWidget
{
    Q_OBJECT

public:
    explicit UpsPowerStatusCore(StatusWidgetServices services, QWidget *parent = nullptr);
    ~UpsPowerStatusCore() override;

    UpsPowerStatus status() const { return m_status; }
    int battery() const { return m_battery; }
    TooltipCore *tooltip() const { return m_tooltip; }
    // What the tooltip says now (empty while it is off).
    QString tooltipTitle() const { return m_tooltipTitle; }
    QString tooltipMessage() const { return m_tooltipMessage; }
    // The icon's opacity as last drawn (1.0 unless pulsing).
    qreal iconOpacity() const;
    // The pulse or the loading sweep is drawing frames now (never while the
    // indicator or its window is hidden).
    bool isAnimating() const;
    // Pulse frames drawn since creation.
    int pulseFrames() const;
    // Of those, the frames the X server copied from the ones it keeps.
    int serverFramesShown() const;

    QSize sizeHint() const override;

protected:
    void rebuild() override;

private:
    friend class PowerStatusIcon;

    void updateUpsStatus(const std::optional<StatusModel> &reading);
    void setStatus(UpsPowerStatus status);
    void readBattery();
    void refresh();
    void stepPulse();
    int iconSize() const;

    StatusWidgetServices m_services;
    ShownTicker *m_pulse = nullptr;
    qreal m_pulseOpacity = 1.0;
    StatusIconSweep *m_sweep = nullptr;
    bool m_isConnected = false;
    int m_battery = 100;
    std::optional<int> m_shownBattery; // what the last refresh showed
    UpsPowerStatus m_status = UpsPowerStatus::loading;
    TooltipCore *m_tooltip = nullptr;
    QString m_tooltipTitle;
    QString m_tooltipMessage;
    QWidget *m_icon = nullptr;
};
