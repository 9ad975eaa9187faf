/*
 * Declares a paged tutorial widget whose dimensions are picked by width tier. Its child widgets
 * are reachable through accessors, while the page numbers it keeps start at -1 and the controller
 * is held only weakly.
 */
#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QPointer>

class ButtonCore;
class IconButton;
class OberixController;
class QLabel;
class QMovie;
class QPropertyAnimation;
class QScrollArea;

// The filling tutorial: the page's animated picture, its text in a bordered
// box that scrolls, "Voltar" on the second page and "Próximo"/"Finalizar".
// It follows the module's OberixController.
class TutorialOberixWidget : public KitWidget
{
    Q_OBJECT

public:
    explicit TutorialOberixWidget(OberixController *controller, QWidget *parent = nullptr);
    ~TutorialOberixWidget() override;

    static int dialogWidth(WidthTier tier) { return byTier(tier, 416, 534, 672); }
    static int pictureHeight(WidthTier tier) { return byTier(tier, 216, 288, 360); }
    static int textHeight(WidthTier tier) { return byTier(tier, 64, 72, 80); }
    static QString pictureOf(int page);

    QLabel *titleLabel() const { return m_title; }
    QLabel *textLabel() const { return m_text; }
    IconButton *closeButton() const { return m_close; }
    ButtonCore *backButton() const { return m_back; }
    ButtonCore *forwardButton() const { return m_forward; }
    QMovie *movie() const { return m_movie; }

    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void apply(bool slideBack);
    void close();

    // Becomes null when the controller is destroyed, so it must be tested before use.
    QPointer<OberixController> m_controller;
    // Has no initializer, like the other plain child pointers, so the constructor must set it
    // before an accessor reads it.
    QLabel *m_title;
    IconButton *m_close;
    QLabel *m_picture;
    // Starts null, so movie() yields null until one is assigned.
    QMovie *m_movie = nullptr;
    int m_moviePage = -1;
    QWidget *m_textBox;
    QScrollArea *m_textScroll;
    QLabel *m_text;
    QWidget *m_buttons;
    ButtonCore *m_back;
    ButtonCore *m_forward;
    QPropertyAnimation *m_slide = nullptr;
    int m_shownPage = -1;
};
