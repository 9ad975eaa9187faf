#pragma once

#include "app/core/ui/table/anchored_menu.h"
#include "app/core/ui/widgets/kit_widget.h"

#include <QPointer>

#include <array>
#include <functional>

class AnchoredMenu;
class IconButton;
class QLabel;
class QSpacerItem;
class SeveritySubtitles;
class TotalItems;

// The footer bar of a TableCore: the range of rows shown, the severity
// legend (when asked), the rows-per-page menu and the four paging buttons.
class TableFooter : public KitWidget {
    Q_OBJECT
public:
    struct Props {
        int page = 1;
        int totalPages = 0;
        int rowsPerPage = 10;
        int totalItems = 0;
        // The rows on the page; none (0) when unknown.
        int rowsShown = 0;
        bool showSettings = false;
        std::function<void(int page)> onChangePage;
        std::function<void(int rowsPerPage)> onChangeRowsPerPage;
    };

    enum Step { first = 0, previous = -1, next = 1, last = 2 };
    static inline const std::array<int, 5> rowsPerPageOptions{10, 25, 50, 75, 100};

    // "first a last de total", or "" when there is no row. A page beyond the
    // last shows the last page's range, so the first row never exceeds the
    // total; the last page's range ends at its `rowsShown` rows.
    static QString rangeText(int page, int rowsPerPage, int totalItems, int totalPages, int rowsShown = 0);
    // First, previous, next, last: back only past page 1, on only before the
    // last page.
    static std::array<bool, 4> enabledButtons(int page, int totalPages);
    // The page a step code leads to.
    static int pageForStep(int step, int page, int totalPages);

    explicit TableFooter(Props props, QWidget *parent = nullptr);
    ~TableFooter() override;
    void setProps(Props props);

    TotalItems *rangeLabel() const { return m_range; }
    SeveritySubtitles *legend() const { return m_legend; }
    QWidget *rowsPerPageButton() const { return m_rowsButton; }
    // The paging buttons: first, previous, next, last.
    IconButton *pagingButton(int index) const { return m_paging[index]; }
    // The open rows-per-page menu's entry for `value`, while it is open.
    QWidget *rowsPerPageEntry(int value) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void apply();
    void openRowsMenu();
    void closeRowsMenu();

    Props m_props;
    TotalItems *m_range;
    QWidget *m_rangeGap;
    SeveritySubtitles *m_legend;
    QLabel *m_rowsLabel;
    QWidget *m_rowsButton;
    std::array<IconButton *, 4> m_paging{};
    // The equal spaces between the parts (the second one follows the legend).
    std::array<QSpacerItem *, 3> m_gaps{};
    QPointer<AnchoredMenu> m_rowsMenu;
};

// The range of rows shown, white, cut with an ellipsis when there is no
// room; the whole text shows as a tooltip.
class TotalItems : public KitWidget {
    Q_OBJECT
public:
    explicit TotalItems(QWidget *parent = nullptr);
    void setText(const QString &text);
    QString text() const { return m_text; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, sizeHint().height()}; }
    // The text as drawn at the present width.
    QString shownText() const;
    bool isElided() const { return shownText() != m_text; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void rebuild() override;

private:
    void markElided();

    QString m_text;
};

// The legend "Estados:" with an alert dot "Alerta" and a danger dot "Falha".
class SeveritySubtitles : public KitWidget {
    Q_OBJECT
public:
    explicit SeveritySubtitles(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TextStyle textStyle(bool bold) const;
    qreal dotRadius() const { return byTier(tier(), 7.5, 10.0, 12.5); }
};
