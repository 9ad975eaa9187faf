/*
 * Checks that both texts are escaped and placed in the mail page, the second argument ahead of the
 * first.
 */
#include "app/utils/email_html_builder.h"

#include <gtest/gtest.h>

TEST(EmailHtmlBuilderTest, FillsTitleAndMessageEscaped)
{
    // The %1 and %2 inside the texts must survive, so inserted text is not filled in again.
    const QString html = buildEmailHtml(QStringLiteral("Bateria <b>20%</b> & %1"), QStringLiteral("Carga \"baixa\" %2"));
    EXPECT_TRUE(html.contains(QStringLiteral("<title>Nova mensagem</title>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">Carga &quot;baixa&quot; %2</td>")));
    EXPECT_TRUE(html.contains(QStringLiteral(">Bateria &lt;b&gt;20%&lt;/b&gt; &amp; %1</td>")));
    EXPECT_LT(html.indexOf(QStringLiteral("Carga")), html.indexOf(QStringLiteral("Bateria")));
    EXPECT_FALSE(html.contains(QStringLiteral("<b>")));
}
