#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "app/utils/severity.h"

#include <QPixmap>
#include <QRegion>

#include <optional>

class StatusIconSweep;

// One block of the diagram: its label over a square tile with the block's
// drawing centred on it. The tile and the drawing take the block's grade
// when it has one, else whether it is active; while loading the drawing is
// a sweeping placeholder and the label is grey. The label and the tile (and
// the drawing, unless it sweeps) are drawn once into a picture that every
// paint copies, so the power lines' frames under the block cost no text
// layout.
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
    // Where the tile hides what lies under it, in this widget's coordinates:
    // the tile less its round corners and its soft edge; empty when the tile
    // colour lets anything through.
    QRegion opaqueRegion() const;
    bool isSweeping() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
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
    // Label and tile, and the drawing unless it sweeps.
    void paintStill(QPainter &p) const;
    QRectF iconRect() const;

    Props m_props;
    // The drawing's own proportions, read once per drawing.
    QSizeF m_naturalIconSize;
    StatusIconSweep *m_sweep;
    // What paintStill drew, at the device pixel ratio it was drawn for; null
    // once anything it shows changed.
    QPixmap m_still;
};
