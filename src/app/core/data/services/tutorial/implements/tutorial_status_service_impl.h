#pragma once

#include "app/core/data/services/tutorial/tutorial_status_service.h"
#include "app/core/models/tutorial_presenter_model.h"

#include <QStringList>

#include <memory>

class LocalStorage;

// Keeps the presented tutorials under "tutorial_routes_key". The stored map
// is read (or created with the initial keys, none presented) in the
// background from construction; questions asked before that wait for it.
// Every change writes the whole map; a failed write is not reported and the
// map in memory keeps the change.
class TutorialStatusServiceImpl : public TutorialStatusService
{
public:
    explicit TutorialStatusServiceImpl(LocalStorage &storage);
    ~TutorialStatusServiceImpl() override;

    QCoro::Task<void> markAsPresented(QString path) override;
    QCoro::Task<bool> shouldPresentTutorial(QString key) override;

    bool isReady() const;

    // The keys of a store without a map, in their stored order.
    static QStringList initialKeys();

private:
    struct State
    {
        LocalStorage *storage = nullptr;
        TutorialPresenterModel tutorialStatus;
        bool isReady = false;
        bool alive = true;
    };

    static QCoro::Task<void> initialize(std::shared_ptr<State> state);
    static QCoro::Task<void> save(std::shared_ptr<State> state);
    // Waits until the stored map was read; false when the service went meanwhile.
    static QCoro::Task<bool> ready(std::shared_ptr<State> state);

    std::shared_ptr<State> m_state;
};
