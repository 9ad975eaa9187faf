/*
 * Drives the text field through its inner editor with simulated key presses and checks what it
 * keeps, shows and reports. The tests mount a field in a KitHost, then act on the editor, on the
 * field or on a shared controller and compare the results. Text has to agree wherever it can be
 * read: in the field, in the editor and in the controller. Validation, password hiding and the
 * disabled state are checked through what they change, such as height, echo mode and tap count.
 */
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/widgets/icon_button.h"
#include "support/kit_host.h"

#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

void type(TextFieldCore *field, const QString &text)
{
    // The keys go out one character at a time, so a formatter meets the text as it grows and not
    // just the finished string.
    field->editor()->setFocus();
    QTest::keyClicks(field->editor(), text);
}

TEST(TextInputFormatters, Table)
{
    using namespace TextInputFormatters;
    const struct {
        const char *name;
        TextInputFormatter formatter;
        QString typed;
        // What remains after the last key. The date mask puts its own slashes between eight
        // digits, 15122026 giving 15/12/2026, and ##:## is full after four, so the last 55 of
        // 093055 is dropped. In the allow case the x is lost but the 4 after it still gets in.
        QString kept;
    } cases[] = {
        {"digits", digitsOnly(), QStringLiteral("1a2b3"), QStringLiteral("123")},
        {"length", lengthLimit(4), QStringLiteral("123456"), QStringLiteral("1234")},
        {"allow", allow(QRegularExpression(QStringLiteral("[0-9]{0,3}"))), QStringLiteral("12x4"), QStringLiteral("124")},
        {"date mask", mask(QStringLiteral("##/##/####")), QStringLiteral("15122026"), QStringLiteral("15/12/2026")},
        {"time mask", mask(QStringLiteral("##:##")), QStringLiteral("0930"), QStringLiteral("09:30")},
        {"mask stops at end", mask(QStringLiteral("##:##")), QStringLiteral("093055"), QStringLiteral("09:30")},
    };
    for (const auto &c : cases) {
        // A new host for each case, so no text or focus carries over from the previous formatter.
        KitHost host;
        auto *field = host.add(new TextFieldCore({.label = QStringLiteral("Campo"), .inputFormatters = {c.formatter}}));
        type(field, c.typed);
        EXPECT_EQ(field->text(), c.kept) << c.name;
        EXPECT_EQ(field->editor()->text(), c.kept) << c.name;
    }
}

TEST(TextFieldCore, ControllerIsShared)
{
    KitHost host;
    TextController controller(QStringLiteral("inicial"));
    auto *field = host.add(new TextFieldCore({.label = QStringLiteral("Nome"), .controller = &controller}));
    EXPECT_EQ(field->editor()->text(), QStringLiteral("inicial"));
    controller.setText(QStringLiteral("da tela"));
    EXPECT_EQ(field->editor()->text(), QStringLiteral("da tela"));
    // Keys are inserted into whatever text is there, so without clearing first the controller
    // would end with both "da tela" and "digitado".
    field->editor()->clear();
    type(field, QStringLiteral("digitado"));
    EXPECT_EQ(controller.text(), QStringLiteral("digitado"));
}

TEST(TextFieldCore, ValidatorShowsItsError)
{
    KitHost host;
    auto *field = host.add(new TextFieldCore({.label = QStringLiteral("Porta"),
        .validator = [](const QString &t) -> std::optional<QString> {
            if (t.isEmpty())
                return QStringLiteral("Campo obrigatório");
            return std::nullopt;
        }}));
    // Height without an error line, taken before validation. The field must grow past it while the
    // error shows and come back to exactly this value afterwards.
    const int plainHeight = field->height();
    EXPECT_FALSE(TextFieldCore::validateAll(host.page()));
    EXPECT_EQ(field->errorText(), QStringLiteral("Campo obrigatório"));
    EXPECT_GT(field->height(), plainHeight);
    field->setText(QStringLiteral("587"));
    EXPECT_TRUE(field->validate());
    EXPECT_FALSE(field->errorText().has_value());
    EXPECT_EQ(field->height(), plainHeight);
}

TEST(TextFieldCore, PasswordStartsHiddenAndEyeFlipsIt)
{
    KitHost host;
    auto *field = host.add(new TextFieldCore({.label = QStringLiteral("Senha"), .isPassword = true}));
    field->setText(QStringLiteral("segredo"));
    EXPECT_TRUE(field->textHidden());
    EXPECT_EQ(field->editor()->echoMode(), QLineEdit::Password);
    auto *eye = field->findChild<IconButton *>();
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ(eye->icon(), QStringLiteral("assets/icons/eye.svg"));
    click(eye);
    EXPECT_FALSE(field->textHidden());
    EXPECT_EQ(field->editor()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(eye->icon(), QStringLiteral("assets/icons/eye_off.svg"));
}

TEST(TextFieldCore, DisabledTakesNoInput)
{
    KitHost host;
    int taps = 0;
    auto *field = host.add(new TextFieldCore({.label = QStringLiteral("Nome"), .onTap = [&] { ++taps; }, .enabled = false}));
    // Both ways in are tried: the keys must leave the text empty and the click must not reach
    // onTap.
    type(field, QStringLiteral("abc"));
    click(field->editor());
    EXPECT_EQ(field->text(), QString());
    EXPECT_EQ(taps, 0);
}

} // namespace
