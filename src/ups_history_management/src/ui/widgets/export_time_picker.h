#pragma once

#include "app/core/ui/controls/text_controller.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <optional>

class DialogRoute;
class TextFieldCore;

namespace UpsHistoryManagement {

// The export tab's time field: read-only, filled by the kit's dial picker
// (starting at the current time); shows the date's time as HH:mm and hands
// the chosen time of day to `onChanged`.
class TimePickerCore : public KitWidget
{
    Q_OBJECT

public:
    struct Props {
        bool enabled = false;
        std::optional<QDateTime> date;
        std::function<void(const QTime &)> onChanged;
        std::function<QDateTime()> clock;
    };
    explicit TimePickerCore(Props props, QWidget *parent = nullptr);
    ~TimePickerCore() override;
    void setProps(Props props);
    const Props &props() const { return m_props; }

    TextFieldCore *field() const { return m_field; }
    QString text() const { return m_text.text(); }
    bool isHighlighted() const { return m_highlighted; }
    DialogRoute *dialog() const { return m_dialog; }

protected:
    void rebuild() override;

private:
    void showTimePicker();
    void syncField();

    Props m_props;
    TextController m_text;
    TextFieldCore *m_field;
    bool m_highlighted = false;
    QPointer<DialogRoute> m_dialog;
};

} // namespace UpsHistoryManagement
