#pragma once

#include "app/core/ui/table/filter_field_pair.h"

#include <QTime>

#include <functional>
#include <optional>

// The two time fields ("Horário Inicial", "Horário Final"), opening the time
// picker (the start one with the switch to typing).
class FilterTimerWidget : public FilterFieldPair {
    Q_OBJECT
public:
    struct Props {
        std::optional<QTime> startTime;
        std::optional<QTime> endTime;
        std::function<void(const QTime &)> onStartTime;
        std::function<void(const QTime &)> onEndTime;
        std::function<QTime()> now = &QTime::currentTime;
    };

    explicit FilterTimerWidget(Props props, QWidget *parent = nullptr);

    QTime startPickerTime() const { return m_startPick; }
    QTime endPickerTime() const { return m_endPick; }

    // Hour digit 0-2, any digit, ":", 0-5, any digit.
    static TextInputFormatter timeMask();

protected:
    void openPicker(bool start) override;

private:
    Props m_props;
    QTime m_startPick;
    QTime m_endPick;
};
