#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <functional>

class QLabel;
class QVariantAnimation;

// The tab header: "Gravação de Dados" and "Exportação de Dados" over a line,
// with a 5-pixel bar under the active tab that slides to it in 300 ms.
class PageIndicator : public KitWidget
{
    Q_OBJECT

public:
    explicit PageIndicator(std::function<void(int)> onTap, QWidget *parent = nullptr);

    int activeIndex() const { return m_index; }
    // Makes `index` the active tab (the bar slides there).
    void setActiveIndex(int index);
    QLabel *tab(int index) const { return index == 0 ? m_recording : m_export; }
    static int tabWidth(WidthTier tier);

    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    std::function<void(int)> m_onTap;
    QLabel *m_recording;
    QLabel *m_export;
    int m_index = 0;
    qreal m_bar = 0;
    QVariantAnimation *m_slide;
};
