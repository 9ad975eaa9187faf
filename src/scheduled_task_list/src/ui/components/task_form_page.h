#pragma once

#include "app/core/ui/controls/text_controller.h"
#include "app/core/ui/widgets/kit_widget.h"
#include "scheduled_task_list/src/models/task_values.h"
#include "scheduled_task_list/src/ui/components/task_form_component.h"

#include <QPointer>

#include <optional>

class ButtonCore;
class DialogRoute;
class GetStatusService;
class QHBoxLayout;
class TaskCard;
class TooltipCore;

// What the new-task and edit-task pages share: the form's values and text
// controllers, the card with the form and a row of buttons, the pickers, and
// the dialogs the page opened (closed with the page, and only those).
class TaskFormPage : public KitWidget
{
    Q_OBJECT

public:
    static inline const QString incompleteText = QStringLiteral(
        "Certifique-se de que preencheu tudo que é necessário para agendar/executar sua tarefa.");

    ~TaskFormPage() override;

    TaskFormComponent *form() const { return m_form; }
    TaskCard *card() const { return m_card; }
    std::optional<ScheduleFrequency> frequency() const { return m_frequency; }
    std::optional<ScheduleEvent> event() const { return m_event; }
    std::optional<QDate> chosenDate() const { return m_date; }
    std::optional<QTime> chosenTime() const { return m_time; }
    TextController &dateText() { return m_dateText; }
    TextController &timeText() { return m_timeText; }
    TextController &minutesText() { return m_minutesText; }
    // The dialogs this page opened that are still open, oldest first.
    QList<DialogRoute *> openDialogs() const;

    // The minutes text as a test length (1 to 99), or none.
    static std::optional<int> minutesOf(const QString &text);
    // The date text of a day: the weekday's name for a weekly task.
    static QString dateTextOf(const QDate &date, std::optional<ScheduleFrequency> frequency);

protected:
    TaskFormPage(GetStatusService *status, QWidget *parent);

    // Builds the card centred in `host`: the form, then the buttons
    // right-aligned.
    void build(QWidget *host, const QList<QWidget *> &buttons);
    virtual TaskFormComponent::Props formProps() = 0;
    // Draws everything again from the current values.
    virtual void refresh();

    void chooseEvent(ScheduleEvent event);
    void openDatePicker(std::optional<int> weekday);
    void openTimePicker(QTime initial);
    DialogRoute *openDialog(QWidget *content);
    TaskValues values(bool withMinutes) const;
    void clearForm();

    // Kit widgets built before the page was placed look their window up
    // again once it is shown.
    void showEvent(QShowEvent *event) override;

    static ButtonCore *button(const QString &label, bool filled, std::function<void()> onPressed,
                              const QString &icon = {});

    std::optional<ScheduleFrequency> m_frequency;
    std::optional<ScheduleEvent> m_event;
    std::optional<QDate> m_date;
    std::optional<QTime> m_time;
    TextController m_dateText;
    TextController m_timeText;
    TextController m_minutesText;
    TaskFormComponent *m_form = nullptr;
    TaskCard *m_card = nullptr;

private:
    GetStatusService *m_status;
    QList<QPointer<DialogRoute>> m_dialogs;
    std::optional<WidthTier> m_shownTier;
    const AppDesign *m_shownDesign = nullptr;
};
