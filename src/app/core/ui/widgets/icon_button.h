#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>

// A tinted svg icon that acts on a click (close icons, the password eye).
class IconButton : public KitWidget {
    Q_OBJECT
public:
    explicit IconButton(QWidget *parent = nullptr);

    void setIcon(const QString &asset);
    QString icon() const { return m_icon; }
    void setTint(const QColor &tint);
    void setIconSize(int size);
    void setPadding(int padding);
    void setOnPressed(std::function<void()> action) { m_onPressed = std::move(action); }
    // Click on a press of these buttons (the left one by default).
    void setAcceptedButtons(Qt::MouseButtons buttons) { m_buttons = buttons; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_icon;
    QColor m_tint;
    int m_size = 20;
    int m_padding = 0;
    bool m_hovered = false;
    bool m_pressed = false;
    Qt::MouseButtons m_buttons = Qt::LeftButton;
    std::function<void()> m_onPressed;
};
