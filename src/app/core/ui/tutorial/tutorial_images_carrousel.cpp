/*
 * Shows a page's pictures in a sliding pager, with a row of dots below when there are at least
 * two. The pager and the dots are not linked here: a tap only goes out through the callback, and
 * the owner has to slide the pager through controller() and mark the dot with setCurrentIndex().
 */
#include "app/core/ui/tutorial/tutorial_images_carrousel.h"

#include "app/core/ui/tutorial/tutorial_dot_indicator.h"
#include "app/core/ui/tutorial/tutorial_pager.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

// One picture, filling its box, with rounded corners.
class TutorialPicture : public QWidget
{
public:
    TutorialPicture(const QString &asset, QWidget *parent = nullptr)
        : QWidget(parent), m_pixmap(QStringLiteral(":/") + asset)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), 16, 16);
        p.setClipPath(clip);
        // A picture that failed to load leaves a grey box of the same rounded shape.
        if (m_pixmap.isNull()) {
            p.fillRect(rect(), QColor(0xFF888888));
            return;
        }
        // Cover the box, centred.
        const QSizeF scaled = QSizeF(m_pixmap.size()).scaled(QSizeF(size()), Qt::KeepAspectRatioByExpanding);
        // The scaled picture covers the box and the overflow is split evenly: 400x200 in a 300x300
        // box becomes 600x300 drawn at x = -150, and the clip cuts 150 from each side.
        const QRectF target((width() - scaled.width()) / 2.0, (height() - scaled.height()) / 2.0, scaled.width(),
                            scaled.height());
        p.drawPixmap(target, m_pixmap, QRectF(m_pixmap.rect()));
    }

private:
    QPixmap m_pixmap;
};

} // namespace

TutorialImagesCarrousel::TutorialImagesCarrousel(QStringList images, int currentIndex,
                                                 std::function<void(int)> onDotTap, QWidget *parent)
    : KitWidget(parent), m_images(std::move(images)), m_pager(new TutorialPager(this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);
    column->addWidget(m_pager);
    for (const QString &asset : m_images)
        m_pager->addPage(new TutorialPicture(asset));
    if (m_images.size() >= 2) {
        m_dots = new TutorialDotIndicator(int(m_images.size()), currentIndex, std::move(onDotTap), this);
        column->addWidget(m_dots, 0, Qt::AlignHCenter);
    }
    // Sets the pager's height right away; the pictures give no size hint of their own.
    rebuild();
}

void TutorialImagesCarrousel::setCurrentIndex(int index)
{
    if (m_dots)
        m_dots->setCurrentIndex(index);
}

void TutorialImagesCarrousel::rebuild()
{
    KitWidget::rebuild();
    const WidthTier t = tier();
    m_pager->setFixedHeight(t == WidthTier::wide ? 360 : t == WidthTier::medium ? 288 : 216);
}
