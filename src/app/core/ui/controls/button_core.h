#pragma once

#include "app/core/ui/widgets/keyboard_focus.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <functional>

enum class ButtonType { filled, outline };
enum class ButtonStatus { none, warning, error };

// The kit's button: filled or outlined, coloured by its status, sized by the
// window's width tier and scaled to fit the space its parent gives it.
class ButtonCore : public KitWidget {
    Q_OBJECT
public:
    struct Props {
        QString label;
        std::function<void()> onPressed;
        bool enabled = true;
        QString icon; // svg asset, empty for none
        ButtonType type = ButtonType::filled;
        ButtonStatus status = ButtonStatus::none;
    };

    explicit ButtonCore(Props props, QWidget *parent = nullptr);

    void setProps(Props props);
    const Props &props() const { return m_props; }

    // Status colour S and hover colour H of a status in a design.
    static QColor statusColor(const AppDesign &design, ButtonStatus status);
    static QColor hoverColor(const AppDesign &design, ButtonStatus status);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    struct Metrics {
        int height;
        QMargins padding;
        TextStyle label;
        int iconSize;
        int iconGap;
    };
    Metrics metrics() const;
    QSize naturalSize() const;

    Props m_props;
    bool m_hovered = false;
    bool m_pressed = false;
    KeyboardFocus m_focus;
};
