#pragma once

#include <QWidget>

class DesignSystem;
class QScrollArea;

// The gallery window: every kit widget on one scrolling page, with a
// "Contraste" button that switches the theme.
class KitGallery : public QWidget {
    Q_OBJECT
public:
    explicit KitGallery(bool dark, QWidget *parent = nullptr);

    void setDark(bool dark);
    bool isDark() const { return m_dark; }
    QWidget *page() const { return m_page; }
    DesignSystem *designSystem() const { return m_design; }

    // Opens the sample dialog and toast shown in the screenshots.
    void openSampleDialog();
    void openSampleToast();

private:
    QWidget *buildPage();

    bool m_dark;
    DesignSystem *m_design;
    QScrollArea *m_scroll;
    QWidget *m_page;
};
