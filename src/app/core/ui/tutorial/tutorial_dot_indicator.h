#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>

// The dots under a page's pictures: the current one stands out; a tap on a
// dot asks for its picture.
class TutorialDotIndicator : public KitWidget
{
    Q_OBJECT

public:
    TutorialDotIndicator(int count, int currentIndex, std::function<void(int)> onDotTap, QWidget *parent = nullptr);

    void setCurrentIndex(int index);
    int currentIndex() const { return m_currentIndex; }
    int count() const { return m_count; }
    // The centre of dot `index`, for taps.
    QPoint dotCenter(int index) const;

    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    int diameter() const;

    int m_count;
    int m_currentIndex;
    std::function<void(int)> m_onDotTap;
};
