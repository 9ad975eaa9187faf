#pragma once

// The tutorials' pictures, taken from the program's own pages: each picture
// the tutorial content names is the page its text explains, in the state the
// text speaks of, framed on the part it points at and with that part ringed
// (numbered when the text counts steps), then written at the tutorial's
// picture size in few colours.

#include <QString>

#include <functional>

class QWidget;
class Router;

struct TutorialPictureHost {
    Router &router;
    QWidget &window;
    // Enters a route as a user does and closes its tutorial; false when the
    // page did not come.
    std::function<bool(const QString &path)> enter;
};

// Writes <dir>/assets/images/... for every picture of the tutorial content;
// false when one could not be taken or written.
bool writeTutorialPictures(const TutorialPictureHost &host, const QString &dir);
