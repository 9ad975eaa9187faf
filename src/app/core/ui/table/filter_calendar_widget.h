#pragma once

#include "app/core/ui/controls/text_controller.h"
#include "app/core/ui/controls/text_input_formatter.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QDateTime>
#include <QTime>

#include <functional>
#include <optional>

class TextFieldCore;

// The two date fields of the filter dialog ("Data Inicial", "Data Final").
// A tap opens the date picker; what is typed is never read back.
class FilterCalendarWidget : public KitWidget {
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

    TextFieldCore *startField() const { return m_start; }
    TextFieldCore *endField() const { return m_end; }
    // The date each picker opens at.
    QDate startPickerDate() const { return m_startPick; }
    QDate endPickerDate() const { return m_endPick; }

    // One day digit 0-3, any digit, "/", 0-1, any digit, "/", 2, three digits.
    static TextInputFormatter dateMask();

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
    QDate m_startPick;
    QDate m_endPick;
    bool m_startActive = false;
    bool m_endActive = false;
};

