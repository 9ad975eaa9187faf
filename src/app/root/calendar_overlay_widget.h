#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QDate>

#include <functional>
#include <optional>

class TextController;
class TextFieldCore;

// The date field of the battery-change dialog. The date comes only from the
// date picker (from 1 January 2000 to 1 January 2050); the field cannot be
// typed into, so what it shows is always what will be saved.
class CalendarOverlayWidget : public KitWidget
{
    Q_OBJECT

public:
    CalendarOverlayWidget(std::optional<QDate> date, std::function<void(QDate)> onChanged, QWidget *parent = nullptr);

    static inline const QDate kFirstDate{2000, 1, 1};
    static inline const QDate kLastDate{2050, 1, 1};

    QDate initialDate() const { return m_initialDate; }
    QString text() const;
    TextFieldCore *field() const { return m_field; }

    // Opens the picker; a picked date is shown and reported.
    void datePicker();

protected:
    void rebuild() override;

private:
    std::function<void(QDate)> m_onChanged;
    QDate m_initialDate;
    TextController *m_controller;
    TextFieldCore *m_field = nullptr;
};
