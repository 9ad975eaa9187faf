#pragma once

#include "app/core/ui/controls/select_list_model.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QMetaObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ActionButtons;
class DialogRoute;
class InfoNote;
class QVBoxLayout;
class SelectCore;
class SwitchCore;
class UpsHistoryManagementBloc;
class UpsHistoryManagementState;

// What both tabs of the history-management screen share: a form, hidden
// until a record fills it, that opens with the tab's switch and its note
// and ends with "Limpar"/"Salvar"; the state holder, followed from
// construction; the dialogs the tab opened, closed with it.
class HistoryTabComponent : public KitWidget
{
    Q_OBJECT

public:
    ~HistoryTabComponent() override;

    // Whether a success state has filled the form yet.
    bool isBuilt() const { return m_built; }

    SwitchCore *switchCore() const { return m_switch; }
    InfoNote *note() const { return m_note; }
    ActionButtons *actions() const { return m_actions; }
    QList<DialogRoute *> openDialogs() const;

protected:
    static inline const QString kSaved =
        QStringLiteral("As configurações de gestão do histórico do UPS foram salvas com sucesso!");

    struct SwitchRow {
        QString label;
        QString objectName;
        QString note;
    };

    HistoryTabComponent(std::shared_ptr<UpsHistoryManagementBloc> bloc, SwitchRow row, QWidget *parent);

    QWidget *form() const { return m_form; }
    QVBoxLayout *formLayout() const { return m_layout; }
    // "Limpar"/"Salvar", below what the form holds so far.
    void addActions(std::function<void()> onClean, std::function<void()> onSave);
    // Hides the form, shows the holder's state as it is now, then follows
    // every later one.
    void follow();
    // The user turned the switch.
    virtual void switched(bool on) = 0;
    // A state of the holder; `fresh` for one that has just come.
    virtual void apply(const std::shared_ptr<const UpsHistoryManagementState> &state, bool fresh) = 0;
    // Keeps `route` to close it with the tab; `closeOthers` first ends the
    // tab's other open dialogs.
    void track(DialogRoute *route, bool closeOthers);
    // Puts the switch at `m_enabled`.
    void showSwitch();

    static void showChoice(SelectCore *select, std::optional<QString> label, bool enabled,
                           std::optional<std::vector<SelectListModel>> items = std::nullopt);
    static void setWidth(SelectCore *select, int width);

    // Keeps the switch's label on one line; a tab sets its own widths first.
    void rebuild() override;

    std::shared_ptr<UpsHistoryManagementBloc> m_bloc;
    bool m_built = false;
    bool m_enabled = false;

private:
    QWidget *m_form;
    QVBoxLayout *m_layout;
    SwitchCore *m_switch;
    InfoNote *m_note;
    ActionButtons *m_actions = nullptr;
    QMetaObject::Connection m_following;
    QList<QPointer<DialogRoute>> m_dialogs;
};
