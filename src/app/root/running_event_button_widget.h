#pragma once

#include "app/core/ui/widgets/kit_widget.h"

#include <QList>
#include <QPointer>

#include <memory>

class ExportDataService;
class OngoingRunWatcher;
class QVBoxLayout;
class QVariantAnimation;

// One entry of the running-events card.
struct OnGoingEvent
{
    QString description;
    bool isEvent = false; // an action of the mediator (it can be stopped); else an export
};

// The round button at the bottom right of every page, shown while an action
// of the mediator or an export runs. A click opens the "EXECUTANDO" card;
// an action's stop icon, once confirmed, cancels the mediator's action.
class RunningEventButtonWidget : public KitWidget
{
    Q_OBJECT

public:
    RunningEventButtonWidget(std::shared_ptr<OngoingRunWatcher> events, std::shared_ptr<ExportDataService> exportData,
                             QWidget *parent = nullptr);

    const QList<OnGoingEvent> &ongoingEvents() const { return _ongoingEvents; }
    bool isOpen() const { return _isOpen; }
    void toggle();
    QWidget *card() const { return m_card; }
    QWidget *roundButton() const { return m_button; }
    // The confirmation of the stop icon.
    void onCancel();
    bool isSlidingIn() const;
    bool isCardAnimating() const;
    // The card's scale as drawn now (0 closed, 1 open), about its bottom-right corner.
    qreal cardScale() const;

    QSize sizeHint() const override;

signals:
    void changed();

protected:
    void rebuild() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void _init();
    void buildCard();
    void dropCard();
    void animateCard(bool open);
    void placeParts();
    void update_();
    int radius() const;

    std::shared_ptr<OngoingRunWatcher> _events;
    std::shared_ptr<ExportDataService> _exportData;
    QList<OnGoingEvent> _ongoingEvents;
    bool _isOpen = false;
    QWidget *m_button = nullptr;
    QWidget *m_card = nullptr;
    bool m_cardOpen = false;
    QVariantAnimation *_controller = nullptr;
    QVariantAnimation *_cardController = nullptr;
};
