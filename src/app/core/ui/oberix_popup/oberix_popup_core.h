#pragma once

#include "app/core/ui/oberix_popup/oberix_event_status.h"
#include "app/core/ui/oberix_popup/oberix_popup_bloc.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QVariantMap>

#include <exception>
#include <functional>
#include <memory>

class Navigator;
class PopupCore;
class QVBoxLayout;

// The dialog of the Oberix connection's state: a test under way, a
// reconnection, a connection established or an error with its next step.
// It builds its own state holder, closed with it, and draws each state with
// the kit's standard dialog.
//
// Acting on an error's primary button: a trigger or source error closes the
// dialog and then (from a queued call, so nothing of the dialog is touched
// after) opens the settings page on its second step, unless that page is
// already shown; a lost connection reconnects in place; anything else, the
// failed reconnection included, closes the dialog.
class OberixPopupCore : public KitWidget
{
    Q_OBJECT

public:
    struct Services
    {
        // The current path and navigation; none: an error's button only closes.
        Navigator *navigator = nullptr;
        OberixPopupBloc::MediatorProvider mediator;
    };

    static inline const QString kSettingsPath = QStringLiteral("/oberix/");

    OberixPopupCore(OberixEventStatus status, std::exception_ptr error, Services services, QWidget *parent = nullptr);
    ~OberixPopupCore() override;

    OberixEventStatus status() const { return m_status; }
    const std::exception_ptr &error() const { return m_error; }
    const std::shared_ptr<OberixPopupBloc> &bloc() const { return m_bloc; }
    // The standard dialog drawing the current state (none in the initial one).
    PopupCore *popup() const { return m_popup; }

    // The picture's side at a width class.
    static int pictureSize(WidthTier tier) { return byTier(tier, 136, 168, 200); }

    QSize sizeHint() const override;

protected:
    void rebuild() override;

private:
    void show(const std::shared_ptr<const OberixPopup::OberixPopupState> &state);
    void act(const OberixPopup::OberixPopupState &state);
    void closeDialog();
    void openSettings(const QString &field);
    QWidget *content(const OberixPopup::OberixPopupState &state);

    OberixEventStatus m_status;
    std::exception_ptr m_error;
    Services m_services;
    std::shared_ptr<OberixPopupBloc> m_bloc;
    QVBoxLayout *m_layout;
    PopupCore *m_popup = nullptr;
};
