/*
 * Builds the server form: a centred card with a title, a three-row grid of text fields and the
 * language drop-down, and two buttons. The page and the drop-down share one controller, which
 * holds the open flag. Widths follow the window's width tier through rebuild(), which the
 * constructor also calls once after the fields exist.
 */
#include "server/src/ui/pages/server_page.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/widgets/kit_label.h"
#include "app/core/ui/widgets/settings_card.h"
#include "platform/modular/route_context.h"
#include "server/src/interactor/server_controller.h"
#include "server/src/ui/widgets/overlay_server_widget.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// A button drawn as its label alone, in the primary colour.
class TextButton : public KitWidget
{
public:
    explicit TextButton(QString label, QWidget *parent) : KitWidget(parent), m_label(std::move(label))
    {
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(m_label);
    }
    QSize sizeHint() const override
    {
        const QFontMetrics metrics(labelFont());
        // The label's width plus 16 on each side, as the text is drawn centred: a label 100 wide
        // asks for 132. The height follows the same tier as the font.
        return {metrics.horizontalAdvance(m_label) + 32, fromMedium() ? 48 : 40};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(labelFont());
        p.setPen(design().primary);
        p.drawText(rect(), Qt::AlignCenter, m_label);
    }
    void rebuild() override
    {
        // The tier decides both font and height, so the layout has to ask for sizeHint() again
        // after a rebuild.
        KitWidget::rebuild();
        updateGeometry();
    }

private:
    // Used for measuring and for painting, so the width asked for is that of the text drawn.
    QFont labelFont() const
    {
        const AppDesign &d = design();
        return (fromMedium() ? d.p1(d.primary, 700) : d.p2(d.primary, 700)).font(font());
    }
    QString m_label;
};

} // namespace

// Only looks up the controller; the other constructor does the building and can be given a
// controller directly, without a route.
ServerPage::ServerPage(const RouteContext &context, QWidget *parent)
    : ServerPage(context.get<ServerController>(), parent)
{
}

ServerPage::ServerPage(std::shared_ptr<ServerController> controller, QWidget *parent)
    : KitWidget(parent), m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("ServerPage"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 0);
    m_card = new SettingsCard(16, this);
    m_card->setObjectName(QStringLiteral("serverCard"));
    // Equal stretches on both sides centre the card, and the top alignment keeps it from growing
    // down the page.
    outer->addStretch(1);
    outer->addWidget(m_card, 0, Qt::AlignTop);
    outer->addStretch(1);

    auto *card = new QVBoxLayout(m_card);
    card->setContentsMargins(32, 32, 32, 32);
    card->setSpacing(24);
    card->addWidget(new KitLabel(
        QStringLiteral("Configurações"),
        [](const AppDesign &d, WidthTier t) { return t == WidthTier::narrow ? d.p1(d.text, 700) : d.h4(d.text, 700); },
        false, m_card));
    // Creates a field and records it in m_fields, so the order of these calls is the order that
    // fields() returns. The drop-down is no TextFieldCore and stays out of that list. The width of
    // 300 is only a start value; rebuild() sets the right one.
    const auto field = [this](const QString &label, bool password) {
        auto *f = new TextFieldCore(
            {.label = label, .hint = std::nullopt, .suffixIcon = QString(), .isPassword = password, .width = 300},
            m_card);
        m_fields << f;
        return f;
    };
    auto *grid = new QGridLayout;
    grid->setHorizontalSpacing(48);
    grid->setVerticalSpacing(24);
    grid->addWidget(field(QStringLiteral("Nome"), false), 0, 0, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(field(QStringLiteral("IP do servidor"), false), 0, 1, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(field(QStringLiteral("Senha"), true), 1, 0, Qt::AlignLeft | Qt::AlignBottom);
    m_languages = new OverlayServerWidget(m_controller, m_card);
    grid->addWidget(m_languages, 1, 1, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(field(QStringLiteral("Confirmar Senha"), true), 2, 0, Qt::AlignLeft | Qt::AlignBottom);
    grid->addWidget(field(QStringLiteral("Script Shutdown Remoto"), false), 2, 1, Qt::AlignLeft | Qt::AlignBottom);
    card->addLayout(grid);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    // Neither button does anything: there is no server to talk to.
    m_test = new TextButton(QStringLiteral("Testar Conexão"), m_card);
    m_test->setObjectName(QStringLiteral("testButton"));
    m_save = new ButtonCore({.label = QStringLiteral("Salvar"), .onPressed = [] {}}, m_card);
    m_save->setObjectName(QStringLiteral("saveButton"));
    buttons->addWidget(m_test);
    buttons->addWidget(m_save);
    card->addLayout(buttons);
    // The fields were created 300 wide; this call brings them to 240 at once when the window
    // starts narrow.
    rebuild();
}

void ServerPage::rebuild()
{
    KitWidget::rebuild();
    // Two columns of fields fit a narrow window too.
    const int width = fromMedium() ? 300 : 240;
    for (TextFieldCore *f : std::as_const(m_fields)) {
        TextFieldCore::Props props = f->props();
        // Props are set only when the width differs, so a rebuild within the same tier leaves the
        // fields alone. When the window grows out of the narrow tier, 240 differs from 300 and all
        // five are updated.
        if (props.width != width) {
            props.width = width;
            f->setProps(std::move(props));
        }
    }
}
