/*
 * Declares the settings page and the state it keeps between events. The bloc is the source of
 * loaded values, the text controllers hold what is being typed, and two flags mirror the switch
 * and the cancel button. The private methods move data between these, while the public getters
 * only expose the widgets and flags.
 */
#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <memory>

class ButtonCore;
class KitLabel;
class SettingsCard;
class ShutdownFormField;
class SwitchCore;
class TextController;
class QVBoxLayout;
struct RouteContext;

namespace Shutdown {
class ShutdownBloc;
class ShutdownState;
}

// The page of "/shutdown": the automatic shutdown's switch, its three delays
// and the cancel of an automatic shutdown under way, in one centred card.
class ShutdownPage : public KitWidget
{
    Q_OBJECT

public:
    // Static members, so the texts can be compared with or reused without a page instance.
    static inline const QString kSaved = QStringLiteral("Configurações salvas com sucesso!");
    static inline const QString kInvalid = QStringLiteral("Verifique os campos!");
    static inline const QString kUpsNote = QStringLiteral(
        "Esse tempo deve ser suficiente para o computador concluir o desligamento; ao final dele o UPS desliga a "
        "sua saída.");

    explicit ShutdownPage(const RouteContext &context, QWidget *parent = nullptr);
    // Does the real construction; the context overload only looks up the bloc and delegates here.
    // The pointer must not be null, because the constructor dereferences it.
    explicit ShutdownPage(std::shared_ptr<Shutdown::ShutdownBloc> bloc, QWidget *parent = nullptr);

    const std::shared_ptr<Shutdown::ShutdownBloc> &bloc() const { return m_bloc; }
    SettingsCard *card() const { return m_card; }
    SwitchCore *enableSwitch() const { return m_switch; }
    ShutdownFormField *computerDelay() const { return m_computer; }
    ShutdownFormField *upsDelay() const { return m_ups; }
    ShutdownFormField *warningDelay() const { return m_warning; }
    ButtonCore *cancelButton() const { return m_cancel; }
    ButtonCore *saveButton() const { return m_save; }
    bool isEnabled() const { return m_isEnabled; }
    bool isShutdownUnderWay() const { return m_underWay; }

    // The card's width at a width class.
    static int cardWidth(WidthTier tier);

protected:
    void rebuild() override;

private:
    // Runs for the states the bloc sends and may overwrite the texts and the switch.
    void apply(const std::shared_ptr<const Shutdown::ShutdownState> &state);
    void setUnderWay(bool underWay);
    void setSwitch(bool on);
    void save();
    void edited(ShutdownFormField *field);

    std::shared_ptr<Shutdown::ShutdownBloc> m_bloc;
    // The switch as shown, which may differ from the stored setting until save is pressed.
    bool m_isEnabled = false;
    // Follows the loaded state's isShutdownActive; pressing cancel does not change it directly.
    bool m_underWay = false;
    TextController *m_computerText = nullptr;
    TextController *m_upsText = nullptr;
    TextController *m_warningText = nullptr;
    // The fields the user has typed into: they check themselves as they change.
    QList<ShutdownFormField *> m_touched;

    SettingsCard *m_card = nullptr;
    // Null until the card is built, which rebuild tests for.
    QVBoxLayout *m_cardLayout = nullptr;
    KitLabel *m_title = nullptr;
    SwitchCore *m_switch = nullptr;
    ShutdownFormField *m_computer = nullptr;
    ShutdownFormField *m_ups = nullptr;
    ShutdownFormField *m_warning = nullptr;
    ButtonCore *m_cancel = nullptr;
    ButtonCore *m_save = nullptr;
};
