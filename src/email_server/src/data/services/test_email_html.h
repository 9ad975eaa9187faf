#pragma once

#include <QString>

// The fixed HTML document of the test mail.
QString testEmailHtml();
