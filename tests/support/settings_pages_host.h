#pragma once

// The real program (root module, core, window and frame) against the UPS
// simulator, for widget tests of the settings pages through their routes.
// The engine's timers run on a hand-driven clock (the status poll keeps the
// real one), so a test lets minutes of automatic shutdown pass at once.
// Files live in a temporary folder and every page's tutorial counts as
// presented. Header-only; GUI test folders only.

#include "app/core/core_module.h"
#include "platform/di/binder.h"
#include "support/app_route_host.h"
#include "support/manual_timekeeper.h"
#include "support/page_probe.h"

class SettingsPagesHost : public AppRouteHost
{
protected:
    void bindHost(Binder &host) override
    {
        host.instance<Timekeeper>(std::shared_ptr<Timekeeper>(clock)).named(CoreModule::hostClockName);
    }
    QStringList presentedTutorials() const override
    {
        return {QStringLiteral("/"),       QStringLiteral("/shutdown/"), QStringLiteral("/snmp/"),
                QStringLiteral("/server/"), QStringLiteral("/proxy/"),    QStringLiteral("/remote_connection/")};
    }

    static void type(QLineEdit *editor, const QString &text) { typeText(editor, text); }

    static void click(QWidget *widget) { press(widget); }

    // Lets engine time pass (the automatic shutdown's timers).
    void pass(std::chrono::milliseconds time)
    {
        clock->advance(time);
        QCoreApplication::processEvents();
    }

    std::shared_ptr<ManualTimekeeper> clock = std::make_shared<ManualTimekeeper>(QDateTime::currentDateTime());
};
