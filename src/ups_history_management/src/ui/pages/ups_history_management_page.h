#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <memory>

class DataExportComponent;
class DataRecordingComponent;
class FolderChooser;
class PageIndicator;
class QVBoxLayout;
class QVariantAnimation;
class UpsHistoryManagementBloc;
struct RouteContext;

// The page of "/ups_history_management": one card with the tab header and
// the tab shown, built anew whenever the user switches tabs (the tab that
// leaves goes, with its dialogs).
class UpsHistoryManagementPage : public KitWidget
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;

    explicit UpsHistoryManagementPage(const RouteContext &context, QWidget *parent = nullptr);
    UpsHistoryManagementPage(std::shared_ptr<UpsHistoryManagementBloc> bloc,
                             std::shared_ptr<FolderChooser> folderChooser, Clock clock, QWidget *parent = nullptr);

    const std::shared_ptr<UpsHistoryManagementBloc> &bloc() const { return m_bloc; }
    QWidget *card() const { return m_card; }
    PageIndicator *indicator() const { return m_indicator; }
    DataRecordingComponent *recording() const;
    DataExportComponent *exporting() const;
    int shownTab() const { return m_tab; }
    // Shows tab `index` as its header tab does.
    void changePage(int index);
    // The clock the export tab counts the next export from (the core's
    // scheduler clock by default); applies to the export tabs made after.
    void setClock(Clock clock) { m_clock = std::move(clock); }

    static int cardWidth(WidthTier tier);
    static int tabHeight(int tab, WidthTier tier);

protected:
    void rebuild() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showTab(int index);
    int tabAreaHeight() const;
    void sizeTabArea(bool animated);

    std::shared_ptr<UpsHistoryManagementBloc> m_bloc;
    std::shared_ptr<FolderChooser> m_folderChooser;
    Clock m_clock;
    QWidget *m_card;
    QVBoxLayout *m_cardLayout;
    PageIndicator *m_indicator;
    QWidget *m_area;
    QVBoxLayout *m_areaLayout;
    QVariantAnimation *m_grow;
    QPointer<DataRecordingComponent> m_recording;
    QPointer<DataExportComponent> m_exporting;
    int m_tab = -1;
};
