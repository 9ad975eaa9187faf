#pragma once

#include "app/core/ui/controls/text_controller.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <optional>

class DialogRoute;
class TextFieldCore;

// The export tab's date field: read-only, filled only by its dialog. In
// weekday mode it asks for a day of the week (today or the next such day,
// at the current time of day) and shows the day's name; otherwise it asks
// for a date from 1 January 2023 to 1 January 2100 (midnight) and shows it
// as dd/MM/yyyy. The chosen date goes to `onChanged`.
class CalendarPicker : public KitWidget
{
    Q_OBJECT

public:
    using Clock = std::function<QDateTime()>;
    struct Props {
        bool enabled = false;
        bool weekdayMode = false;
        std::optional<QDateTime> date;
        std::function<void(const QDateTime &)> onChanged;
        Clock clock;
    };
    explicit CalendarPicker(Props props, QWidget *parent = nullptr);
    ~CalendarPicker() override;
    void setProps(Props props);
    const Props &props() const { return m_props; }

    TextFieldCore *field() const { return m_field; }
    QString text() const { return m_text.text(); }
    bool isHighlighted() const { return m_highlighted; }
    DialogRoute *dialog() const { return m_dialog; }

    // What the field shows for `date`.
    static QString textFor(const std::optional<QDateTime> &date, bool weekdayMode);

protected:
    void rebuild() override;

private:
    void showDatePicker();
    void syncField();

    Props m_props;
    TextController m_text;
    TextFieldCore *m_field;
    bool m_highlighted = false;
    QPointer<DialogRoute> m_dialog;
};
