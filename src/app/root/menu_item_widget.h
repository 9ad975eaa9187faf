#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>

// A top-level drawer entry: icon and title, underlined in the primary colour
// when it is the current page.
class MenuItemWidget : public KitWidget
{
    Q_OBJECT

public:
    MenuItemWidget(QString title, QString icon, std::function<void()> onTap, bool selected, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    bool selected() const { return m_selected; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QString m_title;
    QString m_icon;
    std::function<void()> m_onTap;
    bool m_selected;
    bool m_hovered = false;
};
