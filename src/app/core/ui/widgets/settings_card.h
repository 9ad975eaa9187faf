#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QPointer>

#include <optional>

// The card of a settings page: the design's surface colour with rounded
// corners and a soft shadow. Given widths by width class, it takes that
// width, or the window's width less the page margins when the window is
// narrower, and follows the window as it is resized.
class SettingsCard : public KitWidget
{
    Q_OBJECT

public:
    explicit SettingsCard(qreal radius = 16, QWidget *parent = nullptr);

    void setWidths(int narrow, int medium, int wide);
    // The width it asks for at a width class; none without widths.
    std::optional<int> widthFor(WidthTier tier) const;

    // Room kept beside the card in the window (page margins and scroll bar).
    static constexpr int kWindowMargin = 96;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void rebuild() override;
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitWidth();

    qreal m_radius;
    std::optional<int> m_widths[3];
    QPointer<QWidget> m_watchedWindow;
};
