/*
 * Edits a date and a number of months and hands them on as one record. Picks from the date field
 * and the select arrive through callbacks that store the value and refresh the save button, which
 * is enabled once both are set. The constructor creates the widgets once; rebuild() then styles
 * them for the current design and width tier and gives the select its chosen label.
 */
#include "app/root/battery_change_dialog_widget.h"

#include "app/core/ui/controls/button_core.h"
#include "app/core/ui/controls/select_core.h"
#include "app/core/ui/controls/select_list_model.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/core/ui/widgets/icon_button.h"
#include "app/root/calendar_overlay_widget.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

// Each option pairs a label with the month count as text, which setChangeFrequency() gets back as
// a number.
const std::vector<SelectListModel> &frequencyOptions()
{
    static const std::vector<SelectListModel> options{
        {QStringLiteral("4 Meses"), QStringLiteral("4")},   {QStringLiteral("6 Meses"), QStringLiteral("6")},
        {QStringLiteral("12 Meses"), QStringLiteral("12")}, {QStringLiteral("18 Meses"), QStringLiteral("18")},
        {QStringLiteral("24 Meses"), QStringLiteral("24")},
    };
    return options;
}

} // namespace

// Without a model both values start unset, and the save button stays disabled until the user has
// picked a date and a frequency.
BatteryChangeDialogWidget::BatteryChangeDialogWidget(std::optional<BatteryChangeModel> model, bool needsChange,
                                                     OnSave onSave, QWidget *parent)
    : KitWidget(parent), m_needsChange(needsChange), m_onSave(std::move(onSave))
{
    setObjectName(QStringLiteral("batteryChangeDialog"));
    if (model) {
        // An invalid stored date leaves the date and the time of day unset.
        if (model->lastChangeDate.isValid()) {
            _date = model->lastChangeDate.date();
            m_time = model->lastChangeDate.time();
        }
        // Zero or less means no frequency was stored. A count outside the options, such as 5, is
        // kept and saved back unless another is picked.
        if (model->changeFrequency > 0)
            _changeFrequency = model->changeFrequency;
    }

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(20, 20, 20, 16);
    column->setSpacing(16);
    auto *titleRow = new QHBoxLayout;
    m_title = new QLabel(needsChange ? QStringLiteral("Troca de Bateria!") : QStringLiteral("Aviso de troca de bateria"),
                         this);
    m_title->setObjectName(QStringLiteral("batteryChangeTitle"));
    titleRow->addWidget(m_title, 1);
    auto *close = new IconButton(this);
    close->setObjectName(QStringLiteral("batteryChangeClose"));
    close->setIcon(QStringLiteral("assets/icons/close.svg"));
    // The route is looked up at the press, not while the dialog is still being built; without a
    // route the press does nothing.
    close->setOnPressed([this] {
        if (DialogRoute *route = DialogRoute::of(this))
            route->close();
    });
    titleRow->addWidget(close, 0, Qt::AlignTop);
    column->addLayout(titleRow);

    // The month count in the text is set here from the stored frequency; rebuild() changes only
    // the label's font and colour.
    m_text = new QLabel(textFor(needsChange, _changeFrequency), this);
    m_text->setObjectName(QStringLiteral("batteryChangeText"));
    m_text->setWordWrap(true);
    m_text->setAlignment(Qt::AlignJustify);
    column->addWidget(m_text);
    column->addSpacing(20);

    auto *fields = new QHBoxLayout;
    m_dateField = new CalendarOverlayWidget(_date, [this](QDate date) { setDate(date); }, this);
    fields->addWidget(m_dateField, 1, Qt::AlignBottom);
    m_frequency = new SelectCore({.items = frequencyOptions(),
                                  .onChanged = [this](const QVariant &value) { setChangeFrequency(value.toInt()); },
                                  .label = QStringLiteral("Frequência de troca")},
                                 this);
    m_frequency->setObjectName(QStringLiteral("batteryChangeFrequency"));
    fields->addWidget(m_frequency, 0, Qt::AlignBottom);
    column->addLayout(fields);

    auto *actions = new QHBoxLayout;
    actions->addStretch(1);
    m_save = new ButtonCore({.label = QStringLiteral("Salvar"), .onPressed = [this] { save(); }}, this);
    m_save->setObjectName(QStringLiteral("batteryChangeSave"));
    actions->addWidget(m_save);
    column->addLayout(actions);
    // Has to come last, since it uses the labels, the select and the save button created above.
    rebuild();
}

QString BatteryChangeDialogWidget::textFor(bool needsChange, std::optional<int> frequency)
{
    // The frequency appears only in this text: 12 gives "Já se passaram 12 meses de uso do UPS".
    // The other text ignores it.
    if (needsChange)
        return QStringLiteral("Já se passaram ") + (frequency ? QString::number(*frequency) : QString()) +
               QStringLiteral(" meses de uso do UPS. Recomendamos que seja realizada a troca da bateria para prevenir "
                              "possíveis falhas.\n\nCaso já tenha realizado a troca, insira abaixo a data em que ela "
                              "ocorreu para que este alerta seja acionado na data correta, e altere a frequência de "
                              "troca de bateria se desejar.");
    return QStringLiteral("Caso queira configurar o alerta de troca de bateria, preencha a data em que o UPS foi "
                          "instalado ou a data da última troca. Além disso, preencha a frequência em que deseja ser "
                          "avisado.\n\nRecomenda-se que a troca de bateria ocorra em um período de até 24 meses.");
}

void BatteryChangeDialogWidget::setDate(QDate date)
{
    _date = date;
    updateSave();
}

void BatteryChangeDialogWidget::setChangeFrequency(int months)
{
    // A value that is no number arrives as 0 and is ignored, so the earlier choice stays.
    if (months > 0)
        _changeFrequency = months;
    // The button is refreshed at once, while the select waits for the queued rebuild. That call is
    // bound to this object and is dropped if the dialog is destroyed first.
    updateSave();
    // The select shows the choice once it is handed back; not from inside
    // its own callback.
    QMetaObject::invokeMethod(this, [this] { rebuild(); }, Qt::QueuedConnection);
}

void BatteryChangeDialogWidget::updateSave()
{
    // Label and callback are passed again along with the enabled state, so a change to either must
    // also be made where the constructor creates the button.
    m_save->setProps({.label = QStringLiteral("Salvar"),
                      .onPressed = [this] { save(); },
                      .enabled = _date.has_value() && _changeFrequency.has_value()});
}

void BatteryChangeDialogWidget::save()
{
    // Both optionals are read below, which is only valid when they hold a value.
    if (!_date || !_changeFrequency)
        return;
    BatteryChangeModel model;
    // Only the day comes from the picker: a stored 10 May 14:30 moved to 12 May is saved as 12 May
    // 14:30. With no stored time it is midnight.
    model.lastChangeDate = QDateTime(*_date, m_time.value_or(QTime(0, 0)));
    model.changeFrequency = *_changeFrequency;
    // The record is handed over before the route is closed. It is a local passed by reference, so
    // a receiver that needs it later must copy it.
    if (m_onSave)
        m_onSave(model);
    if (DialogRoute *route = DialogRoute::of(this))
        route->close();
}

// Reads design and tier afresh and creates no widgets, so it can run repeatedly.
void BatteryChangeDialogWidget::rebuild()
{
    const AppDesign &d = design();
    const WidthTier t = tier();
    const bool wide = t == WidthTier::wide;
    m_title->setFont((wide ? d.h4({}, 900) : d.p1({}, 900)).font(font()));
    m_title->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(d.text.name()));
    m_text->setFont((wide ? d.p1() : d.p2()).font(font()));
    m_text->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(d.text.name()));
    if (auto *close = findChild<IconButton *>(QStringLiteral("batteryChangeClose"))) {
        close->setTint(d.primary);
        close->setIconSize(t == WidthTier::narrow ? 20 : 25);
    }
    std::optional<QString> selected;
    // Option values are strings, so 12 months is looked up as "12". With no frequency the select
    // gets no selected label.
    if (_changeFrequency)
        selected = SelectListModel::findByValue(frequencyOptions(), QString::number(*_changeFrequency));
    m_frequency->setProps({.items = frequencyOptions(),
                           .onChanged = [this](const QVariant &value) { setChangeFrequency(value.toInt()); },
                           .label = QStringLiteral("Frequência de troca"),
                           .enabled = true,
                           .width = byTier(t, 244, 320, 360),
                           .selectedLabel = selected});
    // The same three widths stand in sizeHint(); change them together, or the hint and the real
    // width disagree.
    setFixedWidth(byTier(t, 624, 752, 848));
    updateSave();
}

QSize BatteryChangeDialogWidget::sizeHint() const
{
    // The width is fixed by tier; only the height comes from the layout.
    return {byTier(tier(), 624, 752, 848), layout()->sizeHint().height()};
}

void BatteryChangeDialogWidget::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Only the rounded shape is filled; the corners outside the 16-pixel radius are left
    // unpainted.
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), 16, 16);
    p.fillPath(path, design().surface);
}
