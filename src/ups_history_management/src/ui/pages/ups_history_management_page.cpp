/*
 * Hosts the two history tabs in a centred card and keeps the area below the header as tall as the
 * shown tab needs. A header click goes through changePage(), which tells the bloc, moves the
 * indicator and has showTab() replace the tab widget. The area's height is always fixed
 * explicitly: it is animated on a tab switch, set at once on a rebuild, and corrected from the
 * event filter when the tab's layout changes. One animation serves all these paths, so each must
 * stop or retarget it.
 */
#include "ups_history_management/src/ui/pages/ups_history_management_page.h"

#include "app/core/ui/widgets/settings_card.h"
#include "app/utils/folder_chooser.h"
#include "platform/cron/cron_scheduler.h"
#include "platform/di/injector.h"
#include "platform/modular/route_context.h"
#include "ups_history_management/src/interactor/ups_history_management_bloc.h"
#include "ups_history_management/src/ui/components/data_export_component.h"
#include "ups_history_management/src/ui/components/data_recording_component.h"
#include "ups_history_management/src/ui/components/page_indicator.h"

#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

// The returned clock holds the scheduler weakly, so it does not keep it alive; once the scheduler
// is gone, or if there was none, the system time is used.
UpsHistoryManagementPage::Clock schedulerClock(const RouteContext &context)
{
    // The automatic export counts with the scheduler's clock: so does its line.
    std::weak_ptr<CronScheduler> scheduler = context.injector->tryGet<CronScheduler>();
    return [scheduler] {
        if (auto s = scheduler.lock())
            return s->clock().now().toLocalTime();
        return QDateTime::currentDateTime();
    };
}

} // namespace

UpsHistoryManagementPage::UpsHistoryManagementPage(const RouteContext &context, QWidget *parent)
    : UpsHistoryManagementPage(context.get<UpsHistoryManagementBloc>(), context.injector->tryGet<FolderChooser>(),
                               schedulerClock(context), parent)
{
}

UpsHistoryManagementPage::UpsHistoryManagementPage(std::shared_ptr<UpsHistoryManagementBloc> bloc,
                                                   std::shared_ptr<FolderChooser> folderChooser, Clock clock,
                                                   QWidget *parent)
    : KitWidget(parent), m_bloc(std::move(bloc)), m_folderChooser(std::move(folderChooser)), m_clock(std::move(clock)),
      m_grow(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("UpsHistoryManagementPage"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 0);
    m_card = new SettingsCard(12, this);
    m_card->setObjectName(QStringLiteral("historyManagementCard"));
    outer->addStretch(1);
    outer->addWidget(m_card, 0, Qt::AlignTop);
    outer->addStretch(1);

    m_cardLayout = new QVBoxLayout(m_card);
    m_cardLayout->setSpacing(24);
    m_indicator = new PageIndicator([this](int index) { changePage(index); }, m_card);
    m_cardLayout->addWidget(m_indicator, 0, Qt::AlignLeft);
    m_area = new QWidget(m_card);
    m_areaLayout = new QVBoxLayout(m_area);
    m_areaLayout->setContentsMargins(0, 0, 0, 0);
    m_cardLayout->addWidget(m_area);
    // Layout requests from the tab arrive at the area, where eventFilter() picks them up to adjust
    // the height.
    m_area->installEventFilter(this);

    m_grow->setDuration(300);
    m_grow->setEasingCurve(QEasingCurve::InCubic);
    connect(m_grow, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_area->setFixedHeight(value.toInt()); });
    // Calling showTab() directly sends no ChangePageEvent for the first tab. It also comes before
    // rebuild(), so that the first sizing already has a tab to measure.
    showTab(0);
    rebuild();
}

// Null while the other tab is shown.
DataRecordingComponent *UpsHistoryManagementPage::recording() const { return m_recording.data(); }
DataExportComponent *UpsHistoryManagementPage::exporting() const { return m_exporting.data(); }

int UpsHistoryManagementPage::cardWidth(WidthTier tier)
{
    return tier == WidthTier::wide ? 950 : tier == WidthTier::medium ? 816 : 672;
}

int UpsHistoryManagementPage::tabHeight(int tab, WidthTier tier)
{
    if (tab == 0)
        return tier == WidthTier::wide ? 476 : tier == WidthTier::medium ? 472 : 404;
    return tier == WidthTier::wide ? 480 : tier == WidthTier::medium ? 457 : 395;
}

// The starting index of -1 never reaches this comparison, since the constructor has already shown
// tab 0. Any index other than 0 leads to the export tab.
void UpsHistoryManagementPage::changePage(int index)
{
    if (index == m_tab) {
        // The shown tab loads its record again.
        if (index == 0)
            m_bloc->add<LoadUpsHistoryManagementEvent>();
        else
            m_bloc->add<LoadUpsExportingSettingsEvent>();
        return;
    }
    m_bloc->add<ChangePageEvent>(index);
    m_indicator->setActiveIndex(index);
    showTab(index);
}

void UpsHistoryManagementPage::showTab(int index)
{
    m_tab = index;
    for (QWidget *old : {static_cast<QWidget *>(m_recording.data()), static_cast<QWidget *>(m_exporting.data())}) {
        if (!old)
            continue;
        // Deletion is deferred, so the old tab outlives this call; cutting its connections from
        // the bloc now keeps it from reacting to states in the meantime.
        QObject::disconnect(m_bloc.get(), nullptr, old, nullptr);
        old->hide();
        m_areaLayout->removeWidget(old);
        // A click inside it may have led here.
        old->deleteLater();
    }
    // Both pointers are cleared because deleteLater() leaves them set for now, and tabAreaHeight()
    // prefers the recording tab: a stale one would be measured in place of the export tab.
    m_recording = nullptr;
    m_exporting = nullptr;
    if (index == 0) {
        m_recording = new DataRecordingComponent(m_bloc, m_folderChooser, m_area);
        m_areaLayout->addWidget(m_recording);
    } else {
        m_exporting = new DataExportComponent(m_bloc, m_folderChooser, m_clock, m_area);
        m_areaLayout->addWidget(m_exporting);
    }
    sizeTabArea(true);
}

int UpsHistoryManagementPage::tabAreaHeight() const
{
    QWidget *shown = m_recording ? static_cast<QWidget *>(m_recording.data()) : m_exporting.data();
    // At least the tab's height by width class, more when its content needs it.
    return qMax(tabHeight(m_tab, tier()), shown ? shown->sizeHint().height() : 0);
}

// A page not yet visible takes its height at once, as there is no growth to show. Either way a
// running animation is stopped first, or its next step would overwrite the new height.
void UpsHistoryManagementPage::sizeTabArea(bool animated)
{
    const int wanted = tabAreaHeight();
    if (!animated || !isVisible()) {
        m_grow->stop();
        m_area->setFixedHeight(wanted);
        return;
    }
    m_grow->stop();
    m_grow->setStartValue(m_area->height());
    m_grow->setEndValue(wanted);
    m_grow->start();
}

bool UpsHistoryManagementPage::eventFilter(QObject *watched, QEvent *event)
{
    // The tab asks for another size once its own layout has settled: after a
    // width class change that is later than this page's rebuild, which
    // measured the tab still laid out for the previous class.
    if (watched == m_area && event->type() == QEvent::LayoutRequest) {
        // During a running animation only its end moves, so the growth goes on to the new height
        // without a jump. Otherwise both limits are compared, since a fixed height sets minimum
        // and maximum alike. The event is then passed on, not consumed.
        const int wanted = tabAreaHeight();
        if (m_grow->state() == QAbstractAnimation::Running)
            m_grow->setEndValue(wanted);
        else if (m_area->minimumHeight() != wanted || m_area->maximumHeight() != wanted)
            m_area->setFixedHeight(wanted);
    }
    return KitWidget::eventFilter(watched, event);
}

void UpsHistoryManagementPage::rebuild()
{
    const WidthTier t = tier();
    const int margin = t == WidthTier::narrow ? 16 : 32;
    m_cardLayout->setContentsMargins(margin, margin, margin, margin);
    // The fixed width includes the margins: the wide card's 950 less twice 32 leaves 886 for the
    // tab.
    m_card->setFixedWidth(cardWidth(t));
    // A new width class jumps to its height without animation; the filter corrects it once the tab
    // has laid itself out again.
    sizeTabArea(false);
    KitWidget::rebuild();
}
