#pragma once

#include "app/core/models/filter_type.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QDateTime>
#include <QTime>

#include <functional>
#include <optional>

class ButtonCore;
class FilterCalendarWidget;
class FilterTimerWidget;
class IconButton;

// The filter dialog "Filtros": a start and end date, a start and end time,
// the screen's own filters, and "Cancelar", "Limpar Filtro", "Filtrar". The
// screen owns the values: every pick is reported at once and comes back in
// the props of the next opening.
class FilterCore : public KitWidget {
    Q_OBJECT
public:
    struct Props {
        QWidget *extraFilters = nullptr; // taken over; may be none
        std::optional<QDateTime> startDate;
        std::optional<QDateTime> endDate;
        std::optional<QTime> startTime;
        std::optional<QTime> endTime;
        std::function<void(const QDateTime &)> onStartDate;
        std::function<void(const QDateTime &)> onEndDate;
        std::function<void(const QTime &, const QDateTime &)> onStartTime;
        std::function<void(const QTime &, const QDateTime &)> onEndTime;
        std::function<void(const QList<FilterType> &)> onFilter;
        std::function<void()> onClear;
        std::function<QDateTime()> now = &QDateTime::currentDateTime;
    };

    explicit FilterCore(Props props, QWidget *parent = nullptr);

    std::optional<QDateTime> start() const { return m_start; }
    std::optional<QDateTime> end() const { return m_end; }

    FilterCalendarWidget *dateFields() const { return m_dates; }
    FilterTimerWidget *timeFields() const { return m_times; }
    ButtonCore *cancelButton() const { return m_cancel; }
    ButtonCore *clearButton() const { return m_clear; }
    ButtonCore *filterButton() const { return m_filter; }
    IconButton *closeMark() const { return m_closeMark; }

    // The "Filtrar" action: the bounds as date filters, then the dialog closes.
    void filter();

    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void closeDialog();
    void applyMeasures();

    Props m_props;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    class QLabel *m_title;
    IconButton *m_closeMark;
    FilterCalendarWidget *m_dates;
    FilterTimerWidget *m_times;
    ButtonCore *m_cancel;
    ButtonCore *m_clear;
    ButtonCore *m_filter;
    class QVBoxLayout *m_column;
};
