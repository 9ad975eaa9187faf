#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>
#include <optional>

class QLabel;
class QVariantAnimation;

enum class CheckboxLabelAlign { center };

// A checkbox with a wrapping label; a tap on either asks for the opposite value.
class CheckboxWithLabelCore : public KitWidget {
    Q_OBJECT
public:
    struct Props {
        std::function<void(bool)> onChanged;
        bool value = false;
        QString label;
        CheckboxLabelAlign labelAlign = CheckboxLabelAlign::center;
        std::optional<QColor> labelColor;
        bool enabled = true;
    };

    explicit CheckboxWithLabelCore(Props props, QWidget *parent = nullptr);

    void setProps(Props props);
    const Props &props() const { return m_props; }
    QColor borderColor() const;
    // The box as drawn now: it eases to a new size and border colour in 250 ms.
    qreal shownBoxSize() const { return m_shownBox; }
    QColor shownBorderColor() const { return m_shownBorder; }
    bool isBoxAnimating() const;
    // The tick's opacity as drawn now: it fades in or out in 250 ms.
    qreal tickOpacity() const { return m_tickOpacity; }
    QLabel *labelWidget() const { return m_label; }

protected:
    void rebuild() override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    friend class LabelledBox;
    int boxSize() const;

    Props m_props;
    QWidget *m_box;
    QLabel *m_label;
    QVariantAnimation *m_fade;
    QVariantAnimation *m_boxAnimation;
    qreal m_boxFrom = 0;
    QColor m_borderFrom;
    qreal m_shownBox = 0;
    QColor m_shownBorder;
    qreal m_tickOpacity = 0;
};
