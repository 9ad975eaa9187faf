#include "kit_gallery.h"

#include "app/core/ui/alert_card/alert_card_core.h"
#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/checkbox_core.h"
#include "app/core/ui/controls/checkbox_with_label_core.h"
#include "app/core/ui/controls/date_picker_core.h"
#include "app/core/ui/controls/time_picker_core.h"
#include "app/core/ui/controls/overlay_core.h"
#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/controls/switch_core.h"
#include "app/core/ui/controls/text_field_core.h"
#include "app/core/ui/controls/tooltip_core.h"
#include "app/core/ui/controls/weekday_picker_core.h"
#include "app/core/ui/popups/dialog_host.h"
#include "app/core/ui/popups/email_error_popup_core.h"
#include "app/core/ui/popups/exporting_popup_core.h"
#include "app/core/ui/popups/popup_core.h"
#include "app/core/ui/popups/show_snackbar.h"
#include "app/core/ui/table/filter_core.h"
#include "app/core/ui/table/table_core.h"
#include "app/core/models/date_filter.h"
#include "app/core/ui/widgets/svg_image.h"
#include "app/utils/design_system/design_system.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
// A section title in the design's own style; restyled on theme switches.
class SectionTitle : public KitWidget {
public:
    SectionTitle(const QString &text, QWidget *parent) : KitWidget(parent), m_label(new QLabel(text, this))
    {
        auto *l = new QVBoxLayout(this);
        l->setContentsMargins(0, 16, 0, 4);
        l->addWidget(m_label);
        rebuild();
    }

protected:
    void rebuild() override
    {
        const AppDesign &d = design();
        m_label->setFont(d.h4(d.primary).font(font()));
        QPalette pal = m_label->palette();
        pal.setColor(QPalette::WindowText, d.primary);
        m_label->setPalette(pal);
    }

private:
    QLabel *m_label;
};

QWidget *row(QWidget *parent, std::initializer_list<QWidget *> widgets, int spacing = 16)
{
    auto *box = new QWidget(parent);
    auto *l = new QHBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(spacing);
    for (QWidget *w : widgets) {
        w->setParent(box);
        l->addWidget(w, 0, Qt::AlignTop);
    }
    l->addStretch(1);
    return box;
}

// Holds sample values the way a screen does: the controls report changes
// and are rebuilt with the new value.
struct GalleryState : QObject {
    bool switchOn = true;
    bool checkA = true;
    bool checkB = false;
    QVariant selectValue = QStringLiteral("week");
    bool categoryEnabled = true;
    QList<bool> alerts{true, false, true};
};

// A sample list screen over rows held in memory: the table reports, the
// sample pages, sorts and filters, and passes the new page back.
class GalleryTable : public QObject {
public:
    explicit GalleryTable(QWidget *parent) : QObject(parent)
    {
        const QDateTime start(QDate(2026, 12, 10), QTime(8, 0));
        for (int i = 0; i < 35; ++i) {
            const int power = 20 + (i * 37) % 75;
            const int volts = 200 + (i * 13) % 40;
            m_all.append({{QStringLiteral("id"), i + 1},
                {QStringLiteral("created_at"), tableCell(start.addSecs(60 * i).toString(QStringLiteral("dd/MM/yyyy HH:mm")))},
                {QStringLiteral("input_voltage"), tableCell(QString::number(volts), volts < 205 ? Severity::danger : Severity::none)},
                {QStringLiteral("power"), tableCell(QString::number(power), power >= 80 ? Severity::alert : Severity::none)},
                {QStringLiteral("sort_created"), i}});
        }
        m_filters = {DateFilter::start(start), FilterType(QStringLiteral("Estado"), QStringLiteral("state"), SqlOperator::equal, QStringLiteral("Alerta"))};
        m_table = new TableCore(props(), parent);
    }
    TableCore *table() const { return m_table; }

private:
    TableCore::Props props()
    {
        QList<TableRow> sorted = m_all;
        const QString key = m_orderBy.isEmpty() ? QStringLiteral("created_at") : m_orderBy;
        std::stable_sort(sorted.begin(), sorted.end(), [&](const TableRow &a, const TableRow &b) {
            const QString x = key == QStringLiteral("created_at") ? QString::number(a.value("sort_created").toInt()).rightJustified(4, '0') : cellOf(a, key).value;
            const QString y = key == QStringLiteral("created_at") ? QString::number(b.value("sort_created").toInt()).rightJustified(4, '0') : cellOf(b, key).value;
            return m_isAsc ? x < y : y < x;
        });
        const int pages = (int(sorted.size()) + m_rowsPerPage - 1) / m_rowsPerPage;
        return {.columns = {{QStringLiteral("Data"), QStringLiteral("created_at"), ColumnSize::md},
                    {QStringLiteral("Tensão de entrada"), QStringLiteral("input_voltage"), ColumnSize::sm},
                    {QStringLiteral("Potência"), QStringLiteral("power"), ColumnSize::sm}},
            .rows = sorted.mid((m_page - 1) * m_rowsPerPage, m_rowsPerPage),
            .page = m_page,
            .totalPages = pages,
            .rowsPerPage = m_rowsPerPage,
            .totalItems = int(sorted.size()),
            .isAsc = m_isAsc,
            .orderBy = m_orderBy,
            .showSettings = true,
            .selectable = true,
            .filterWidget = [] { return new FilterCore({}); },
            .activeFilters = m_filters,
            .onChangePage = [this](int page) { m_page = page; later(); },
            .onChangeRowsPerPage = [this](int n) { m_rowsPerPage = n; m_page = 1; later(); },
            .onSort =
                [this](const QString &key) {
                    m_isAsc = key == m_orderBy ? !m_isAsc : false;
                    m_orderBy = key;
                    m_page = 1;
                    later();
                },
            .onExport = [](ExportType) {},
            .onEdit = [](qint64) {},
            .onDelete = [](const QList<QVariantMap> &) {},
            .onRemoveFilter =
                [this](const QString &column) {
                    m_filters.erase(std::remove_if(m_filters.begin(), m_filters.end(),
                                        [&](const FilterType &f) { return f.column == column; }),
                        m_filters.end());
                    later();
                }};
    }
    void later()
    {
        QMetaObject::invokeMethod(this, [this] { m_table->setProps(props()); }, Qt::QueuedConnection);
    }

    QList<TableRow> m_all;
    QList<FilterType> m_filters;
    TableCore *m_table;
    int m_page = 1;
    int m_rowsPerPage = 10;
    bool m_isAsc = false;
    QString m_orderBy;
};
} // namespace

KitGallery::KitGallery(bool dark, QWidget *parent) : QWidget(parent), m_dark(dark)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_design = new DesignSystem(dark ? AppDesign::dark() : AppDesign::light(),
        dark ? AppTheme::dark() : AppTheme::light(), this);
    layout->addWidget(m_design);
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_design->setChild(m_scroll);
    m_page = buildPage();
    m_scroll->setWidget(m_page);
}

void KitGallery::setDark(bool dark)
{
    m_dark = dark;
    m_design->setDesign(dark ? AppDesign::dark() : AppDesign::light(), dark ? AppTheme::dark() : AppTheme::light());
}

QWidget *KitGallery::buildPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("galleryPage"));
    page->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(32, 16, 32, 32);
    column->setSpacing(8);
    auto *state = new GalleryState;
    state->setParent(page);

    auto *contrast = new ButtonCore({.label = QStringLiteral("Contraste"),
        .onPressed = [this] { setDark(!m_dark); },
        .enabled = true,
        .icon = QStringLiteral("assets/icons/information.svg"),
        .type = ButtonType::outline,
        .status = ButtonStatus::none});
    column->addWidget(row(page, {contrast}));

    // Buttons.
    column->addWidget(new SectionTitle(QStringLiteral("ButtonCore"), page));
    for (ButtonType type : {ButtonType::filled, ButtonType::outline}) {
        auto *none = new ButtonCore({QStringLiteral("Salvar"), [] {}, true, {}, type, ButtonStatus::none});
        auto *warn = new ButtonCore({QStringLiteral("Atenção"), [] {}, true, {}, type, ButtonStatus::warning});
        auto *err = new ButtonCore({QStringLiteral("Excluir"), [] {}, true, {}, type, ButtonStatus::error});
        auto *icon = new ButtonCore(
            {QStringLiteral("Exportar"), [] {}, true, QStringLiteral("assets/icons/calendar.svg"), type, ButtonStatus::none});
        auto *off = new ButtonCore({QStringLiteral("Desabilitado"), [] {}, false, {}, type, ButtonStatus::none});
        column->addWidget(row(page, {none, warn, err, icon, off}));
    }

    // Text fields and select.
    column->addWidget(new SectionTitle(QStringLiteral("TextFieldCore / SelectCore"), page));
    auto *name = new TextFieldCore({.label = QStringLiteral("Nome"), .hint = QStringLiteral("Digite o nome"), .width = 260});
    name->setText(QStringLiteral("Servidor principal"));
    auto *date = new TextFieldCore({.label = QStringLiteral("Data"),
        .hint = QStringLiteral("dd/mm/aaaa"),
        .suffixIcon = QStringLiteral("assets/icons/calendar.svg"),
        .keyboardType = KeyboardType::datetime,
        .inputFormatters = {TextInputFormatters::mask(QStringLiteral("##/##/####"))},
        .width = 200});
    auto *password = new TextFieldCore({.label = QStringLiteral("Senha"), .isPassword = true, .width = 200});
    password->setText(QStringLiteral("segredo"));
    auto *port = new TextFieldCore({.label = QStringLiteral("Porta"),
        .inputFormatters = {TextInputFormatters::digitsOnly()},
        .validator = [](const QString &t) -> std::optional<QString> {
            if (t.isEmpty())
                return QStringLiteral("Campo obrigatório");
            return std::nullopt;
        },
        .width = 160});
    port->validate();
    auto *disabled = new TextFieldCore({.label = QStringLiteral("Desabilitado"), .enabled = false, .width = 160});
    column->addWidget(row(page, {name, date, password, port, disabled}, 24));

    const std::vector<SelectListModel> frequencies{{QStringLiteral("Dia"), QStringLiteral("day")},
        {QStringLiteral("Semana"), QStringLiteral("week")}, {QStringLiteral("Mês"), QStringLiteral("month")}};
    auto *select = new SelectCore({});
    auto applySelect = [select, state, frequencies] {
        select->setProps({.items = frequencies,
            .onChanged = [state](const QVariant &v) { state->selectValue = v; },
            .label = QStringLiteral("Frequência"),
            .enabled = true,
            .width = 260,
            .selectedLabel = SelectListModel::findByValue(frequencies, state->selectValue)});
    };
    applySelect();
    auto *selectOff = new SelectCore({.items = frequencies,
        .label = QStringLiteral("Desabilitado"),
        .enabled = false,
        .width = 200,
        .selectedLabel = QStringLiteral("Dia")});
    auto *overlay = new OverlayCore({.label = QStringLiteral("Linguagem"), .isOpen = false, .width = 200});
    overlay->setProps({.label = QStringLiteral("Linguagem"),
        .isOpen = false,
        .width = 200,
        .onTap = [overlay] {
            auto p = overlay->props();
            p.isOpen = !p.isOpen;
            overlay->setProps(p);
        }});
    column->addWidget(row(page, {select, selectOff, overlay}, 24));

    // Switches and checkboxes.
    column->addWidget(new SectionTitle(QStringLiteral("SwitchCore / CheckboxCore / CheckboxWithLabelCore"), page));
    auto *sw = new SwitchCore({});
    std::function<void()> applySwitch = [sw, state, &applySwitch] {};
    auto refreshSwitch = std::make_shared<std::function<void()>>();
    *refreshSwitch = [sw, state, refreshSwitch] {
        sw->setProps({.value = state->switchOn,
            .onChanged = [state, refreshSwitch](bool v) {
                state->switchOn = v;
                (*refreshSwitch)();
            },
            .label = QStringLiteral("Desligamento automático"),
            .enabled = true});
    };
    (*refreshSwitch)();
    auto *swOff = new SwitchCore({.value = false, .onChanged = {}, .label = QStringLiteral("Desabilitado"), .enabled = false});
    auto *boxOn = new CheckboxCore({.value = true});
    auto *boxOff = new CheckboxCore({.value = false});
    auto *boxDisabled = new CheckboxCore({.value = false, .disabled = true});
    auto *labelled = new CheckboxWithLabelCore({});
    auto refreshLabelled = std::make_shared<std::function<void()>>();
    *refreshLabelled = [labelled, state, refreshLabelled] {
        labelled->setProps({.onChanged = [state, refreshLabelled](bool v) {
                                state->checkA = v;
                                (*refreshLabelled)();
                            },
            .value = state->checkA,
            .label = QStringLiteral("Enviar alertas por e-mail")});
    };
    (*refreshLabelled)();
    auto *labelledOff = new CheckboxWithLabelCore(
        {.onChanged = {}, .value = true, .label = QStringLiteral("Desabilitado"), .enabled = false});
    column->addWidget(row(page, {sw, swOff, boxOn, boxOff, boxDisabled, labelled, labelledOff}, 24));

    // Tooltip: the box as it appears, and a live one on hover.
    column->addWidget(new SectionTitle(QStringLiteral("TooltipCore"), page));
    auto *hint = new SvgImage(QStringLiteral("assets/icons/information.svg"), QSize(24, 24),
        DesignSystem::of(m_design).primary);
    auto *tip = new TooltipCore({.child = hint,
        .title = QStringLiteral("Intervalo"),
        .message = QStringLiteral("Tempo entre dois registros do histórico de status.")});
    auto *sampleTip = new TooltipBox(QStringLiteral("Intervalo"),
        QStringLiteral("Tempo entre dois registros do histórico de status."), std::nullopt, nullptr);
    auto *sampleTipPlain = new TooltipBox(QString(), QStringLiteral("Sem título: só a mensagem."), std::nullopt, nullptr);
    column->addWidget(row(page, {tip, sampleTip, sampleTipPlain}, 24));

    // Alert cards.
    column->addWidget(new SectionTitle(QStringLiteral("AlertCardCore"), page));
    auto *card = new AlertCardCore({});
    auto refreshCard = std::make_shared<std::function<void()>>();
    *refreshCard = [card, state, refreshCard] {
        card->setProps({.title = QStringLiteral("Teste de autonomia"),
            .itemLabels = {QStringLiteral("Teste de 10 segundos"), QStringLiteral("Teste até bateria baixa"),
                QStringLiteral("Resultado desconhecido")},
            .itemValues = state->alerts,
            .itemCount = 3,
            .readOnly = false,
            .categoryEnabled = state->categoryEnabled,
            .onToggleCategory = [state, refreshCard](bool v) {
                state->categoryEnabled = v;
                (*refreshCard)();
            },
            .onChangeItem = [state, refreshCard](int i, bool v) {
                state->alerts[i] = v;
                (*refreshCard)();
            }});
    };
    (*refreshCard)();
    card->toggleExpanded();
    card->setFixedWidth(460);
    auto *readOnly = new AlertCardCore({.title = QStringLiteral("Rede elétrica (somente leitura)"),
        .itemLabels = {QStringLiteral("Falha na rede")},
        .itemValues = {true},
        .itemCount = 1,
        .readOnly = true,
        .categoryEnabled = false});
    readOnly->setFixedWidth(460);
    column->addWidget(row(page, {card, readOnly}, 24));

    // Dialog contents, shown in place.
    column->addWidget(new SectionTitle(QStringLiteral("PopupCore / EmailErrorPopupCore / ExportingPopupCore / seletores"), page));
    auto *popup = new PopupCore({.title = QStringLiteral("Deseja interromper o evento em andamento?"),
        .subtitle = QStringLiteral("A interrupção de eventos em andamento não anula os próximos agendados."),
        .status = PopupStatus::error,
        .secondaryText = QStringLiteral("Cancelar"),
        .primaryText = QStringLiteral("Interromper Evento")});
    auto *warning = new PopupCore({.title = QStringLiteral("Atenção"),
        .subtitle = QStringLiteral("O teste desliga a saída se a bateria estiver fraca."),
        .status = PopupStatus::warning,
        .secondaryText = QStringLiteral("Cancelar"),
        .primaryText = QStringLiteral("Continuar")});
    column->addWidget(row(page, {popup, warning}, 24));
    auto *mail = new EmailErrorPopupCore(QStringLiteral("Falha de autenticação"),
        QStringLiteral("Usuário ou senha do servidor de e-mail incorretos."));
    auto *exporting = new ExportingPopupCore({.title = QStringLiteral("Exportação concluída"),
        .subtitle = QStringLiteral("O arquivo foi salvo na pasta escolhida."),
        .primaryText = QStringLiteral("Abrir"),
        .secondaryText = QStringLiteral("Fechar"),
        .image = QStringLiteral("assets/images/exporting_success.svg"),
        .status = PopupStatus::success});
    auto *weekday = new WeekdayPickerCore(3);
    column->addWidget(row(page, {mail, exporting}, 24));
    auto *datePicker = new DatePickerCore(QDate(2026, 12, 16), QDate(2000, 1, 1), QDate(2050, 1, 1), nullptr,
        [] { return QDate(2026, 12, 10); });
    auto *timePicker = new TimePickerCore({.initial = QTime(14, 30), .helpText = QStringLiteral("Selecione um Horário")});
    column->addWidget(row(page, {weekday, datePicker, timePicker}, 24));

    // The paged table with its header, chips and footer, and the filter dialog.
    column->addWidget(new SectionTitle(QStringLiteral("TableCore / FilterChips / FilterCore"), page));
    column->addWidget((new GalleryTable(page))->table());
    column->addWidget(row(page, {new FilterCore({.startDate = QDateTime(QDate(2026, 12, 10), QTime(0, 0))})}, 24));

    // Live dialogs and toasts.
    column->addWidget(new SectionTitle(QStringLiteral("Diálogos e avisos"), page));
    auto *openDialog = new ButtonCore({QStringLiteral("Abrir diálogo"), [this] { openSampleDialog(); }, true, {},
        ButtonType::filled, ButtonStatus::none});
    auto *openWeekday = new ButtonCore({QStringLiteral("Dia da semana"),
        [this] { WeekdayPickerCore::show(m_page, std::nullopt); }, true, {}, ButtonType::outline, ButtonStatus::none});
    auto *toastOk = new ButtonCore({QStringLiteral("Aviso de sucesso"),
        [this] { showSnackbar(m_page, SnackBarType::success, QStringLiteral("Configurações salvas com sucesso.")); },
        true, {}, ButtonType::outline, ButtonStatus::none});
    auto *toastError = new ButtonCore({QStringLiteral("Aviso de erro"),
        [this] { showSnackbar(m_page, SnackBarType::error, QStringLiteral("Não foi possível salvar.")); }, true, {},
        ButtonType::outline, ButtonStatus::error});
    auto *toastUndo = new ButtonCore({QStringLiteral("Aviso com desfazer"), [this] { openSampleToast(); }, true, {},
        ButtonType::outline, ButtonStatus::warning});
    auto *openDate = new ButtonCore({QStringLiteral("Data"),
        [this] { DatePickerCore::show(m_page, QDate::currentDate(), QDate(2000, 1, 1), QDate(2050, 1, 1)); }, true,
        QStringLiteral("assets/icons/calendar.svg"), ButtonType::outline, ButtonStatus::none});
    auto *openTime = new ButtonCore({QStringLiteral("Horário"),
        [this] { TimePickerCore::show(m_page, {.initial = QTime::currentTime(), .helpText = QStringLiteral("Selecione um Horário")}); },
        true, QStringLiteral("assets/icons/clock.svg"), ButtonType::outline, ButtonStatus::none});
    column->addWidget(row(page, {openDialog, openWeekday, openDate, openTime, toastOk, toastError, toastUndo}));
    column->addStretch(1);
    return page;
}

void KitGallery::openSampleDialog()
{
    showDialog(m_page,
        new PopupCore({.title = QStringLiteral("Tarefa salva"),
            .subtitle = QStringLiteral("A tarefa agendada foi salva e será executada na data escolhida."),
            .status = PopupStatus::success,
            .secondaryText = QStringLiteral("Voltar"),
            .primaryText = QStringLiteral("Ok")}));
}

void KitGallery::openSampleToast()
{
    showSnackbar(m_page, SnackBarType::alert, QStringLiteral("Tarefa excluída."), [] {});
}
