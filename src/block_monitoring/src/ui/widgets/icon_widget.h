#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "app/utils/severity.h"

#include <optional>

class StatusIconSweep;

// One block of the diagram: its label over a square tile with the block's
// drawing centred on it. The tile and the drawing take the block's grade
// when it has one, else whether it is active; while loading the drawing is
// a sweeping placeholder and the label is grey.
class IconWidget : public KitWidget
{
    Q_OBJECT

public:
    struct Props
    {
        QString label;
        QString icon;
        bool active = false;
        bool loading = false;
        std::optional<Severity> severity;

        bool operator==(const Props &) const = default;
    };

    explicit IconWidget(Props props, QWidget *parent = nullptr);

    void setProps(Props props);
    const Props &props() const { return m_props; }

    QColor labelColor() const;
    QColor tileColor() const;
    // The drawing's tint; none while loading.
    QColor iconTint() const;
    // Where the tile stands in this widget.
    QRectF tileRect() const;
    bool isSweeping() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct Metrics
    {
        qreal tile;
        qreal radius;
        qreal iconHeight;
    };
    Metrics metrics() const;
    QFont labelFont() const;
    QSizeF iconSize() const;
    qreal labelHeight() const;
    void updateSweep();

    Props m_props;
    // The drawing's own proportions, read once per drawing.
    QSizeF m_naturalIconSize;
    StatusIconSweep *m_sweep;
};
