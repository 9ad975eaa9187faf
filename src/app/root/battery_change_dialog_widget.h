#pragma once

#include "app/core/models/battery_change_model.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QDate>

#include <functional>
#include <optional>

class ButtonCore;
class CalendarOverlayWidget;
class QLabel;
class SelectCore;

// The battery-replacement dialog: the date of the last change (picked in the
// date picker only) and the change frequency; "Salvar" hands the record on
// and closes the dialog, any other way out discards it.
class BatteryChangeDialogWidget : public KitWidget
{
    Q_OBJECT

public:
    using OnSave = std::function<void(const BatteryChangeModel &)>;

    BatteryChangeDialogWidget(std::optional<BatteryChangeModel> model, bool needsChange, OnSave onSave,
                              QWidget *parent = nullptr);

    static QString textFor(bool needsChange, std::optional<int> frequency);

    std::optional<QDate> date() const { return _date; }
    std::optional<int> changeFrequency() const { return _changeFrequency; }
    void setDate(QDate date);
    void setChangeFrequency(int months);

    QLabel *titleLabel() const { return m_title; }
    QLabel *textLabel() const { return m_text; }
    ButtonCore *saveButton() const { return m_save; }
    SelectCore *frequencySelect() const { return m_frequency; }
    CalendarOverlayWidget *dateField() const { return m_dateField; }

    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void updateSave();
    void save();

    bool m_needsChange;
    OnSave m_onSave;
    std::optional<QDate> _date;
    std::optional<int> _changeFrequency;
    std::optional<QTime> m_time; // the stored time of day, kept on save
    QLabel *m_title = nullptr;
    QLabel *m_text = nullptr;
    CalendarOverlayWidget *m_dateField = nullptr;
    SelectCore *m_frequency = nullptr;
    ButtonCore *m_save = nullptr;
};
