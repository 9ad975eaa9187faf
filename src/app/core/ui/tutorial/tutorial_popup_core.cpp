/*
 * Builds one content page per tutorial entry into a pager and keeps the pages' buttons in step
 * with the page in view. A page's request reaches navigate(), which slides the pager or closes the
 * dialog; the pager then reports its position, and the rounded value becomes the current page.
 * After construction m_currentPage therefore changes only through the pager's signal, not in
 * navigate() itself.
 */
#include "app/core/ui/tutorial/tutorial_popup_core.h"

#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/tutorial/tutorial_assets.h"
#include "app/core/ui/tutorial/tutorial_content_core.h"
#include "app/core/ui/tutorial/tutorial_pager.h"

#include <QEasingCurve>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

TutorialPopupCore::TutorialPopupCore(QList<TutorialContent> pages, std::function<void()> onClose, bool showSkip,
                                     QWidget *parent)
    : KitWidget(parent), m_pages(std::move(pages)), m_onClose(std::move(onClose)), m_pager(new TutorialPager(this))
{
    TutorialAssets::init();
    setObjectName(QStringLiteral("tutorialPopup"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_pager);
    for (int i = 0; i < m_pages.size(); ++i) {
        m_pager->addPage(new TutorialContentCore({.content = m_pages.at(i),
                                                  .hasPrevious = false,
                                                  .onNavigate = [this](int step) { navigate(step); },
                                                  .showSkip = showSkip,
                                                  .onClose =
                                                      [this] {
                                                          if (m_onClose)
                                                              m_onClose();
                                                      },
                                                  .isLast = false}));
    }
    connect(m_pager, &TutorialPager::positionChanged, this, &TutorialPopupCore::handlePageChanged);
    refreshPages();
}

DialogOptions TutorialPopupCore::dialogOptions()
{
    DialogOptions options;
    options.barrierDismissible = true;
    options.barrierLabel = QStringLiteral("Tutorial");
    options.transitionMs = 500;
    options.transition = [](qreal t, QSizeF, qreal *opacity) {
        *opacity = t;
        // The offset is -200 at t = 0 and 0 at t = 1. The curve dips below 0 early and rises above
        // 1 late, so the dialog first backs off a little and later passes its place before
        // settling.
        static const QEasingCurve curve(QEasingCurve::InOutBack);
        return QPointF(0, (curve.valueForProgress(t) - 1) * 200);
    };
    return options;
}

DialogRoute *TutorialPopupCore::open(const QWidget *context, QList<TutorialContent> pages, bool showSkip)
{
    // The popup needs its close action before the dialog exists, so both share a pointer that is
    // filled in after showDialog(). QPointer turns null when the route is deleted, which makes a
    // late close do nothing.
    auto route = std::make_shared<QPointer<DialogRoute>>();
    auto *popup = new TutorialPopupCore(std::move(pages), [route] {
        if (*route)
            (*route)->close();
    }, showSkip);
    *route = showDialog(context, popup, dialogOptions());
    return *route;
}

int TutorialPopupCore::pageCount() const
{
    return m_pager->count();
}

TutorialContentCore *TutorialPopupCore::page(int index) const
{
    return static_cast<TutorialContentCore *>(m_pager->page(index));
}

void TutorialPopupCore::handlePageChanged(qreal position)
{
    // Rounding switches the page halfway: sliding from 0 to 1, the buttons change once the
    // position reaches 0.5.
    const int page = int(std::lround(position));
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    refreshPages();
}

void TutorialPopupCore::refreshPages()
{
    const bool isLast = m_currentPage + 1 == pageCount();
    // Every page gets the state of the current one, so the two pages seen during a slide agree.
    for (int i = 0; i < pageCount(); ++i)
        page(i)->setNavigation(m_currentPage != 0, isLast);
}

void TutorialPopupCore::navigate(int step)
{
    const bool isLast = m_currentPage + 1 == pageCount();
    // With three pages, step 1 at index 1 slides to index 2, and step 1 there calls onClose. A
    // step back from index 0 is clamped by the pager.
    if (!isLast || step < 0)
        m_pager->animateToPage(m_currentPage + step, 300, QEasingCurve::InCubic);
    else if (m_onClose)
        m_onClose();
}

QSize TutorialPopupCore::sizeHint() const
{
    QSize size(0, 0);
    for (int i = 0; i < pageCount(); ++i)
        size = size.expandedTo(page(i)->sizeHint());
    return size;
}
