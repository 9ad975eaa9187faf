#pragma once

#include <QLayout>
#include <QList>

// Lays its items out in rows, left to right, starting a new row when the
// next item does not fit; each row is centred (or starts at the left), and
// items are centred vertically in their row. Heights follow the width
// (heightForWidth), so it can stand in a vertical layout or a scroll area.
class WrapLayout : public QLayout
{
public:
    explicit WrapLayout(QWidget *parent = nullptr, int horizontalSpacing = 0, int runSpacing = 0);
    ~WrapLayout() override;

    void setSpacings(int horizontalSpacing, int runSpacing);
    // Qt::AlignHCenter (the default) or Qt::AlignLeft.
    void setRowAlignment(Qt::Alignment alignment);
    int horizontalSpacing() const { return m_horizontal; }
    int runSpacing() const { return m_run; }

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    // Places the items (when `apply`) and returns the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_horizontal;
    int m_run;
    Qt::Alignment m_rowAlignment = Qt::AlignHCenter;
};
