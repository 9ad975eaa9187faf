/*
 * Lays out the three proxy columns in one centred card and draws each column's title with a fading
 * underline. The controller holds the state: its changed() signal runs refresh(), which activates
 * the title of the chosen mode and enables the save button by canSave(), while the columns listen
 * to the same signal themselves. Layout is kept apart from state: rebuild() sets margins and gaps
 * by the width tier, refresh() follows the controller. The constructor runs both once at its end,
 * when the layouts, titles and button they use exist.
 */
#include "proxy/src/ui/pages/proxy_page.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/widgets/settings_card.h"
#include "platform/modular/route_context.h"
#include "proxy/src/interactor/proxy_controller.h"
#include "proxy/src/ui/components/proxy_components.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {
// sizeHint() and heightForWidth() add these two to the text height and paintEvent() takes them off
// again, so the three must stay in agreement.
constexpr int kUnderline = 2;
constexpr int kUnderlineGap = 8;
} // namespace

ProxyModeTitle::ProxyModeTitle(QString text, QWidget *parent)
    : KitWidget(parent), m_text(std::move(text)), m_fade(new QVariantAnimation(this))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The title wraps, so its height depends on the width its column gets.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    m_fade->setDuration(500);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toReal();
        update();
    });
}

void ProxyModeTitle::setActive(bool active)
{
    // The page calls this for all its titles at every change; returning here lets a fade that is
    // already running go on undisturbed.
    if (active == m_active)
        return;
    m_active = active;
    m_fade->stop();
    // Starts from the opacity now on screen. A title switched off halfway through its fade in goes
    // from 0.5 to 0, without a jump to 1 first, and still takes the full 500 ms.
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(active ? 1.0 : 0.0);
    m_fade->start();
}

QFont ProxyModeTitle::titleFont() const
{
    const AppDesign &d = design();
    return (fromMedium() ? d.p1(d.text, 700) : d.p2(d.text, 700)).font(font());
}

QSize ProxyModeTitle::sizeHint() const
{
    const QFontMetrics metrics(titleFont());
    return {metrics.horizontalAdvance(m_text), metrics.height() + kUnderlineGap + kUnderline};
}

int ProxyModeTitle::heightForWidth(int width) const
{
    const QFontMetrics metrics(titleFont());
    const QRect text = metrics.boundingRect(QRect(0, 0, qMax(1, width), 10000), Qt::TextWordWrap, m_text);
    return text.height() + kUnderlineGap + kUnderline;
}

void ProxyModeTitle::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(titleFont());
    p.setPen(design().text);
    const QRect textRect(0, 0, width(), height() - kUnderlineGap - kUnderline);
    // Aligned to the bottom, a one-line title beside a wrapped one still sits just above its
    // underline.
    p.drawText(textRect, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignBottom, m_text);
    if (m_opacity > 0) {
        QColor line = design().primary;
        // Scales the colour's own alpha instead of replacing it: an alpha of 0.8 at half opacity
        // is drawn at 0.4.
        line.setAlphaF(line.alphaF() * m_opacity);
        p.fillRect(QRect(0, height() - kUnderline, width(), kUnderline), line);
    }
}

ProxyPage::ProxyPage(const RouteContext &context, QWidget *parent)
    : ProxyPage(context.get<ProxyController>(), parent)
{
}

ProxyPage::ProxyPage(std::shared_ptr<ProxyController> controller, QWidget *parent)
    : KitWidget(parent), m_controller(std::move(controller))
{
    setObjectName(QStringLiteral("ProxyPage"));
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(16, 0, 16, 0);
    m_card = new SettingsCard(16, this);
    m_card->setObjectName(QStringLiteral("proxyCard"));
    outer->addStretch(1);
    outer->addWidget(m_card, 0, Qt::AlignTop);
    outer->addStretch(1);

    auto *card = new QVBoxLayout(m_card);
    m_cardLayout = card;
    card->setSpacing(24);
    auto *columns = new QHBoxLayout;
    m_columns = columns;
    m_manual = new ManualProxyComponent(m_controller, m_card);
    m_script = new ScriptProxyComponent(m_controller, m_card);
    m_automatic = new AutomaticProxyComponent(m_controller, m_card);
    // The order must follow the modes 1 to 3, as must `parts` below: refresh() and title() find a
    // mode's title by its position.
    const QStringList titles{QStringLiteral("Ajustes de proxy manual"), QStringLiteral("Ajustes de proxy por script"),
                             QStringLiteral("Ajustes de proxy automático")};
    const QList<QWidget *> parts{m_manual, m_script, m_automatic};
    for (int i = 0; i < 3; ++i) {
        // Each title as wide as the column under it.
        auto *column = new QVBoxLayout;
        column->setSpacing(24);
        auto *title = new ProxyModeTitle(titles.at(i), m_card);
        m_titles << title;
        column->addWidget(title);
        column->addWidget(parts.at(i));
        column->addStretch(1);
        // Equal stretch factors share the card's width evenly between the columns.
        columns->addLayout(column, 1);
    }
    card->addLayout(columns);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Nothing is stored or sent: the button only shows whether a choice was made.
    m_save = new ButtonCore({.label = QStringLiteral("Salvar"), .onPressed = [] {}}, m_card);
    m_save->setObjectName(QStringLiteral("saveButton"));
    buttons->addWidget(m_save);
    card->addLayout(buttons);

    connect(m_controller.get(), &ProxyController::changed, this, [this] { refresh(); });
    rebuild();
    refresh();
}

void ProxyPage::rebuild()
{
    KitWidget::rebuild();
    // Three columns of 225-wide fields fit a narrow window only with
    // narrower margins and gaps.
    const int margin = tier() == WidthTier::narrow ? 16 : 32;
    if (m_cardLayout)
        m_cardLayout->setContentsMargins(margin, margin, margin, margin);
    if (m_columns)
        m_columns->setSpacing(tier() == WidthTier::narrow ? 16 : 24);
}

ProxyModeTitle *ProxyPage::title(int mode) const
{
    // Modes count from 1 and the list from 0, so manual (1) is at index 0. The mode none, and a
    // number past the last title, give null.
    return mode >= 1 && mode <= m_titles.size() ? m_titles.at(mode - 1) : nullptr;
}

void ProxyPage::refresh()
{
    // Mode 0 matches no i + 1, so with no mode chosen every underline fades out.
    for (int i = 0; i < m_titles.size(); ++i)
        m_titles.at(i)->setActive(m_controller->proxyMode() == i + 1);
    ButtonCore::Props props = m_save->props();
    props.enabled = m_controller->canSave();
    m_save->setProps(std::move(props));
}
