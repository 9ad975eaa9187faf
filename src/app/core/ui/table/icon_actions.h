#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>

class QVariantAnimation;
class RoundIconButton;

// The edit and delete circles of a row selection. Made when the selection
// turns non-empty: it slides in from the right once, over 300 ms.
class IconActions : public KitWidget {
    Q_OBJECT
public:
    struct Props {
        bool canEdit = false;
        std::function<void()> onEdit;
        std::function<void()> onDelete;
    };

    explicit IconActions(Props props, QWidget *parent = nullptr);
    void setProps(Props props);

    RoundIconButton *editButton() const { return m_edit; }
    RoundIconButton *deleteButton() const { return m_delete; }
    // The slide's offset, as a fraction of the pair's own width (1 out, 0 in).
    qreal slideOffset() const { return m_offset; }

    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    Props m_props;
    RoundIconButton *m_edit;
    RoundIconButton *m_delete;
    QVariantAnimation *m_controller;
    qreal m_offset = 1.0;
};

// One circle of the pair: a white ring, a white icon, its own colours.
class RoundIconButton : public KitWidget {
    Q_OBJECT
public:
    RoundIconButton(QString icon, bool danger, QWidget *parent = nullptr);
    void setOnPressed(std::function<void()> action) { m_onPressed = std::move(action); }
    int diameter() const { return byTier(tier(), 25, 30, 40); }
    QSize sizeHint() const override { return {diameter(), diameter()}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_icon;
    bool m_danger;
    bool m_pressed = false;
    std::function<void()> m_onPressed;
};
