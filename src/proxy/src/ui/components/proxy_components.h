#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <memory>

class CheckboxWithLabelCore;
class ProxyController;
class TextFieldCore;

// The field width of the proxy page, in every window.
inline constexpr int kProxyFieldWidth = 225;

// "Habilitar Proxy Manual", "Proxy Autenticado" and the port, user and
// password fields; rebuilt at every change of the controller.
class ManualProxyComponent : public KitWidget
{
    Q_OBJECT

public:
    explicit ManualProxyComponent(std::shared_ptr<ProxyController> controller, QWidget *parent = nullptr);

    CheckboxWithLabelCore *enableBox() const { return m_enable; }
    CheckboxWithLabelCore *authenticatedBox() const { return m_authenticated; }
    TextFieldCore *portField() const { return m_port; }
    TextFieldCore *userField() const { return m_user; }
    TextFieldCore *passwordField() const { return m_password; }

protected:
    void rebuild() override;

private:
    void refresh();

    std::shared_ptr<ProxyController> m_controller;
    CheckboxWithLabelCore *m_enable = nullptr;
    CheckboxWithLabelCore *m_authenticated = nullptr;
    TextFieldCore *m_port = nullptr;
    TextFieldCore *m_user = nullptr;
    TextFieldCore *m_password = nullptr;
};

// "Habilitar Proxy por Script" and the script field.
class ScriptProxyComponent : public KitWidget
{
    Q_OBJECT

public:
    explicit ScriptProxyComponent(std::shared_ptr<ProxyController> controller, QWidget *parent = nullptr);

    CheckboxWithLabelCore *enableBox() const { return m_enable; }
    TextFieldCore *scriptField() const { return m_script; }

protected:
    void rebuild() override;

private:
    void refresh();

    std::shared_ptr<ProxyController> m_controller;
    CheckboxWithLabelCore *m_enable = nullptr;
    TextFieldCore *m_script = nullptr;
};

// "Habilitar Proxy Automáticamente".
class AutomaticProxyComponent : public KitWidget
{
    Q_OBJECT

public:
    explicit AutomaticProxyComponent(std::shared_ptr<ProxyController> controller, QWidget *parent = nullptr);

    CheckboxWithLabelCore *enableBox() const { return m_enable; }

private:
    void refresh();

    std::shared_ptr<ProxyController> m_controller;
    CheckboxWithLabelCore *m_enable = nullptr;
};
