#pragma once

#include <QString>

// The HTML body of every event mail. Title and message are escaped.
QString buildEmailHtml(const QString &message, const QString &title);
