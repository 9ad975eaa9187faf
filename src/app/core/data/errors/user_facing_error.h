#pragma once

#include <QString>

#include <exception>

// What an error dialog shows of a failure: the Portuguese title and message
// of the failure's family. Low-level failures carry English texts for
// developers; those go to the log, never to the screen.
struct UserFacingError {
    QString title;
    QString message;

    static UserFacingError of(std::exception_ptr error);
};
