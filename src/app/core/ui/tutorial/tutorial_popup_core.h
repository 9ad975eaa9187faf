#pragma once

#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/widgets/kit_widget.h"
#include "app/utils/tutorial/tutorial_content.h"

#include <functional>

class TutorialContentCore;
class TutorialPager;

// The tutorial dialog: its pages one at a time, sliding from one to the
// next. Every way out (the close icon, "Pular tutorial", "Fechar" on the
// last page, moving on to the list tutorial) calls onClose.
class TutorialPopupCore : public KitWidget
{
    Q_OBJECT

public:
    TutorialPopupCore(QList<TutorialContent> pages, std::function<void()> onClose, bool showSkip,
                      QWidget *parent = nullptr);

    // How a tutorial dialog enters: it drops in from 200 above with a slight
    // overshoot while fading in, over 500 ms; a barrier click closes it.
    static DialogOptions dialogOptions();
    // Opens `pages` as a tutorial dialog over the window of `context`; its
    // onClose closes that dialog.
    static DialogRoute *open(const QWidget *context, QList<TutorialContent> pages, bool showSkip);

    int currentPage() const { return m_currentPage; }
    int pageCount() const;
    TutorialContentCore *page(int index) const;
    TutorialPager *pager() const { return m_pager; }

    QSize sizeHint() const override;

private:
    void handlePageChanged(qreal position);
    void navigate(int step);
    void refreshPages();

    QList<TutorialContent> m_pages;
    std::function<void()> m_onClose;
    int m_currentPage = 0;
    TutorialPager *m_pager;
};
