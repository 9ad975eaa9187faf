#pragma once

#include "app/root/running_action.h"

#include <QPointer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <optional>

class PopupCore;

// The close dialog's content: close the window (the program goes on) or end
// the program, warning first about a running action.
class PreventClosePopup : public QWidget
{
    Q_OBJECT

public:
    // How long "Cancelar evento e Encerrar" waits for the cancel to reach the
    // UPS before it gives up (and keeps the program running).
    static constexpr std::chrono::milliseconds kCancelWait{15000};

    PreventClosePopup(std::function<void()> onMinimize, std::function<void()> onClose,
                      std::optional<RunningAction> event, QWidget *parent = nullptr);

    ApplicationClosingStatus closingStatus() const { return _closingStatus; }
    PopupCore *popup() const { return m_popup; }

    // The popup's own size, asked afresh: the layout's cached one is that of
    // the popup before it was styled, too short for the warning.
    QSize sizeHint() const override;

    void onSecondaryButtonPressed();
    QCoro::Task<void> onPrimaryButtonPressed();

private:
    void rebuild();

    std::function<void()> m_onMinimize;
    std::function<void()> m_onClose;
    std::optional<RunningAction> m_event;
    ApplicationClosingStatus _closingStatus = ApplicationClosingStatus::none;
    QPointer<PopupCore> m_popup;
    bool m_cancelling = false;
};
