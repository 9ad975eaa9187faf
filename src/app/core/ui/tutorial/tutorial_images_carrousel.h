#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QStringList>

#include <functional>

class TutorialDotIndicator;
class TutorialPager;

// A page's pictures, one at a time, with dots under them when there are two
// or more.
class TutorialImagesCarrousel : public KitWidget
{
    Q_OBJECT

public:
    TutorialImagesCarrousel(QStringList images, int currentIndex, std::function<void(int)> onDotTap,
                            QWidget *parent = nullptr);

    TutorialPager *controller() const { return m_pager; }
    TutorialDotIndicator *dots() const { return m_dots; }
    void setCurrentIndex(int index);

protected:
    void rebuild() override;

private:
    QStringList m_images;
    TutorialPager *m_pager;
    TutorialDotIndicator *m_dots = nullptr;
};
