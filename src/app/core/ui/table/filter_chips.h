#pragma once

#include "app/core/models/filter_type.h"
#include "app/core/ui/table/filter_chip_core.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QDateTime>

#include <functional>

class IconButton;
class QScrollArea;
class QVariantAnimation;

// The strip of chips of the filters in force: one chip for the whole date
// range, one for every other filter except the time filters, between two
// arrows that scroll it by up to 200 px.
class FilterChips : public KitWidget {
    Q_OBJECT
public:
    using Now = std::function<QDateTime()>;

    struct Props {
        QList<FilterType> filters;
        int width = 0;
        std::function<void(const QString &column)> onRemove;
        Now now = &QDateTime::currentDateTime;
    };

    // The chips of `filters`, each with the column its close mark reports.
    struct Chip {
        FilterChipModel model;
        QString column;
    };
    static QList<Chip> buildChips(const QList<FilterType> &filters, const QDateTime &now);

    explicit FilterChips(Props props, QWidget *parent = nullptr);
    void setProps(Props props);

    QList<FilterChipCore *> chips() const;
    IconButton *leftArrow() const { return m_left; }
    IconButton *rightArrow() const { return m_right; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // Whether an arrow is drawn white (movable) rather than disabled.
    bool leftArrowActive() const { return m_offset > 0; }
    bool rightArrowActive() const { return m_offset < m_maxOffset; }
    // The offset and maximum noted at the last scroll.
    qreal notedOffset() const { return m_offset; }
    qreal notedMaxOffset() const { return m_maxOffset; }

    QSize sizeHint() const override;

protected:
    void rebuild() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildChips();
    void scrollTo(qreal target);
    void note();
    void paintArrows();
    int scrollWidth() const;

    Props m_props;
    QScrollArea *m_scroll;
    QWidget *m_strip;
    IconButton *m_left;
    IconButton *m_right;
    QVariantAnimation *m_animation;
    qreal m_offset = 0;
    qreal m_maxOffset = 500;
    QPoint m_dragFrom;
    int m_dragStartValue = 0;
    bool m_dragging = false;
};
