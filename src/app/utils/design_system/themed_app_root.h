#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class AppThemeBloc;
class DesignSystem;
class QStackedLayout;

// The themed root of the window: a loading indicator until the theme is
// known, then the application inside a DesignSystem with the chosen design.
// A theme switch changes the design at once.
class ThemedAppRoot : public QWidget {
    Q_OBJECT
public:
    using ContentFactory = std::function<QWidget *()>;

    ThemedAppRoot(std::shared_ptr<AppThemeBloc> bloc, ContentFactory content, QWidget *parent = nullptr);

    bool isLoading() const;
    DesignSystem *designSystem() const { return m_design; }

private:
    void follow();

    std::shared_ptr<AppThemeBloc> m_bloc;
    ContentFactory m_factory;
    QStackedLayout *m_stack;
    QWidget *m_loading;
    DesignSystem *m_design = nullptr;
};

// The circular progress indicator shown while the theme loads.
class ThemeLoadingIndicator : public QWidget {
    Q_OBJECT
public:
    explicit ThemeLoadingIndicator(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    void timerEvent(QTimerEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    int m_timer = 0;
    int m_angle = 0;
};
