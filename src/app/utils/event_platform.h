#pragma once

// On which desktop systems an action is offered in the event filters.
enum class EventPlatform {
    all,
    macOS,
    noMacOS,
};
