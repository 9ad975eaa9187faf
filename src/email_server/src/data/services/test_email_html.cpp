/*
 * Builds the HTML body of the SMTP test mail as a single string. It takes no input, so repeated
 * calls give the same document. The markup is one long literal with an @LOGO@ marker as the source
 * of the header image, and testEmailHtml() swaps that marker for the data URI in kLogo. Keeping
 * the image data apart leaves the markup readable and lets either be changed without touching the
 * other.
 */
#include "email_server/src/data/services/test_email_html.h"

namespace {

// The logo is carried inside the mail (a small SVG word mark), so opening the
// mail asks no outside host for anything.
constexpr const char *kLogo =
    "data:image/svg+xml;base64,"
    "PHN2ZyB4bWxucz0iaHR0cDovL3d3dy53My5vcmcvMjAwMC9zdmciIHdpZHRoPSIxNjciIGhlaWdodD0iMzMiIHZpZXdCb3g9IjAgMCAxNjcgMz"
    "MiPjx0ZXh0IHg9IjAiIHk9IjI1IiBmb250LWZhbWlseT0iQXJpYWwsIHNhbnMtc2VyaWYiIGZvbnQtc2l6ZT0iMjYiIGZvbnQtd2VpZ2h0PSJi"
    "b2xkIiBmaWxsPSIjZmZmZmZmIj5WYW50ZWxvPC90ZXh0Pjwvc3ZnPg==";

} // namespace

// The layout rests on nested tables and inline styles because many mail programs support little
// CSS. The style block adds what inline styles cannot express, above all the narrow screen rules:
// at 600px or less the 900px tables go to full width. Those rules need !important, since the
// inline width would otherwise win, and they find their tables by the es-header and es-content
// classes, so a class must be renamed in both places. The conditional comments are read by
// Outlook's desktop versions and skipped as plain comments elsewhere.
QString testEmailHtml()
{
    // The adjacent pieces join into one literal, so a piece that needs a space or line break at
    // its end must carry it itself. replace() works on a detached copy, which leaves the literal's
    // read-only data as it was. The marker must be spelled the same in both places: a mismatch
    // raises no error and would leave the text @LOGO@ as the image source. QLatin1String suits
    // kLogo because a base64 data URI is plain ASCII.
    return QStringLiteral(
               "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
               "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">\n"
               "<html xmlns=\"http://www.w3.org/1999/xhtml\" xmlns:o=\"urn:schemas-microsoft-com:office:office\">\n"
               "<head>\n"
               "<meta charset=\"UTF-8\" />\n"
               "<meta content=\"width=device-width, initial-scale=1\" name=\"viewport\" />\n"
               "<meta name=\"x-apple-disable-message-reformatting\" />\n"
               "<meta http-equiv=\"X-UA-Compatible\" content=\"IE=edge\" />\n"
               "<meta content=\"telephone=no\" name=\"format-detection\" />\n"
               "<title>Nova mensagem</title>\n"
               "<!--[if (mso 16)]><style type=\"text/css\">a {text-decoration: none;}</style><![endif]-->\n"
               "<!--[if gte mso 9]><style>sup { font-size: 100% !important; }</style><![endif]-->\n"
               "<!--[if gte mso 9]><xml><o:OfficeDocumentSettings><o:AllowPNG></o:AllowPNG>"
               "<o:PixelsPerInch>96</o:PixelsPerInch></o:OfficeDocumentSettings></xml><![endif]-->\n"
               "<style type=\"text/css\">\n"
               "#outlook a { padding: 0; }\n"
               "a[x-apple-data-detectors] { color: inherit !important; text-decoration: none !important; "
               "font-size: inherit !important; font-family: inherit !important; font-weight: inherit !important; "
               "line-height: inherit !important; }\n"
               ".es-button { mso-style-priority: 100 !important; text-decoration: none !important; }\n"
               "@media only screen and (max-width: 600px) {\n"
               "  p { font-size: 14px !important; }\n"
               "  table.es-content, table.es-header { width: 100% !important; max-width: 600px !important; }\n"
               "  .es-content table, .es-header table { width: 100% !important; }\n"
               "}\n"
               "</style>\n"
               "</head>\n"
               "<body style=\"width:100%;font-family:arial, 'helvetica neue', helvetica, sans-serif;padding:0;"
               "margin:0\">\n"
               "<div style=\"background-color:transparent\">\n"
               "<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"border-collapse:collapse;"
               "border-spacing:0px;padding:0;margin:0;width:100%;height:100%;background-color:transparent\">\n"
               "<tr><td valign=\"top\" style=\"padding:0;margin:0\">\n"
               "<table class=\"es-header\" cellspacing=\"0\" cellpadding=\"0\" align=\"center\" width=\"900\" "
               "style=\"border-collapse:collapse;border-spacing:0px;width:900px\">\n"
               "<tr><td align=\"left\" bgcolor=\"#00B26B\" style=\"padding:20px;margin:0;background-color:#00B26B\">"
               "<img src=\"@LOGO@\" alt=\"Vantelo\" width=\"167\" height=\"33\" style=\"display:block;border:0;"
               "outline:none;text-decoration:none\" /></td></tr>\n"
               "</table>\n"
               "<table class=\"es-content\" cellspacing=\"0\" cellpadding=\"0\" align=\"center\" width=\"900\" "
               "style=\"border-collapse:collapse;border-spacing:0px;width:900px\">\n"
               "<tr><td align=\"center\" bgcolor=\"#141414\" style=\"padding:30px 20px 10px 20px;margin:0;"
               "background-color:#141414\"><p style=\"margin:0;font-size:20px;color:#ffffff;font-weight:bold\">"
               "Teste de conexão</p></td></tr>\n"
               "<tr><td align=\"center\" bgcolor=\"#141414\" style=\"padding:10px 20px 30px 20px;margin:0;"
               "background-color:#141414\"><p style=\"margin:0;font-size:16px;color:#ffffff\">Teste realizado com "
               "sucesso, agora o UPS poderá enviar alertas através de e-mails.</p></td></tr>\n"
               "<tr><td bgcolor=\"#141414\" style=\"padding:0;margin:0;height:20px;background-color:#141414;"
               "display:none\"></td></tr>\n"
               "<tr><td align=\"right\" bgcolor=\"#00B26B\" style=\"padding:15px 20px;margin:0;"
               "background-color:#00B26B\"><p style=\"margin:0;font-size:14px;color:#fdfcfc;font-weight:bold\">"
               "Vantelo - monitoramento do nobreak</p></td></tr>\n"
               "</table>\n"
               "</td></tr>\n"
               "</table>\n"
               "</div>\n"
               "</body>\n"
               "</html>\n")
        .replace(QStringLiteral("@LOGO@"), QLatin1String(kLogo));
}
