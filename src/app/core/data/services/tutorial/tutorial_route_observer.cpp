/*
 * Checks each named page that is pushed or replaced for a tutorial still due, and has its pages
 * published. Both callbacks lead to check, which starts presentIfDue and drops its task. The
 * object registers itself with the navigator and signs off on destruction.
 */
#include "app/core/data/services/tutorial/tutorial_route_observer.h"

#include "app/core/data/services/tutorial/show_tutorial_service.h"
#include "app/core/data/services/tutorial/tutorial_status_service.h"
#include "app/core/data/utils/normalize_route.h"
#include "platform/navigation/navigator.h"

#include <QPointer>
#include <qcoro/qcorotask.h>

namespace {

// The shared pointer keeps the status service alive while the question is pending; the QPointer
// turns null if the publisher is destroyed meanwhile, and then nothing is shown.
QCoro::Task<void> presentIfDue(std::shared_ptr<TutorialStatusService> status, QPointer<ShowTutorialService> show,
                               QString key)
{
    try {
        QCoro::Task<bool> question = status->shouldPresentTutorial(key);
        const bool due = co_await question;
        if (due && show)
            show->call(key);
    } catch (...) {
        // A failed check shows nothing; the next visit asks again.
    }
}

} // namespace

TutorialRouteObserver::TutorialRouteObserver(std::shared_ptr<TutorialStatusService> status,
                                             std::shared_ptr<ShowTutorialService> show,
                                             std::shared_ptr<Navigator> navigator)
    : m_status(std::move(status)), m_show(std::move(show)), m_navigator(std::move(navigator))
{
    if (m_navigator)
        m_navigator->setObserver(this);
}

TutorialRouteObserver::~TutorialRouteObserver()
{
    // An observer set by someone else in the meantime stays in place.
    if (m_navigator && m_navigator->observer() == this)
        m_navigator->setObserver(nullptr);
}

void TutorialRouteObserver::didPush(const RouteInfo &route, const RouteInfo *)
{
    check(route);
}

void TutorialRouteObserver::didReplace(const RouteInfo &route, const RouteInfo *)
{
    check(route);
}

void TutorialRouteObserver::check(const RouteInfo &route)
{
    // Without a name there is no key to ask for.
    if (!route.isNamed())
        return;
    presentIfDue(m_status, QPointer<ShowTutorialService>(m_show.get()), NormalizeRoute::normalize(route.name));
}
