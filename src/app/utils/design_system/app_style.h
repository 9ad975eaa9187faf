#pragma once

#include <QProxyStyle>

// The application's widget style: the toolkit's own look, with the themes'
// scrollbars (thumb always shown, 7 thick, rounded, same in both themes).
class AppStyle : public QProxyStyle {
    Q_OBJECT
public:
    AppStyle();

    // Makes it the application's style once.
    static void install();

    int pixelMetric(PixelMetric metric, const QStyleOption *option = nullptr,
        const QWidget *widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
        const QWidget *widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl sub,
        const QWidget *widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption *option = nullptr, const QWidget *widget = nullptr,
        QStyleHintReturn *returnData = nullptr) const override;
};
