#pragma once

#include "app/core/ui/widgets/kit_widget.h"

class QVBoxLayout;

// The card that holds a task form: centred by its page, at most 676, 792 or
// 1240 pixels wide by window width, with an inner padding of 16 (32 wide).
class TaskCard : public KitWidget
{
    Q_OBJECT

public:
    explicit TaskCard(QWidget *parent = nullptr);

    QVBoxLayout *body() const { return m_body; }
    // As wide as the card may be (the page centres it), as high as its body.
    QSize sizeHint() const override;
    static int maximumWidthFor(WidthTier tier);

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *m_body;
};
