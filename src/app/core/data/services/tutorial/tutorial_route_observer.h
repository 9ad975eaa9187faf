#pragma once

#include "platform/navigation/navigator_observer.h"

#include <memory>

class Navigator;
class ShowTutorialService;
class TutorialStatusService;

// Asks for the tutorial of every page entered by a push or a replace (not by
// a pop), when it was not yet presented. Becomes the navigator's observer
// when built with one; navigation never waits for the check.
class TutorialRouteObserver : public NavigatorObserver
{
public:
    TutorialRouteObserver(std::shared_ptr<TutorialStatusService> status, std::shared_ptr<ShowTutorialService> show,
                          std::shared_ptr<Navigator> navigator = {});
    ~TutorialRouteObserver() override;

    void didPush(const RouteInfo &route, const RouteInfo *previous) override;
    void didReplace(const RouteInfo &route, const RouteInfo *previous) override;

private:
    void check(const RouteInfo &route);

    std::shared_ptr<TutorialStatusService> m_status;
    std::shared_ptr<ShowTutorialService> m_show;
    std::shared_ptr<Navigator> m_navigator;
};
