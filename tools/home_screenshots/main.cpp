// Starts the UPS simulator on a pseudo-terminal, finds it through the real
// serial link, and renders the home page from its live readings: both
// themes, on the mains and during a mains failure.
#include "app/core/data/services/battery_charge/implements/battery_charge_service_impl.h"
#include "app/core/data/services/get_status/implements/get_status_service_impl.h"
#include "app/core/data/services/internet_connection/internet_connection_service.h"
#include "app/core/data/services/local_storage/implements/shared_preferences_storage.h"
#include "app/core/data/services/ups_serial/implements/get_connection_state_service_impl.h"
#include "app/core/data/services/ups_serial/implements/get_specs_service_impl.h"
#include "app/core/data/services/ups_serial/implements/ups_serial_service_impl.h"
#include "app/utils/design_system/design_system.h"
#include "platform/cron/cron_scheduler.h"
#include "platform/timing/system_timekeeper.h"
#include "ups_serial/native_ups_serial_bindings.h"
#include "ups_status_monitoring/src/interactor/ups_status_monitoring_bloc.h"
#include "ups_status_monitoring/src/ui/pages/ups_status_monitoring_page.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>

namespace {

// The pictures show a reachable internet without asking any public host.
class ReachableInternet : public InternetConnectionService
{
public:
    std::optional<bool> isConnected() const override { return true; }
    void close() override {}
};

bool waitUntil(const std::function<bool()> &done, int ms = 30000)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
    return true;
}

void settle(int ms)
{
    waitUntil([] { return false; }, ms);
}

class Simulator
{
public:
    bool start(const QString &executable, const QString &link)
    {
        m_process.setProgram(executable);
        m_process.setArguments({QStringLiteral("--link"), link});
        m_process.start();
        return m_process.waitForStarted(5000) && waitUntil([&] { return QFileInfo::exists(link); }, 10000);
    }
    bool control(const QString &line)
    {
        m_process.write((line + QLatin1Char('\n')).toUtf8());
        return waitUntil([&] { return m_process.canReadLine(); }, 5000)
               && m_process.readLine().startsWith("ok");
    }
    ~Simulator()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.write("quit\n");
            if (!m_process.waitForFinished(3000))
                m_process.kill();
        }
    }

private:
    QProcess m_process;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: vantelo-home-screenshots <dir>\n");
        return 2;
    }
    const QString out = args.at(1);
    QDir().mkpath(out);

    QTemporaryDir work;
    Simulator simulator;
    const QString link = work.filePath(QStringLiteral("ttyUPS"));
    const QString simulatorPath = QCoreApplication::applicationDirPath() + QStringLiteral("/ups-simulator");
    if (!simulator.start(simulatorPath, link)) {
        std::fprintf(stderr, "cannot start %s\n", qPrintable(simulatorPath));
        return 1;
    }
    qputenv("UPS_SERIAL_EXTRA_PORTS", (link + QStringLiteral("=0403:6001")).toLocal8Bit());

    CronScheduler scheduler;
    SystemTimekeeper clock;
    SharedPreferencesStorage storage(work.filePath(QStringLiteral("preferences.json")));
    auto ups = std::make_shared<UpsSerialServiceImpl>(std::make_shared<NativeUpsSerialBindings>());
    if (!waitUntil([&] { return ups->isConnected(); })) {
        std::fprintf(stderr, "the simulator was not found\n");
        return 1;
    }
    auto connection = std::make_shared<GetConnectionStateServiceImpl>(*ups);
    auto status = std::make_shared<GetStatusServiceImpl>(ups.get(), &scheduler);
    GetSpecsServiceImpl specs(*ups);
    auto charge = std::make_shared<BatteryChargeServiceImpl>(storage, *status, specs, clock);
    auto internet = std::make_shared<ReachableInternet>();
    auto bloc = std::make_shared<UpsStatusMonitoringBloc>(connection, status, charge, internet);

    bool ok = true;
    struct Shot
    {
        const char *name;
        QStringList controls;
    };
    const Shot shots[] = {
        {"normal", {QStringLiteral("mains return"), QStringLiteral("set load 034"), QStringLiteral("set temperature 31.0")}},
        {"on_battery", {QStringLiteral("mains fail"), QStringLiteral("set load 078")}},
    };
    for (const Shot &shot : shots) {
        for (const QString &line : shot.controls)
            ok &= simulator.control(line);
        for (bool dark : {true, false}) {
            QWidget window;
            auto *layout = new QVBoxLayout(&window);
            layout->setContentsMargins(0, 0, 0, 0);
            auto *design = new DesignSystem(dark ? AppDesign::dark() : AppDesign::light(),
                                            dark ? AppTheme::dark() : AppTheme::light(), &window);
            layout->addWidget(design);
            auto *page = new UpsStatusMonitoringPage(bloc);
            design->setChild(page);
            window.resize(1280, 800);
            window.show();
            // Two readings after the change, so every card shows it.
            const auto seen = std::make_shared<int>(0);
            QObject::connect(bloc.get(), &BlocBase::stateChanged, &window, [seen] { ++*seen; });
            if (!waitUntil([&] { return bloc->stateIs<ConnectedState>() && *seen >= 2; }, 60000)) {
                std::fprintf(stderr, "no readings from the simulator\n");
                return 1;
            }
            settle(300);
            const QString file = QStringLiteral("%1/home_%2_%3.png")
                                     .arg(out, QLatin1String(shot.name),
                                          dark ? QStringLiteral("dark") : QStringLiteral("light"));
            ok &= window.grab().save(file);
            std::printf("%s\n", qPrintable(file));
        }
    }
    bloc->close();
    status->close();
    return ok ? 0 : 1;
}
