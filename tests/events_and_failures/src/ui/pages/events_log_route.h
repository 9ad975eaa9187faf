#pragma once

// The real window on "/events_and_failures/" (see ListScreenRoute), whose
// save-file dialog answers with "eventos.csv" in the data folder.

#include "events_and_failures/src/interactor/events_and_failures_bloc.h"
#include "events_and_failures/src/ui/pages/events_and_failures_page.h"
#include "support/list_screen_route.h"

class EventsLogRoute : public ListScreenRoute<EventsAndFailuresPage, SuccessEventsAndFailuresState>
{
public:
    explicit EventsLogRoute(int width = 1280, int height = 900)
        : ListScreenRoute(QStringLiteral("/events_and_failures/"), QStringLiteral("eventos.csv"), width, height)
    {
    }
};
