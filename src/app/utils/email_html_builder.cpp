/*
 * Builds the HTML body of an e-mail from a fixed template and supplies the picture it shows. The
 * template refers to the picture by content id, so a mail using the HTML must also carry the
 * images from emailHtmlImages(). Both functions take the id from EmailLogo, which keeps the
 * reference and the attached picture matched.
 */
#include "app/utils/email_html_builder.h"

#include "app/utils/email_logo.h"

namespace {

// %1 is the title, %2 the message and %3 the logo's content id. QString::arg() reads a percent
// sign followed by a digit as a placeholder, so "100%;" is left alone, but new text here must not
// put a digit right after a percent sign.
const char *const templateText = R"(<!DOCTYPE html PUBLIC "-//W3C//DTD XHTML 1.0 Transitional//EN" "http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd">
<html xmlns="http://www.w3.org/1999/xhtml">
<head>
<meta http-equiv="Content-Type" content="text/html; charset=UTF-8" />
<meta name="viewport" content="width=device-width, initial-scale=1.0" />
<title>Nova mensagem</title>
<style type="text/css">
body { margin: 0; padding: 0; -webkit-text-size-adjust: 100%; -ms-text-size-adjust: 100%; }
table, td { border-collapse: collapse; mso-table-lspace: 0pt; mso-table-rspace: 0pt; }
img { border: 0; outline: none; text-decoration: none; -ms-interpolation-mode: bicubic; }
@media only screen and (max-width: 600px) {
  .container { width: 100% !important; }
  .padded { padding-left: 12px !important; padding-right: 12px !important; }
}
</style>
</head>
<body>
<table width="100%" border="0" cellpadding="0" cellspacing="0"><tr><td align="center">
<table class="container" width="900" border="0" cellpadding="0" cellspacing="0" style="width: 900px;">
<tr><td style="background-color: #00B26B; padding: 20px;" align="left"><img src="cid:%3" width="167" height="33" alt="Corvane" style="display: block;" /></td></tr>
<tr><td class="padded" style="background-color: #141414; padding-top: 40px; color: #ffffff; font-family: Arial, Helvetica, sans-serif; font-size: 20px; font-weight: bold;" align="center">%1</td></tr>
<tr><td class="padded" style="background-color: #141414; padding-top: 20px; padding-bottom: 20px; color: #ffffff; font-family: Arial, Helvetica, sans-serif; font-size: 16px;" align="center">%2</td></tr>
<tr><td style="background-color: #141414; display: none; mso-hide: all;"></td></tr>
<tr><td style="background-color: #00B26B; padding: 20px; color: #fdfcfc; font-family: Arial, Helvetica, sans-serif; font-size: 14px; font-weight: bold;" align="right">Corvane. Todos os direitos reservados.</td></tr>
</table>
</td></tr></table>
</body>
</html>
)";

} // namespace

// Title and message are escaped, so a "<" typed by the user shows as a character and cannot open a
// tag. The parameters come as message, title, while the template takes the title first; both are
// QStrings, so a mix-up would compile.
QString buildEmailHtml(const QString &message, const QString &title)
{
    // One pass, so a "%2" inside the title stays text.
    return QString::fromUtf8(templateText).arg(title.toHtmlEscaped(), message.toHtmlEscaped(), EmailLogo::contentId());
}

QList<InlineImage> emailHtmlImages()
{
    // The id here is the bare value, without the "cid:" prefix that the template puts before %3.
    return {InlineImage{EmailLogo::contentId(), "image/png", EmailLogo::png()}};
}
