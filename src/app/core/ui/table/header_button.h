#pragma once

#include "app/core/ui/widgets/keyboard_focus.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <functional>

// A labelled button of the table header: a white icon and, while shown, a
// 16 px gap and the label, all one click target.
class HeaderButton : public KitWidget {
    Q_OBJECT
public:
    struct Props {
        QString icon;
        QString label;
        bool showLabel = true;
        std::function<void()> onPressed;
        int leftInset = 0;
        int rightInset = 16;
        // Hover in the primary colour at 10 % (filter and delete-tests).
        bool primaryHover = false;
    };

    explicit HeaderButton(Props props, QWidget *parent = nullptr);
    void setProps(Props props);
    const Props &props() const { return m_props; }
    bool labelShown() const { return m_props.showLabel; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    // Where the icon and label stand: the button is as high as the bar, its
    // content centred in it.
    QRect contentRect() const;

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int iconSize() const;
    TextStyle labelStyle() const;

    Props m_props;
    bool m_hovered = false;
    bool m_pressed = false;
    KeyboardFocus m_focus;
};
