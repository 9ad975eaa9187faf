#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QPixmap>

// One picture of the Telegram settings (see TelegramPictures), as large as
// fits in the widget and centred; a picture of a fixed height per width
// class when given one.
class TelegramPictureView : public KitWidget
{
    Q_OBJECT

public:
    explicit TelegramPictureView(QString name, QWidget *parent = nullptr);

    void setName(const QString &name);
    QString name() const { return m_name; }
    // Heights below 1024, to 1919 and from 1920 wide.
    void setHeights(int narrow, int medium, int wide);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void rebuild() override;

private:
    QString m_name;
    int m_heights[3] = {0, 0, 0};
    QPixmap m_cache;
    QString m_cacheKey;
};
