/*
 * Builds one of two warning dialogs, chosen by the type at construction. The data-loss form adds a
 * folder field, a format list and an export button; text changes and format choices both lead to
 * refresh, which decides whether exporting is possible. The buttons run the callbacks and then
 * close the route, while the folder chooser runs as a coroutine that writes its answer into the
 * shared text controller. In the storage form the export widgets stay null.
 */
#include "ups_history_management/src/ui/widgets/save_feedback.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/controls/text_controller.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/utils/folder_chooser.h"
#include "ups_history_management/src/ui/widgets/existing_folder.h"
#include "ups_history_management/src/ui/widgets/history_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

const QString kNotEnough = QStringLiteral(
    "O intervalo ou o período máximo de gravação não corresponde ao espaço de armazenamento disponível no seu "
    "computador. Para resolver, você pode reconfigurar o período e o intervalo de gravação ou excluir dados salvos "
    "para liberar espaço.");

// The values are stored as plain ints: onChanged casts them back to ExportType, and refresh looks
// them up by the same int.
std::vector<SelectListModel> formatItems()
{
    return {{QStringLiteral("PDF"), QVariant::fromValue(int(ExportType::pdf))},
            {QStringLiteral("CSV"), QVariant::fromValue(int(ExportType::csv))},
            {QStringLiteral("XLSX"), QVariant::fromValue(int(ExportType::xlsx))}};
}

} // namespace

SaveFeedback::SaveFeedback(ExportAction onExport, std::function<void()> onSave, SaveFeedbackType type,
                           std::shared_ptr<FolderChooser> folderChooser, QWidget *parent)
    : KitWidget(parent), m_onExport(std::move(onExport)), m_onSave(std::move(onSave)), m_type(type),
      m_folderChooser(std::move(folderChooser)), m_folderText(new TextController(this))
{
    setObjectName(QStringLiteral("SaveFeedback"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);

    auto *titleRow = new QHBoxLayout;
    m_title = new QLabel(titleOf(type), this);
    m_title->setWordWrap(true);
    m_close = new IconButton(this);
    m_close->setObjectName(QStringLiteral("closeButton"));
    m_close->setIcon(QStringLiteral("assets/icons/close.svg"));
    m_close->setIconSize(24);
    m_close->setOnPressed([this] { close(); });
    titleRow->addWidget(m_title, 1);
    titleRow->addWidget(m_close, 0, Qt::AlignTop);
    layout->addLayout(titleRow);

    // Adds a paragraph to the layout and also to m_paragraphs, which keeps them in display order.
    const auto paragraph = [&](const QString &text, bool heading = false) {
        auto *p = new HistoryText({.text = text, .heading = heading}, this);
        m_paragraphs.append(p);
        layout->addWidget(p);
    };
    if (type == SaveFeedbackType::notEnoughStorage) {
        paragraph(kNotEnough);
    } else {
        paragraph(QStringLiteral(
            "A redução da Frequência de Gravação e do Período Máximo de Gravação através das configurações ou da "
            "mudança no status da gravação de dados personalizada (habilitar/desabilitar) está exigindo uma "
            "reorganização do banco de dados, resultando na perda irreversível de dados históricos."));
        paragraph(QStringLiteral("Configuração padrão ao desativar a personalização:"), true);
        paragraph(QStringLiteral("Período máximo de gravação: 1 dia;"));
        paragraph(QStringLiteral("Frequência de gravação: 1 minuto."));
        paragraph(QStringLiteral("Para preservar suas informações, recomendamos:"), true);
        paragraph(QStringLiteral("1 - Exportar os dados atuais (escolha local e formato abaixo);"));
        paragraph(QStringLiteral("2 - Salvar as novas configurações após a exportação, clicando em “Exportar e Salvar”."));

        auto *fields = new QHBoxLayout;
        fields->setSpacing(24);
        // The folder can be typed or picked; either way the text lands in m_folderText, so one
        // textChanged handler covers both.
        m_folder = new TextFieldCore({.label = QStringLiteral("Local de Exportação"),
                                      .hint = QStringLiteral("C: > Este Computador > Pasta "),
                                      .suffixIcon = QStringLiteral("assets/icons/package.svg"),
                                      .controller = m_folderText,
                                      .onTap = [this] { chooseFolder(); },
                                      .validator = &ExistingFolder::check,
                                      .width = 250},
                                     this);
        m_folder->setObjectName(QStringLiteral("folderField"));
        m_format = new SelectCore({.items = formatItems(),
                                   .onChanged =
                                       [this](const QVariant &value) {
                                           // The select does not keep the choice by itself here:
                                           // refresh writes the matching label back into its
                                           // props.
                                           m_chosenType = ExportType(value.toInt());
                                           refresh();
                                       },
                                   .label = QStringLiteral("Formato do arquivo"),
                                   .width = 185},
                                  this);
        m_format->setObjectName(QStringLiteral("formatSelect"));
        fields->addWidget(m_folder);
        fields->addWidget(m_format);
        fields->addStretch(1);
        layout->addLayout(fields);
        connect(m_folderText, &TextController::textChanged, this, [this] {
            // An error once shown follows the text.
            if (m_folder->errorText())
                m_folder->validate();
            refresh();
        });
    }

    // The status colours all the buttons of the row alike: warning when history would be lost,
    // error when space is short.
    const ButtonStatus status =
        type == SaveFeedbackType::losingData ? ButtonStatus::warning : ButtonStatus::error;
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(16);
    buttons->addStretch(1);
    m_cancel = new ButtonCore({.label = QStringLiteral("Cancelar"),
                               .onPressed = [this] { close(); },
                               .type = ButtonType::outline,
                               .status = status},
                              this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    buttons->addWidget(m_cancel);
    if (type == SaveFeedbackType::losingData) {
        m_export = new ButtonCore({.label = QStringLiteral("Exportar e Salvar"),
                                   .onPressed =
                                       [this] {
                                           // A folder that is not there would fail the export
                                           // and so the save: said under the field instead,
                                           // the dialog stays for another folder.
                                           if (!m_folder->validate())
                                               return;
                                           // The callback may destroy this dialog, so close runs
                                           // only if the guarded pointer is still set.
                                           QPointer<SaveFeedback> self(this);
                                           // refresh enables the button only with a format chosen,
                                           // but the optional is tested again before it is
                                           // dereferenced.
                                           if (m_onExport && m_chosenType)
                                               m_onExport(m_folderText->text(), *m_chosenType);
                                           if (self)
                                               close();
                                       },
                                   .enabled = false,
                                   .status = status},
                                  this);
        m_export->setObjectName(QStringLiteral("exportButton"));
        buttons->addWidget(m_export);
        m_save = new ButtonCore({.label = QStringLiteral("Apenas Salvar"),
                                 .onPressed =
                                     [this] {
                                         // The same guard as for exporting: onSave may delete the
                                         // dialog before it returns.
                                         QPointer<SaveFeedback> self(this);
                                         if (m_onSave)
                                             m_onSave();
                                         if (self)
                                             close();
                                     },
                                 .status = status},
                                this);
    } else {
        // Nothing is stored: the user chooses other settings or deletes data.
        m_save = new ButtonCore({.label = QStringLiteral("Reconfigurar"), .onPressed = [this] { close(); },
                                 .status = status},
                                this);
    }
    m_save->setObjectName(QStringLiteral("saveButton"));
    buttons->addWidget(m_save);
    layout->addLayout(buttons);
    // Applies fonts, colours and the fixed width, and needs the title and close button to exist.
    rebuild();
}

DialogRoute *SaveFeedback::show(const QWidget *context, SaveFeedback *feedback)
{
    DialogOptions options;
    // A click outside must not dismiss the warning; the user has to answer with one of its
    // buttons.
    options.barrierDismissible = false;
    options.transitionMs = 300;
    options.transition = [](qreal t, QSizeF content, qreal *opacity) {
        *opacity = 1;
        // Quadratic ease-out: fast at first, slow at the end. With content 400 high, the offset is
        // -440 at t = 0, -110 at t = 0.5 (eased 0.75) and 0 at t = 1. The extra 40 starts the
        // dialog further up than its own height, and opacity stays 1, so it slides without fading.
        const qreal eased = 1 - (1 - t) * (1 - t);
        return QPointF(0, -(1 - eased) * (content.height() + 40));
    };
    return showDialog(context, feedback, options);
}

int SaveFeedback::widthFor(WidthTier tier)
{
    return tier == WidthTier::wide ? 730 : tier == WidthTier::medium ? 634 : 570;
}

// The paragraphs wrap, so the height depends on the width: it is asked for at the tier's width,
// the same one that rebuild fixes. A layout without height-for-width falls back to its plain hint.
QSize SaveFeedback::sizeHint() const
{
    const int width = widthFor(widthTierOf(this));
    return {width, layout()->hasHeightForWidth() ? layout()->heightForWidth(width) : layout()->sizeHint().height()};
}

void SaveFeedback::refresh()
{
    // The storage form has no export button and no format list, so this test also protects the use
    // of m_format below.
    if (!m_export)
        return;
    ButtonCore::Props props = m_export->props();
    // Spaces alone do not count as a folder. Whether the folder exists is not tested here but when
    // the button is pressed.
    props.enabled = !m_folderText->text().trimmed().isEmpty() && m_chosenType.has_value();
    m_export->setProps(std::move(props));
    SelectCore::Props select = m_format->props();
    // The label is looked up in the select's own items; with no format chosen it is cleared.
    select.selectedLabel = m_chosenType ? SelectListModel::findByValue(select.items, int(*m_chosenType))
                                        : std::nullopt;
    m_format->setProps(std::move(select));
}

void SaveFeedback::close()
{
    // Does nothing when the widget is not shown inside a dialog route.
    if (DialogRoute *route = DialogRoute::of(this))
        route->close();
}

QCoro::Task<> SaveFeedback::chooseFolder()
{
    // Without a chooser a tap has no effect and the folder can still be typed.
    if (!m_folderChooser)
        co_return;
    // The dialog may be closed and deleted while the coroutine is suspended, so members are not
    // touched after the await without this guard. The local copy of the shared pointer keeps the
    // chooser alive for the same time.
    QPointer<SaveFeedback> self(this);
    auto chooser = m_folderChooser;
    const QString start = m_folderText->text();
    std::optional<QString> chosen;
    try {
        auto choosing = chooser->chooseFolder(QStringLiteral("Local de Exportação"), QStringLiteral("Exportar para..."),
                                              start);
        chosen = co_await choosing;
    } catch (const std::exception &) {
        // A chooser that throws a standard exception counts as no choice, and the typed text
        // stays.
        co_return;
    }
    // An empty result, such as no folder chosen, leaves the text alone. Setting it emits
    // textChanged, which revalidates a shown error and refreshes the export button.
    if (self && chosen)
        self->m_folderText->setText(*chosen);
}

void SaveFeedback::rebuild()
{
    const AppDesign &d = design();
    const TextStyle heading = fromMedium() ? d.h4(d.text, 700) : d.p1(d.text, 700);
    m_title->setFont(heading.font(font()));
    QPalette pal = m_title->palette();
    pal.setColor(QPalette::WindowText, d.text);
    m_title->setPalette(pal);
    m_close->setTint(m_type == SaveFeedbackType::losingData ? d.alert : d.danger);
    // The width follows the tier, 730, 634 or 570, so the dialog is resized when the tier changes
    // and not only when it is built.
    setFixedWidth(widthFor(tier()));
    KitWidget::rebuild();
}

// The widget paints its own rounded surface; the corners outside the path are left unpainted.
void SaveFeedback::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(path, design().surface);
}
