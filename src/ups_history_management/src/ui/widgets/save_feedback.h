#pragma once

#include "app/core/data/utils/export_type.h"
#include "app/core/ui/widgets/kit_widget.h"
#include "ups_history_management/src/interactor/models/save_feedback_type.h"

#include <QPointer>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class ButtonCore;
class DialogRoute;
class FolderChooser;
class HistoryText;
class IconButton;
class QLabel;
class QVBoxLayout;
class SelectCore;
class TextController;
class TextFieldCore;

// The warning that stops a recording save or switch-off: the settings do
// not fit the free space (`notEnoughStorage`: "Reconfigurar" closes it), or
// they would delete stored history (`losingData`: "Exportar e Salvar"
// exports the history into the chosen folder and format first, "Apenas
// Salvar" goes on without). It decides nothing itself: it calls back.
class SaveFeedback : public KitWidget
{
    Q_OBJECT

public:
    using ExportAction = std::function<void(const QString &folder, ExportType type)>;

    SaveFeedback(ExportAction onExport, std::function<void()> onSave, SaveFeedbackType type,
                 std::shared_ptr<FolderChooser> folderChooser = {}, QWidget *parent = nullptr);

    // Opens it over the window of `context`: modal, sliding down from the
    // top in 300 ms; a tap outside does nothing.
    static DialogRoute *show(const QWidget *context, SaveFeedback *feedback);

    SaveFeedbackType type() const { return m_type; }
    QLabel *titleLabel() const { return m_title; }
    IconButton *closeButton() const { return m_close; }
    TextFieldCore *folderField() const { return m_folder; }
    SelectCore *formatSelect() const { return m_format; }
    ButtonCore *cancelButton() const { return m_cancel; }
    ButtonCore *exportButton() const { return m_export; }
    ButtonCore *saveButton() const { return m_save; }
    QList<HistoryText *> paragraphs() const { return m_paragraphs; }

    static int widthFor(WidthTier tier);

    QSize sizeHint() const override;

protected:
    void rebuild() override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void close();
    QCoro::Task<> chooseFolder();

    ExportAction m_onExport;
    std::function<void()> m_onSave;
    SaveFeedbackType m_type;
    std::shared_ptr<FolderChooser> m_folderChooser;
    std::optional<ExportType> m_chosenType;
    TextController *m_folderText;
    QLabel *m_title;
    IconButton *m_close;
    QList<HistoryText *> m_paragraphs;
    TextFieldCore *m_folder = nullptr;
    SelectCore *m_format = nullptr;
    ButtonCore *m_cancel;
    ButtonCore *m_export = nullptr;
    ButtonCore *m_save;
};
