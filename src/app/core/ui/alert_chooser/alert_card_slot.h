#pragma once

#include <QWidget>

class AlertCardCore;
class QVariantAnimation;

// Holds one card at a horizontal offset: the box's width while the columns
// are not loaded (out of sight), 0 once they are, eased in and out over
// 200 ms plus 100 ms per slot.
class AlertCardSlot : public QWidget
{
    Q_OBJECT

public:
    AlertCardSlot(int slot, AlertCardCore *card, QWidget *parent = nullptr);

    AlertCardCore *card() const { return m_card; }
    void setLoaded(bool loaded, int outsideOffset);
    int offset() const { return m_offset; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    int m_slot;
    AlertCardCore *m_card;
    QVariantAnimation *m_slide;
    int m_offset = 0;
    bool m_loaded = false;
    bool m_initialised = false;
};
