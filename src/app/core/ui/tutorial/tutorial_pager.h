#pragma once

#include <QEasingCurve>
#include <QList>
#include <QWidget>

class QVariantAnimation;

// A horizontal pager: one child page at a time, sliding from one to the
// next. Its position is in pages (1.5: half-way between the second and the
// third).
class TutorialPager : public QWidget
{
    Q_OBJECT

public:
    explicit TutorialPager(QWidget *parent = nullptr);

    void addPage(QWidget *page);
    int count() const { return int(m_pages.size()); }
    QWidget *page(int index) const { return m_pages.value(index); }
    qreal position() const { return m_position; }
    bool isAnimating() const;
    void animateToPage(int page, int durationMs, QEasingCurve curve);

    // As large as its largest page.
    QSize sizeHint() const override;

signals:
    void positionChanged(qreal position);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void setPosition(qreal position);
    void placePages();

    QList<QWidget *> m_pages;
    qreal m_position = 0;
    QVariantAnimation *m_animation;
};
