#pragma once

#include "app/core/ui/widgets/kit_widget.h"
#include "app/utils/tutorial/tutorial_content.h"

#include <functional>

class ButtonCore;
class IconButton;
class QLabel;
class QScrollArea;
class TutorialImagesCarrousel;

// One page of the tutorial dialog: title and close icon, the picture pager,
// the text of the current picture and the buttons.
class TutorialContentCore : public KitWidget
{
    Q_OBJECT

public:
    struct Props {
        TutorialContent content;
        bool hasPrevious = false;
        std::function<void(int)> onNavigate;
        bool showSkip = false;
        std::function<void()> onClose;
        bool isLast = false;
    };

    explicit TutorialContentCore(Props props, QWidget *parent = nullptr);

    // The dialog's page changed: "Anterior" and the main button follow.
    void setNavigation(bool hasPrevious, bool isLast);

    int currentImage() const { return m_currentImage; }
    TutorialImagesCarrousel *carrousel() const { return m_carrousel; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *textLabel() const { return m_text; }
    QScrollArea *textBox() const { return m_textBox; }
    // The title and the body, which scroll together in a very low window.
    QScrollArea *titleAndBody() const { return m_scroll; }
    IconButton *closeButton() const { return m_close; }
    ButtonCore *skipButton() const { return m_skip; }
    ButtonCore *previousButton() const { return m_previous; }
    ButtonCore *mainButton() const { return m_main; }

    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void handlePageChanged(qreal position);
    void animateToPage(int image);
    void showListFilteringTutorial();
    void refreshButtons();

    Props m_props;
    int m_currentImage = 0;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    QLabel *m_title = nullptr;
    IconButton *m_close = nullptr;
    TutorialImagesCarrousel *m_carrousel = nullptr;
    QScrollArea *m_textBox = nullptr;
    QLabel *m_text = nullptr;
    ButtonCore *m_skip = nullptr;
    ButtonCore *m_previous = nullptr;
    ButtonCore *m_main = nullptr;
};
