#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>

class QLabel;
class QVariantAnimation;

// A switch with a label after it. A tap asks for the opposite value; the
// switch moves when the screen passes the new value back.
class SwitchCore : public KitWidget {
    Q_OBJECT
public:
    struct Props {
        bool value = false;
        std::function<void(bool)> onChanged;
        QString label;
        bool enabled = true;
    };

    explicit SwitchCore(Props props, QWidget *parent = nullptr);

    void setProps(Props props);
    const Props &props() const { return m_props; }
    // Position of the thumb, 0 (off) to 1 (on), as last drawn.
    qreal position() const { return m_position; }
    QWidget *track() const { return m_track; }

protected:
    void rebuild() override;

private:
    friend class SwitchTrack;
    void tap();

    Props m_props;
    QWidget *m_track;
    QLabel *m_label;
    QVariantAnimation *m_controller;
    qreal m_position = 0;
};
