#pragma once

#include "app/core/ui/widgets/kit_widget.h"

class LoadingSweepTicker;

// One legend item: a filled dot in its colour and its text, or while
// loading a sweeping dot and a sweeping bar.
class LabelWidget : public KitWidget
{
    Q_OBJECT

public:
    // `color` picks the item's colour token from the current design.
    LabelWidget(QString text, QColor AppDesign::*color, QWidget *parent = nullptr);

    void setLoading(bool loading);
    bool isLoading() const { return m_loading; }
    QString text() const { return m_text; }
    QColor color() const;
    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    QFont textFont() const;

    QString m_text;
    QColor AppDesign::*m_color;
    bool m_loading = false;
    LoadingSweepTicker *m_ticker = nullptr;
};
