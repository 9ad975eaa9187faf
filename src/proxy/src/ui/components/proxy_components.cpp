/*
 * Builds the three columns of the proxy page and keeps them in step with one shared controller. A
 * tap on a box calls the controller, which emits changed(); each column's refresh() then reads the
 * controller again and writes new props into its boxes and fields. The columns keep no mode of
 * their own, so choosing script in one column unticks the manual box in another. A refresh needs
 * the child widgets, so each constructor creates them before it connects and refreshes.
 */
#include "proxy/src/ui/components/proxy_components.h"

#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "proxy/src/interactor/proxy_controller.h"

#include <QVBoxLayout>

namespace {

QVBoxLayout *columnOf(QWidget *widget)
{
    auto *column = new QVBoxLayout(widget);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    return column;
}

// A mode box: ticked while its mode is chosen; a tap chooses it again.
void setModeBox(CheckboxWithLabelCore *box, ProxyController *controller, int mode, const QString &label)
{
    // The bool of the tap is ignored, so a ticked box cannot be switched off by tapping it. The
    // raw pointer is enough, since the component that owns the box also holds a shared_ptr to the
    // controller.
    box->setProps({.onChanged = [controller, mode](bool) { controller->onCheckedProxy(mode); },
                   .value = controller->proxyMode() == mode,
                   .label = label});
}

void setField(TextFieldCore *field, bool enabled, int width)
{
    // Starts from the field's current props, so that the label, the password mode and the rest
    // carry over and just these two values are replaced.
    TextFieldCore::Props props = field->props();
    // Every changed() leads here, so a field that already matches is left alone: going from none
    // to automatic keeps the manual fields enabled and needs no setProps().
    if (props.enabled == enabled && props.width == width)
        return;
    props.enabled = enabled;
    props.width = width;
    field->setProps(std::move(props));
}

TextFieldCore *plainField(const QString &label, bool password, QWidget *parent)
{
    return new TextFieldCore({.label = label,
                              .hint = std::nullopt,
                              .suffixIcon = QString(),
                              .isPassword = password,
                              .width = kProxyFieldWidth},
                             parent);
}

} // namespace

ManualProxyComponent::ManualProxyComponent(std::shared_ptr<ProxyController> controller, QWidget *parent)
    : KitWidget(parent), m_controller(std::move(controller))
{
    QVBoxLayout *column = columnOf(this);
    m_enable = new CheckboxWithLabelCore({}, this);
    m_enable->setObjectName(QStringLiteral("manualProxyBox"));
    m_authenticated = new CheckboxWithLabelCore({}, this);
    m_authenticated->setObjectName(QStringLiteral("authenticatedProxyBox"));
    m_port = plainField(QStringLiteral("Porta"), false, this);
    m_user = plainField(QStringLiteral("Usuário"), false, this);
    m_password = plainField(QStringLiteral("Senha"), true, this);
    column->addWidget(m_enable, 0, Qt::AlignLeft);
    column->addWidget(m_authenticated, 0, Qt::AlignLeft);
    for (TextFieldCore *field : {m_port, m_user, m_password})
        column->addWidget(field, 0, Qt::AlignLeft);
    column->addStretch(1);
    // With `this` as context the connection ends with the widget, even if the controller lives on
    // with its other holders.
    connect(m_controller.get(), &ProxyController::changed, this, [this] { refresh(); });
    refresh();
}

void ManualProxyComponent::refresh()
{
    ProxyController *c = m_controller.get();
    setModeBox(m_enable, c, ProxyController::manual, QStringLiteral("Habilitar Proxy Manual"));
    m_authenticated->setProps({.onChanged = [c](bool) { c->onAuthenticatedProxy(); },
                               .value = c->isAuthenticated(),
                               .label = QStringLiteral("Proxy Autenticado")});
    // Manual mode without authentication gives false for the three fields; ticking the
    // authentication gives true, and so does any other mode.
    for (TextFieldCore *field : {m_port, m_user, m_password})
        setField(field, c->manualFieldsEnabled(), kProxyFieldWidth);
}

void ManualProxyComponent::rebuild()
{
    KitWidget::rebuild();
    // The fields are null until the constructor has made them; a rebuild before that must not
    // reach refresh().
    if (m_port)
        refresh();
}

ScriptProxyComponent::ScriptProxyComponent(std::shared_ptr<ProxyController> controller, QWidget *parent)
    : KitWidget(parent), m_controller(std::move(controller))
{
    QVBoxLayout *column = columnOf(this);
    m_enable = new CheckboxWithLabelCore({}, this);
    m_enable->setObjectName(QStringLiteral("scriptProxyBox"));
    m_script = plainField(QStringLiteral("Script de Proxy"), false, this);
    column->addWidget(m_enable, 0, Qt::AlignLeft);
    column->addWidget(m_script, 0, Qt::AlignLeft);
    column->addStretch(1);
    connect(m_controller.get(), &ProxyController::changed, this, [this] { refresh(); });
    refresh();
}

void ScriptProxyComponent::refresh()
{
    ProxyController *c = m_controller.get();
    setModeBox(m_enable, c, ProxyController::script, QStringLiteral("Habilitar Proxy por Script"));
    setField(m_script, c->scriptFieldEnabled(), kProxyFieldWidth);
}

void ScriptProxyComponent::rebuild()
{
    KitWidget::rebuild();
    if (m_script)
        refresh();
}

AutomaticProxyComponent::AutomaticProxyComponent(std::shared_ptr<ProxyController> controller, QWidget *parent)
    : KitWidget(parent), m_controller(std::move(controller))
{
    QVBoxLayout *column = columnOf(this);
    m_enable = new CheckboxWithLabelCore({}, this);
    m_enable->setObjectName(QStringLiteral("automaticProxyBox"));
    column->addWidget(m_enable, 0, Qt::AlignLeft);
    column->addStretch(1);
    connect(m_controller.get(), &ProxyController::changed, this, [this] { refresh(); });
    refresh();
}

void AutomaticProxyComponent::refresh()
{
    // There is no field in this column, so the box is all that follows the controller.
    setModeBox(m_enable, m_controller.get(), ProxyController::automatic,
               QStringLiteral("Habilitar Proxy Automáticamente"));
}
