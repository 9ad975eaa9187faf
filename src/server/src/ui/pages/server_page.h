#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <memory>

class ButtonCore;
class OverlayServerWidget;
class ServerController;
class SettingsCard;
class TextFieldCore;
struct RouteContext;

// The page of "/server": name, address, password twice, the language
// drop-down and the remote shutdown script, with "Testar Conexão" and
// "Salvar". Nothing typed is stored, sent, run or logged.
class ServerPage : public KitWidget
{
    Q_OBJECT

public:
    explicit ServerPage(const RouteContext &context, QWidget *parent = nullptr);
    explicit ServerPage(std::shared_ptr<ServerController> controller, QWidget *parent = nullptr);

    const std::shared_ptr<ServerController> &controller() const { return m_controller; }
    // "Nome", "IP do servidor", "Senha", "Confirmar Senha", "Script Shutdown Remoto".
    QList<TextFieldCore *> fields() const { return m_fields; }
    OverlayServerWidget *languages() const { return m_languages; }
    QWidget *testButton() const { return m_test; }
    ButtonCore *saveButton() const { return m_save; }
    SettingsCard *card() const { return m_card; }

protected:
    void rebuild() override;

private:
    std::shared_ptr<ServerController> m_controller;
    SettingsCard *m_card = nullptr;
    QList<TextFieldCore *> m_fields;
    OverlayServerWidget *m_languages = nullptr;
    QWidget *m_test = nullptr;
    ButtonCore *m_save = nullptr;
};
