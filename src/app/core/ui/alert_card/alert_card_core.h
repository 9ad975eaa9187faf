#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>

class CheckboxWithLabelCore;
class IconButton;
class QLabel;
class QVariantAnimation;

// An expandable card listing the alerts of one category, each with a
// checkbox, and an icon that adds or removes the whole category.
class AlertCardCore : public KitWidget {
    Q_OBJECT
public:
    struct Props {
        QString title;
        QStringList itemLabels;
        QList<bool> itemValues;
        int itemCount = 0;
        bool readOnly = false;
        bool categoryEnabled = false;
        std::function<void(bool)> onToggleCategory;
        std::function<void(int, bool)> onChangeItem;
    };

    static constexpr int kMargin = 8; // space above and below the card

    explicit AlertCardCore(Props props, QWidget *parent = nullptr);

    void setProps(Props props);
    const Props &props() const { return m_props; }
    bool isExpanded() const { return m_expanded; }
    void toggleExpanded();

    static int collapsedHeight(WidthTier tier);
    // The height that shows every row, as they are laid out at the card's
    // width now (a row is as high as its wrapped label).
    int expandedHeight() const;
    // Height of the card itself (without the space around it), as drawn now.
    // The card's height as drawn: it follows `targetHeight`, eased over 300 ms.
    int cardHeight() const;
    // C + (E - C) * d(t) for the animation's value t.
    int targetHeight() const;

    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    bool onTitleBar(QPointF at) const;
    void rebuildItems();
    void layoutHeader();
    int itemsHeight() const;

    Props m_props;
    bool m_expanded = false;
    qreal m_t = 0;
    QVariantAnimation *m_animationController;
    QVariantAnimation *m_heightEase;
    qreal m_shownHeight = -1;
    qreal m_easeFrom = 0;
    void easeHeight();
    IconButton *m_category;
    QLabel *m_title;
    QWidget *m_items;
    QList<CheckboxWithLabelCore *> m_rows;
    bool m_pressedOnBody = false;
};
