#pragma once

#include "app/core/data/utils/export_type.h"
#include "app/core/models/filter_type.h"
#include "app/core/ui/table/icon_actions.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QPointer>

#include <functional>

class ExportOptionCore;
class FilterChips;
class HeaderButton;
class IconActions;
class Navigator;
class QHBoxLayout;

// The action bar on top of a TableCore: export menu, filter button, the
// chips of the filters in force and, as the screen asks, "Nova tarefa",
// "Apagar testes", "Configurações" and the edit/delete pair of the selection.
// Labels are dropped while chips are shown, to leave them room.
class TableHeader : public KitWidget {
    Q_OBJECT
public:
    using FilterWidget = std::function<QWidget *()>;

    struct Props {
        bool showSettings = false;
        bool hasSingleSelection = false;
        bool hasSelection = false;
        bool showNewTask = false;
        bool showCleanTests = false;
        FilterWidget filterWidget; // builds a fresh filter dialog per opening
        QList<FilterType> activeFilters;
        std::function<void(ExportType)> onExport;
        std::function<void()> onEdit;
        std::function<void()> onDelete;
        std::function<void(const QString &)> onRemoveFilter;
        std::function<void()> onCleanTests;
        Navigator *navigator = nullptr; // for "Nova tarefa" and "Configurações"
    };

    explicit TableHeader(Props props, QWidget *parent = nullptr);
    void setProps(Props props);
    const Props &props() const { return m_props; }

    HeaderButton *newTaskButton() const { return m_newTask; }
    ExportOptionCore *exportOption() const { return m_export; }
    HeaderButton *filterButton() const { return m_filter; }
    FilterChips *filterChips() const { return m_chips; }
    HeaderButton *cleanTestsButton() const { return m_cleanTests; }
    HeaderButton *settingsButton() const { return m_settings; }
    // The edit/delete pair, while rows are selected.
    IconActions *iconActions() const { return m_iconActions; }

    int barHeight() const { return byTier(tier(), 40, 50, 70); }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, barHeight()}; }

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void apply();
    void showFilterDialog();
    void updateChips();

    Props m_props;
    HeaderButton *m_newTask;
    ExportOptionCore *m_export;
    HeaderButton *m_filter;
    FilterChips *m_chips;
    HeaderButton *m_cleanTests;
    HeaderButton *m_settings;
    QPointer<IconActions> m_iconActions;
    QHBoxLayout *m_right;
};
