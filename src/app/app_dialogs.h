#pragma once

#include "app/app_bloc/app_state.h"
#include "app/core/ui/popups/dialog_route.h"
#include "app/root/ongoing_run_watcher.h"

#include <QObject>
#include <QPointer>

#include <QString>

#include <deque>
#include <functional>
#include <map>
#include <memory>

class AppBloc;
class DialogRoute;
class FileOpener;
class Navigator;
class OberixMediator;
class QWidget;
class TutorialStatusService;

// The one listener on the app-wide state holder: opens the app-wide dialogs
// and toasts over whatever page is current. A state that arrives while no
// page stands waits for the first one.
class AppDialogs : public QObject
{
    Q_OBJECT

public:
    // The widget the dialogs open over; null while there is none.
    using Context = std::function<QWidget *()>;
    // The content of the tutorial dialog (pages, close, show skip); none
    // leaves a tutorial request with nothing to show.
    using TutorialDialog = std::function<QWidget *(const QList<TutorialContent> &, std::function<void()>, bool)>;
    // The security-management link, taken when its dialog reconnects.
    using OberixMediatorProvider = std::function<std::shared_ptr<OberixMediator>()>;
    // Told the title and text of each dialog as it opens, so that the shell
    // can say the same where the user looks while the window is hidden.
    using Notice = std::function<void(const QString &title, const QString &text)>;

    struct Services
    {
        std::shared_ptr<OngoingRunWatcher> runs;
        std::shared_ptr<FileOpener> fileOpener;
        std::shared_ptr<TutorialStatusService> tutorialStatus;
        TutorialDialog tutorialDialog;
        OberixMediatorProvider oberixMediator;
        Notice notice;
    };

    AppDialogs(std::shared_ptr<AppBloc> bloc, Navigator &navigator, Context context, Services services,
               QObject *parent = nullptr);
    ~AppDialogs() override;

    // Delivers what waited, once a page stands.
    void flush();

    // Told when "Visualizar arquivo" finds no program to open the file with.
    static inline const QString cannotOpenFileText = QStringLiteral(
        "Não foi possível abrir o arquivo: nenhum programa para abri-lo foi encontrado. Ele está na pasta "
        "escolhida para a exportação.");

    // The open dialog of the running export, if any.
    DialogRoute *exportDialog() const { return m_exportDialog; }
    // The open dialog of a security-management link error, if any.
    DialogRoute *oberixDialog() const;

private:
    void handle(const std::shared_ptr<const AppState> &state);
    void show(QWidget *context, const AppState &state);
    void showTutorial(QWidget *context, const ShowTutorialState &state);
    void showBatteryChange(QWidget *context, const ChangeBatteryState &state);
    void showEvent(QWidget *context, const EventOrFailureSuccessState &state);
    void showError(QWidget *context, const EventOrFailureErrorState &state);
    void showOberixError(QWidget *context, std::exception_ptr error);
    void showExport(QWidget *context, const ExportStatusSuccessState &state);
    void showExportError(QWidget *context, const ExportStatusErrorState &state);
    void closeExportDialog();
    void markAsPresented();
    // Shows `content` as the one open dialog of `kind`: an older dialog of
    // the same kind is closed first, so that unattended events cannot pile
    // dialogs up.
    DialogRoute *showOfKind(QWidget *context, const QString &kind, QWidget *content, DialogOptions options = {});
    void tell(const QString &title, const QString &text) const;

    std::shared_ptr<AppBloc> m_bloc;
    Navigator &m_navigator;
    Context m_context;
    Services m_services;
    std::deque<std::shared_ptr<const AppState>> m_waiting;
    QPointer<DialogRoute> m_exportDialog;
    QPointer<DialogRoute> m_oberixDialog;
    std::map<QString, QPointer<DialogRoute>> m_byKind;
};
