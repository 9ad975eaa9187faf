#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <memory>

class AutomaticProxyComponent;
class ButtonCore;
class ManualProxyComponent;
class ProxyController;
class ProxyModeTitle;
class ScriptProxyComponent;
class SettingsCard;
struct RouteContext;

// The page of "/proxy": the three proxy modes side by side under their
// titles, and "Salvar". Nothing typed or chosen is stored or sent.
class ProxyPage : public KitWidget
{
    Q_OBJECT

public:
    explicit ProxyPage(const RouteContext &context, QWidget *parent = nullptr);
    explicit ProxyPage(std::shared_ptr<ProxyController> controller, QWidget *parent = nullptr);

    const std::shared_ptr<ProxyController> &controller() const { return m_controller; }
    ManualProxyComponent *manual() const { return m_manual; }
    ScriptProxyComponent *script() const { return m_script; }
    AutomaticProxyComponent *automatic() const { return m_automatic; }
    ButtonCore *saveButton() const { return m_save; }
    // The title of a mode (1 to 3).
    ProxyModeTitle *title(int mode) const;
    SettingsCard *card() const { return m_card; }

protected:
    void rebuild() override;

private:
    void refresh();

    std::shared_ptr<ProxyController> m_controller;
    SettingsCard *m_card = nullptr;
    class QVBoxLayout *m_cardLayout = nullptr;
    class QHBoxLayout *m_columns = nullptr;
    QList<ProxyModeTitle *> m_titles;
    ManualProxyComponent *m_manual = nullptr;
    ScriptProxyComponent *m_script = nullptr;
    AutomaticProxyComponent *m_automatic = nullptr;
    ButtonCore *m_save = nullptr;
};

// A mode's title with its underline in the primary colour, which fades in
// over 500 ms while the mode is chosen and out otherwise.
class ProxyModeTitle : public KitWidget
{
    Q_OBJECT

public:
    explicit ProxyModeTitle(QString text, QWidget *parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return m_active; }
    qreal underlineOpacity() const { return m_opacity; }
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont titleFont() const;

    QString m_text;
    bool m_active = false;
    qreal m_opacity = 0;
    class QVariantAnimation *m_fade;
};
