#pragma once

#include "app/core/models/email_message.h"

#include <QString>

// The HTML body of every event mail. Title and message are escaped.
QString buildEmailHtml(const QString &message, const QString &title);

// The pictures that body shows (the logo of its header band), to be sent
// with it as inline parts.
QList<InlineImage> emailHtmlImages();
