#pragma once

#include "app/core/ui/controls/text_controller.h"
#include "app/core/ui/controls/text_input_formatter.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QDateTime>
#include <QTime>

#include <functional>
#include <optional>

class TextFieldCore;

// The two time fields ("Horário Inicial", "Horário Final"), opening the time
// picker (the start one with the switch to typing).
class FilterTimerWidget : public KitWidget {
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

    TextFieldCore *startField() const { return m_start; }
    TextFieldCore *endField() const { return m_end; }
    QTime startPickerTime() const { return m_startPick; }
    QTime endPickerTime() const { return m_endPick; }

    // Hour digit 0-2, any digit, ":", 0-5, any digit.
    static TextInputFormatter timeMask();

protected:
    void rebuild() override;

private:
    void open(bool start);
    void syncFields();

    Props m_props;
    TextController m_startText;
    TextController m_endText;
    TextFieldCore *m_start;
    TextFieldCore *m_end;
    QTime m_startPick;
    QTime m_endPick;
    bool m_startActive = false;
    bool m_endActive = false;
};
