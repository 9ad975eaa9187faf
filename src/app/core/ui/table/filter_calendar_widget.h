#pragma once

#include "app/core/ui/table/filter_field_pair.h"

#include <QDateTime>

#include <functional>
#include <optional>

// The two date fields of the filter dialog ("Data Inicial", "Data Final"),
// opening the date picker.
class FilterCalendarWidget : public FilterFieldPair {
    Q_OBJECT
public:
    struct Props {
        std::optional<QDateTime> startDate;
        std::optional<QDateTime> endDate;
        std::function<void(const QDate &)> onStartDate;
        std::function<void(const QDate &)> onEndDate;
        std::function<QDate()> today = &QDate::currentDate;
    };

    explicit FilterCalendarWidget(Props props, QWidget *parent = nullptr);

    // The date each picker opens at.
    QDate startPickerDate() const { return m_startPick; }
    QDate endPickerDate() const { return m_endPick; }

    // One day digit 0-3, any digit, "/", 0-1, any digit, "/", 2, three digits.
    static TextInputFormatter dateMask();

protected:
    void openPicker(bool start) override;

private:
    Props m_props;
    QDate m_startPick;
    QDate m_endPick;
};
