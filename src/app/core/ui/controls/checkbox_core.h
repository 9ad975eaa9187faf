#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>

// A bare checkbox. A tap calls `onTap` unless disabled; the caller flips the value.
class CheckboxCore : public KitWidget {
    Q_OBJECT
public:
    struct Props {
        bool value = false;
        bool disabled = false;
        bool whiteStyle = false; // for green column headers
        std::function<void()> onTap;
    };

    explicit CheckboxCore(Props props, QWidget *parent = nullptr);

    void setProps(Props props);
    const Props &props() const { return m_props; }
    // The border colour for the current props and design.
    QColor borderColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int boxSize() const;
    Props m_props;
};
