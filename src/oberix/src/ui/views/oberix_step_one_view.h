/*
 * Holds the form of the first step and the sizes it shares with the second. The text controllers
 * carry what the user typed, and the fields are views on them. The bloc's states reach the form
 * through apply(), while updateControls() derives from the enabled flag and the texts what can be
 * used. The static size functions let the second step line up its fields in the same way.
 */
#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>
#include <memory>

class ButtonCore;
class OberixBloc;
class QLabel;
class TextController;
class TextFieldCore;

namespace Oberix {
class OberixState;
}

// The first step: the Alert Gateway's address (port 80, shown only) and the
// two keys, with "Tutorial", "Testar conexão" and "Salvar e continuar".
// Every new state puts its model into the fields.
class OberixStepOneView : public KitWidget
{
    Q_OBJECT

public:
    // `openTutorial` gets the page to show, 0 from this view, and may be empty; the button then
    // does nothing.
    OberixStepOneView(std::shared_ptr<OberixBloc> bloc, std::function<void(int)> openTutorial,
                      QWidget *parent = nullptr);

    TextFieldCore *domainField() const { return m_domain; }
    TextFieldCore *portField() const { return m_port; }
    TextFieldCore *accessKeyField() const { return m_access; }
    TextFieldCore *secretKeyField() const { return m_secret; }
    ButtonCore *tutorialButton() const { return m_tutorial; }
    ButtonCore *testButton() const { return m_test; }
    ButtonCore *continueButton() const { return m_continue; }

    static inline const QString kText = QStringLiteral(
        "Após adicionar um Alert Gateway no menu Síntese em Configuração do Sistema no Oberix, é necessário preencher "
        "os campos abaixo para prosseguir com a sincronização completa.");
    static inline const QString kAddressError =
        QStringLiteral("Informe um endereço IPv4 completo, como 192.168.0.10.");

    // Two fields and their gap take 225 + 64 + 225 = 514 when narrow, 250 + 64 + 250 = 564 at
    // medium and 250 + 128 + 250 = 628 when wide.
    static int fieldWidth(WidthTier tier) { return tier == WidthTier::narrow ? 225 : 250; }
    static int fieldGap(WidthTier tier) { return tier == WidthTier::wide ? 128 : 64; }

protected:
    void rebuild() override;
    void showEvent(QShowEvent *event) override;

private:
    void apply(const std::shared_ptr<const Oberix::OberixState> &state);
    void updateControls();
    bool filled() const;

    // Shared with the owner of the bloc; the view keeps it alive while it exists.
    std::shared_ptr<OberixBloc> m_bloc;
    bool m_enabled = false;
    bool m_testRunning = false; // the last state was a connection test's wait
    // The controllers are children of the view, and filled() and the save read the texts from
    // them, not from the fields.
    TextController *m_domainText;
    TextController *m_accessText;
    TextController *m_secretText;
    QLabel *m_intro;
    TextFieldCore *m_domain;
    // Has no controller: its text is set once, in the constructor.
    TextFieldCore *m_port;
    TextFieldCore *m_access;
    TextFieldCore *m_secret;
    // Stored as QLayout, but holds QHBoxLayouts only; rebuild() relies on that.
    QList<QLayout *> m_rows;
    ButtonCore *m_tutorial;
    ButtonCore *m_test;
    ButtonCore *m_continue;
};
