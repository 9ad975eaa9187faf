#pragma once

#include "app/core/ui/widgets/kit_widget.h"

// An svg picture at a given size (its natural size by default), tinted or not.
class SvgImage : public KitWidget {
    Q_OBJECT
public:
    explicit SvgImage(QString asset, QSize size = QSize(), QColor tint = QColor(), QWidget *parent = nullptr);
    void setImageSize(QSize size);
    // A tint that follows the design is set again by the owner's rebuild.
    void setTint(const QColor &tint);
    QColor tint() const { return m_tint; }
    QString asset() const { return m_asset; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_asset;
    QSize m_size;
    QColor m_tint;
};
