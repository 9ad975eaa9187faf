#pragma once

#include "app/core/ui/controls/overlay_link.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <functional>
#include <memory>

// The header of a dropdown that its owner opens in the window overlay,
// anchored to this header (the owner places the list below it).
class OverlayCore : public KitWidget {
    Q_OBJECT
public:
    struct Props {
        // Shared with the dropdown, which follows this header through it.
        std::shared_ptr<OverlayLink> link;
        QString label;
        bool isOpen = false;
        int width = 200;
        std::function<void()> onTap;
    };

    explicit OverlayCore(Props props, QWidget *parent = nullptr);
    void setProps(Props props);
    const Props &props() const { return m_props; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    Props m_props;
};
