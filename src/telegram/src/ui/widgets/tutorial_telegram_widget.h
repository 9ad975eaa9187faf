#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QStringList>

class ButtonCore;
class DialogRoute;
class IconButton;
class QLabel;
class QVariantAnimation;
class TelegramPictureView;
class TelegramTextBox;
class TutorialDotIndicator;

// The dialog that shows, page by page, how to create a bot and start its
// chat: a picture (two, with dots, on pages 6 and 7) and a text per page,
// "Voltar" from page 2, "Próximo", and "Finalizar" on page 7, which closes
// it. Opened on page 1 every time.
class TutorialTelegramWidget : public KitWidget
{
    Q_OBJECT

public:
    struct Page {
        QStringList pictures;
        QString text;
    };
    static const QList<Page> &pages();
    static inline const QString kTitle = QStringLiteral("Tutorial de como criar um bot");

    explicit TutorialTelegramWidget(QWidget *parent = nullptr);
    ~TutorialTelegramWidget() override;

    // Opens it over the window of `context`; tapping outside does not close it.
    static DialogRoute *open(const QWidget *context);

    int pageIndex() const { return m_pageIndex; }
    int pictureIndex() const { return m_pictureIndex; }
    int stepCount() const { return m_stepCount; }
    QString shownPicture() const;

    void onIncrementIndex();
    void onDecrementIndex();
    void onCheckedItemIndex(int index);
    void onBackButton();

    IconButton *closeButton() const { return m_close; }
    ButtonCore *backButton() const { return m_back; }
    ButtonCore *nextButton() const { return m_next; }
    TutorialDotIndicator *dots() const { return m_dots; }
    TelegramTextBox *textBox() const { return m_text; }
    QLabel *titleLabel() const { return m_title; }
    // Where the slide-in of "Voltar" stands: 1.2 of its width off to the
    // right at its start, -0.01 at its end.
    qreal backOffset() const { return m_backOffset; }
    bool backAnimationRunning() const;
    int backAnimationRuns() const { return m_backRuns; }

    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void refresh();
    void closeDialog();
    void placeBack();

    int m_pageIndex = 0;
    int m_pictureIndex = 0;
    int m_stepCount = 0;
    qreal m_backOffset = -0.01;
    int m_backRuns = 0;

    QLabel *m_title;
    IconButton *m_close;
    TelegramPictureView *m_picture;
    QWidget *m_column;
    TutorialDotIndicator *m_dots;
    QWidget *m_dotsGap;
    QWidget *m_textGap;
    TelegramTextBox *m_text;
    QWidget *m_backHolder;
    ButtonCore *m_back;
    ButtonCore *m_next;
    QVariantAnimation *m_backAnimation;
};
