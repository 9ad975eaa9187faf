/*
 * Holds the Portuguese tutorial texts and picture paths of the application's screens and hands
 * them out by key. Each tutorial is a function-local static, built on the first call and returned
 * by reference. tutorial() gathers twelve of them under their keys, and pagesFor() searches that
 * list. The two pages on filtering and list actions have no key: listsFilterTutorial() returns
 * them, as a continuation for the pages built by listScreen(). Pictures are handled as paths only;
 * no image is opened here.
 */
#include "app/utils/tutorial/tutorial_data.h"

namespace {

// QStringLiteral accepts only a literal, so the run-time `name` goes through QLatin1String, which
// reads one byte per character: keep file names ASCII. A misspelt name is not noticed here.
QString initialScreen(const char *name)
{
    return QStringLiteral("assets/images/initial_screen/") + QLatin1String(name);
}

// Goes from an introduction through the cards and the shortcut monitors to a closing page. The
// second page has three pictures and a single text, so getText() returns the same words for
// indexes 0, 1 and 2; the third has four pictures and needs four texts.
const QList<TutorialContent> &statusCardsMonitoring()
{
    // Concurrent first calls wait for one initialization. The inner braces around a lone picture
    // make a one-element QStringList. Adjacent literals are joined with nothing between them, so a
    // piece that ends inside a sentence carries its own trailing space.
    static const QList<TutorialContent> pages{
        TutorialContent::singleText(
            {initialScreen("intro.png")},
            QStringLiteral("Esta é sua tela principal. Aqui você monitora o status do nobreak por meio de cards em "
                           "tempo real. Vamos explicar cada parte!"),
            QStringLiteral("Introdução")),
        TutorialContent::singleText(
            {initialScreen("status_card_1.png"), initialScreen("status_card_2.png"),
             initialScreen("status_card_3.png")},
            QStringLiteral("Cada card representa uma informação do UPS que é monitorada através dos estados: Normal "
                           "(Verde), Alerta (Amarelo) e Falha (Vermelho)."),
            QStringLiteral("Cards de Status")),
        TutorialContent::multipleTexts(
            {initialScreen("monitors_1.png"), initialScreen("monitors_2.png"), initialScreen("monitors_3.png"),
             initialScreen("monitors_4.png")},
            {QStringLiteral("Confira os três elementos de monitoramento presentes no canto superior e inferior direito "
                            "de todas as telas, e seus acionamentos e estados."),
             QStringLiteral("O primeiro monitor que se encontra no canto superior direito da tela, responsável por "
                            "monitorar e alterar o estado ativo/desativo do bipe do UPS."),
             QStringLiteral("O segundo monitor que se encontra no canto superior direito da tela, tendo 6 estados "
                            "relacionados a conexão do UPS e sua fonte de energia."),
             QStringLiteral("O ultimo elemento surge no canto direito inferior da tela quando há eventos ou "
                            "exportações em andamento, sendo um botão flutuante com ação de abrir e fechar menu de "
                            "eventos, e os estados de evento em execução e execução finalizada.")},
            QStringLiteral("Monitores atalho")),
        TutorialContent::singleText(
            {initialScreen("ending.png")},
            QStringLiteral("Pronto! Explore o sistema. Se precisar, clique em 'Ajuda', o ícone '?' no canto superior direito."),
            QStringLiteral("Finalização")),
    };
    return pages;
}

// One page with three pictures: text 0 covers the whole view, text 1 the diagram and text 2 the
// status area. Texts and pictures are paired by index alone, so reordering one list means
// reordering the other.
const QList<TutorialContent> &blockMonitoring()
{
    static const QList<TutorialContent> pages{TutorialContent::multipleTexts(
        {QStringLiteral("assets/images/block_monitoring/block_monitoring1.png"),
         QStringLiteral("assets/images/block_monitoring/block_monitoring2.png"),
         QStringLiteral("assets/images/block_monitoring/block_monitoring3.png")},
        {QStringLiteral("O diagrama esquemático mostra o estado da alimentação do UPS e o carregamento da bateria, "
                        "enquanto isso a área de Status do UPS destaca informações críticas."),
         QStringLiteral("O diagrama esquemático mostra o estado da alimentação do UPS e o carregamento da bateria."),
         QStringLiteral("A área de Status do UPS funciona como um resumo da tela inicial de monitoramento em cards, "
                        "trazendo em um espaço menor os mesmos dados e seus estados.")},
        QStringLiteral("Monitoramento por Blocos"))};
    return pages;
}

// Gives the four list screens the same form, one picture with one text. It returns by value and
// the callers keep the result in their own static, so it runs once for each of them.
QList<TutorialContent> listScreen(const QString &title, const char *picture, const QString &text)
{
    // The last argument sets isListTutorial, which singleText() leaves false by default. Without
    // it, nothing in the page would tell a caller to go on to listsFilterTutorial().
    return {TutorialContent::singleText({QStringLiteral("assets/images/lists/") + QLatin1String(picture)}, text,
                                        title, true)};
}

// This is the list of tasks already planned, under the key scheduled_task_list. The form that
// creates a task has its own tutorial, scheduleTasks(), under the similar key schedule_tasks.
const QList<TutorialContent> &scheduledTasks()
{
    // The title comes first here, whereas singleText() takes it after the text. Both are QString,
    // so the compiler does not catch a swap.
    static const QList<TutorialContent> pages = listScreen(
        QStringLiteral("Lista de Tarefas Agendadas"), "scheduled_tasks.png",
        QStringLiteral("Esta tela lista tarefas agendadas. Aqui você pode adicionar uma nova tarefa, filtrar, "
                       "exportar, ordenar e gerenciar esses dados conforme sua necessidade."));
    return pages;
}

const QList<TutorialContent> &eventsAndFailures()
{
    // The text promises red for dangerous or failed entries and a filter by date or type. It is
    // fixed wording: a change to that screen's colours or filters has to be repeated here by hand.
    static const QList<TutorialContent> pages = listScreen(
        QStringLiteral("Histórico de Eventos e Falhas"), "events_and_failures.png",
        QStringLiteral("Este é o histórico das tarefas já realizadas pelo seu UPS, incluindo eventos agendados, "
                       "testes de autonomia e falhas detectadas. Além do resultado de cada ação (executado, "
                       "cancelado, falha, etc.) todo dado que representar perigo ou falha é destacado em Vermelho. "
                       "Filtre por data ou tipo e exporte os dados."));
    return pages;
}

// The normal state has no colour in this text, while statusCardsMonitoring() calls it green, so
// the two descriptions of the states are not interchangeable.
const QList<TutorialContent> &statusHistory()
{
    static const QList<TutorialContent> pages = listScreen(
        QStringLiteral("Histórico do UPS"), "status_history.png",
        QStringLiteral("Este é o histórico dos dados de monitoramento do seu UPS: tensão (entrada/saída), "
                       "frequência, temperatura, potência e carga da bateria. Atente-se as cores dos estados OK "
                       "(Sem cores), Alerta (Amarelo) e Falha (Vermelho). Filtre por período, exporte ou limpe os "
                       "dados."));
    return pages;
}

// The key in tutorial() is autonomy_test, in the singular, although the picture is
// autonomy_tests.png; a lookup with the plural finds nothing.
const QList<TutorialContent> &autonomyTests()
{
    static const QList<TutorialContent> pages = listScreen(
        QStringLiteral("Histórico de Testes de Autonomia"), "autonomy_tests.png",
        QStringLiteral("Esta tela lista os testes de autonomia já realizados, e seus dados. Aqui você pode apagar "
                       "os testes, filtrar, exportar, ordenar e gerenciar esses dados conforme sua necessidade."));
    return pages;
}

// The first page explains how to fill in the form, the second its restrictions, which these
// strings describe but do not enforce. The four frequencies said to need a date and time agree
// with TaskDateStep::notBefore(), which gives an immediate task no date.
const QList<TutorialContent> &scheduleTasks()
{
    // U+00A0 is a no-break space, which keeps the words on both sides of it on one line. Its
    // escape takes exactly four hexadecimal digits, so the "a" of "agendar" right after it remains
    // a letter.
    static const QList<TutorialContent> pages{
        TutorialContent::multipleTexts(
            {QStringLiteral("assets/images/schedule_tasks/schedule_tasks_1.png"),
             QStringLiteral("assets/images/schedule_tasks/schedule_tasks_2.png")},
            {QStringLiteral("Esta tela permite\u00A0agendar ações personalizadas\u00A0no seu UPS, desde testes de "
                            "bateria até eventos programados."),
             QStringLiteral("Agendando tarefas: Preencha da esquerda para a direita. 1º Selecione a frequência;\n\n "
                            "2º Escolha a data/hora (se aplicável);\n\n3º Defina o evento ou teste. Por fim utilize "
                            "os botões abaixo para\u00A0salvar/executar\u00A0ou\u00A0cancelar tarefas em "
                            "andamento.")},
            QStringLiteral("Agendar Tarefas")),
        TutorialContent::multipleTexts(
            {QStringLiteral("assets/images/schedule_tasks/restrictions_1.png"),
             QStringLiteral("assets/images/schedule_tasks/restrictions_2.png")},
            {QStringLiteral("Frequência imediata: Eventos imediatos não podem ser executados enquanto o Shutdown ou "
                            "outra tarefa estiver em andamento.\n\nData e Hora: Quando a frequência for Uma vez, "
                            "Diariamente, Semanalmente ou Mensalmente, é necessário preencher data e hora."),
             QStringLiteral("Testes de Bateria: Nenhum teste de bateria pode ser agendado na frequência diária.\n\n"
                            "Ativando/Desativando o Bipe: Não é possível executar um evento imediato que não altere "
                            "o estado atual do bipe.")},
            QStringLiteral("Restrições")),
    };
    return pages;
}

// The folder is ups_status_history_management, but the key in tutorial() is the shorter
// ups_history_management.
QString historyManagement(const char *name)
{
    return QStringLiteral("assets/images/ups_status_history_management/") + QLatin1String(name);
}

// The introduction presents recording first and exporting second, and the two following pages keep
// that order.
const QList<TutorialContent> &upsStatusHistoryManagement()
{
    // The defaults named for standard recording, a maximum period of 1 day and a frequency of 1
    // minute, are part of the sentence. They are not read from a setting, so a new default needs a
    // new text.
    static const QList<TutorialContent> pages{
        TutorialContent::multipleTexts(
            {historyManagement("intro_1.png"), historyManagement("intro_2.png")},
            {QStringLiteral("Esta tela gerencia dois processos independentes do Histórico do UPS:\n\nGravação de "
                            "dados: Define como os dados de monitoramento da listagem são salvos e sobrescritos "
                            "internamente."),
             QStringLiteral("Exportação de dados: Programa envios periódicos desses mesmos dados para um local "
                            "externo no seu computador automaticamente.")},
            QStringLiteral("Gestão do Histórico do UPS")),
        TutorialContent::multipleTexts(
            {historyManagement("data_recording_1.png"), historyManagement("data_recording_2.png")},
            {QStringLiteral("Gravação personalizada: 1º Ative a gravação personalizada;\n\n2º Ajuste período máximo "
                            "e frequência - isso define o espaço ocupado e os dados no Histórico do UPS.\n\nGravação "
                            "padrão: 1 dia de período máximo e 1 minuto de frequência."),
             QStringLiteral("Visualização e limpeza: 1º Visualize o espaço utilizado versus oque utilizará na sua "
                            "totalidade;\n\n2º Apague os dados atuais.")},
            QStringLiteral("Gravação de dados")),
        TutorialContent::multipleTexts(
            {historyManagement("data_exporting_1.png"), historyManagement("data_exporting_2.png")},
            {QStringLiteral("Configuração: 1º Ative a exportação automática;\n\n2º Defina o local no seu computador "
                            "e o formato do arquivo a ser exportado, por fim selecione a frequência da exportação e "
                            "sua data (se aplicável) e hora."),
             QStringLiteral("Visualização: 1º Visualize a data e hora da próxima exportação com base na "
                            "configuração aplicada.")},
            QStringLiteral("Exportação de dados")),
    };
    return pages;
}

// On the second page the step numbers begin again at 1 in each text, because each describes its
// own picture. They do not count on across the page.
const QList<TutorialContent> &shutdown()
{
    // Pages of both forms can share a list: singleText() stores a QString and multipleTexts() a
    // QStringList in the same variant, and getText() takes the same index for either.
    static const QList<TutorialContent> pages{
        TutorialContent::singleText(
            {QStringLiteral("assets/images/shutdown/shutdown_intro_without_script.png")},
            QStringLiteral("Aqui configuramos o shutdown/desligamento do sistema em casos de queda de energia ou "
                           "falhas críticas que necessitam desligamento de emergência. Configure o tempo de todas "
                           "etapas prévias e o próprio desligamento."),
            QStringLiteral("Configuração do Shutdown")),
        TutorialContent::multipleTexts(
            {QStringLiteral("assets/images/shutdown/shutdown_switch.png"),
             QStringLiteral("assets/images/shutdown/shutdown_settings_1.png"),
             QStringLiteral("assets/images/shutdown/shutdown_settings_2.png")},
            {QStringLiteral("1º Ative o shutdown;"),
             QStringLiteral("1º Defina quanto tempo o UPS atuará em modo bateria antes do shutdown iniciar;\n\n2º "
                            "Após o inicio do shutdown, defina o tempo que o sistema levará para desligar tudo."),
             QStringLiteral("1º Defina o tempo de tolerância a quedas de energia, esse será o tempo limite de espera "
                            "em situações de queda de energia até o aviso de shutdown surgir;\n\n2º Enquanto o "
                            "shutdown estiver em andamento, você poderá cancela-lo através deste botão que só "
                            "aparece nesses casos.")},
            QStringLiteral("Detalhes de configuração")),
    };
    return pages;
}

// The sentence saying that navigation opens only after the first step also stands in emailServer()
// and telegram(), so a change to that rule touches three tutorials.
const QList<TutorialContent> &oberix()
{
    static const QList<TutorialContent> pages{
        TutorialContent::singleText(
            {QStringLiteral("assets/images/oberix/oberix_intro.png")},
            QStringLiteral("Aqui conectamos nosso sistema com o Oberix, software de gerenciamento centralizado de "
                           "segurança da Corvane. Essa conexão permite centralizar os alertas do nobreak no software "
                           "Oberix. Todas etapas de preenchimento tem relação com a sincronização entre o Oberix e o "
                           "Vantelo."),
            QStringLiteral("Alertas por Oberix")),
        TutorialContent::multipleTexts(
            {QStringLiteral("assets/images/oberix/oberix_settings1.png"),
             QStringLiteral("assets/images/oberix/oberix_settings2.png")},
            {QStringLiteral("1º Ative a sincronização com Oberix;\n\n2º Para preencher todos os campos "
                            "adequadamente, veja o tutorial de onde no software Oberix você encontra os dados "
                            "necessários para cada campo, isso vale para todas etapas."),
             QStringLiteral("Navegação: Utilize os demarcadores de etapas para navegar entre a sincronização Alert "
                            "Gateway e a finalização da sincronização. A navegação só é liberada após a finalização "
                            "da primeira etapa.")},
            QStringLiteral("Detalhes de configuração")),
    };
    return pages;
}

// The example of a provider's SMTP address inside the connection page.
const QString kExampleSmtpHost = QStringLiteral("smtp.exemplo.com.br");
// emailServer() reads both constants on its first call. They are namespace-scope objects, so that
// call, also when made through tutorial() or pagesFor(), must not come from a static initializer
// in another source file, where their construction may still be pending.
const QString kExampleMailService = QStringLiteral("Exemplo Mail");

// An introduction with one text per picture, then a page for each of the two steps. The first two
// introduction texts open with the same sentence, so a change to it is needed in both.
const QList<TutorialContent> &emailServer()
{
    // The connection text is joined from five pieces when the list is built. The bracket opened
    // before the host is closed at the start of the last piece, and the spaces around "para"
    // belong to the middle one, so edit these pieces together.
    static const QList<TutorialContent> pages{
        TutorialContent::multipleTexts(
            {QStringLiteral("assets/images/email_server/email_server_intro.png"),
             QStringLiteral("assets/images/email_server/email_server_intro_alerts.png"),
             QStringLiteral("assets/images/email_server/email_server_intro_navigation.png")},
            {QStringLiteral("Aqui configuramos o envio de alertas do sistema para os e-mails escolhidos:\n\nEtapa 1: "
                            "Estabeleça uma conexão entre o sistema os e-mails destinatários, você pode testar esta "
                            "conexão para ter certeza do seu funcionamento."),
             QStringLiteral("Aqui configuramos o envio de alertas do sistema para os e-mails escolhidos:\n\nEtapa 2: "
                            "Selecione os alertas que serão enviados para estes e-mails."),
             QStringLiteral("Navegação: Utilize os demarcadores de etapas para navegar entre a configuração de "
                            "conexão e a configuração de alertas. A navegação só é liberada após a finalização da "
                            "primeira etapa.")},
            QStringLiteral("Configuração de Alertas por E-mail")),
        TutorialContent::singleText(
            {QStringLiteral("assets/images/email_server/email_server_connection_settings.png")},
            QStringLiteral("1º Ative os avisos por e-mail;\n\n2º Preencha o servidor de e-mail utilizando o endereço "
                           "do seu provedor (ex.: ")
                + kExampleSmtpHost + QStringLiteral(" para ") + kExampleMailService
                + QStringLiteral("), e o número da porta SMTP + SSL dependendo se a conexão é pessoal ou "
                                 "corporativa;\n\n3º O preenchimento do usuário e senha SMTP será seu e-mail pessoal "
                                 "e uma “Senha de App” criada na configuração de segurança do seu e-mail (em caso de "
                                 "acesso corporativo consulte o TI);\n\n4º Por fim, basta adicionar os e-mails "
                                 "destinatários para testar a conexão SMTP ou prosseguir."),
            QStringLiteral("Etapa 1: Configuração da conexão dos e-mails")),
        TutorialContent::singleText(
            {QStringLiteral("assets/images/email_server/email_server_alerts_settings.png")},
            QStringLiteral("1º No espaço de alertas, clique no ícone “+” para selecionar a categoria de alertas "
                           "desejada, ela será movida para o espaço de alertas selecionados ao lado;\n\n2º Você pode "
                           "expandir a categoria e escolher minuciosamente os alertas que deseja enviar;\n\n3º "
                           "Utilize o checkbox para selecionar os alertas da categoria a serem enviados."),
            QStringLiteral("Etapa 2: Configuração dos alertas")),
    };
    return pages;
}

// Alerts are step 1 here and the connection is step 2, the reverse of emailServer(). The alert
// instructions repeat the three steps given there, but are numbered from 2 because switching the
// notices on comes first.
const QList<TutorialContent> &telegram()
{
    // multipleTexts() does not compare the lengths of its lists. With three texts for the four
    // pictures of the introduction, getText(3) would give an empty string.
    static const QList<TutorialContent> pages{
        TutorialContent::multipleTexts(
            {QStringLiteral("assets/images/telegram/telegram_intro.png"),
             QStringLiteral("assets/images/telegram/telegram_intro_create_bot.png"),
             QStringLiteral("assets/images/telegram/telegram_intro_bot_added.png"),
             QStringLiteral("assets/images/telegram/telegram_intro_navigation.png")},
            {QStringLiteral("Aqui configuramos bots no Telegram para enviar alertas do sistema no seu chat. Você mesmo "
                            "cria, conecta e gerencia seu bot de notificações."),
             QStringLiteral("Criar bot: Nesta área configuramos os alertas na etapa 1, e te instruímos a criar e "
                            "conectar seu bot pessoal de envio de alertas na etapa 2."),
             QStringLiteral("Bots adicionados: Aqui visualizamos os bots conectados no sistema e os desconectamos."),
             QStringLiteral("Navegação: Utilize os demarcadores de etapas para navegar entre a configuração de "
                            "alertas e a criação/configuração do Telegram bot. A navegação só é liberada após a "
                            "finalização da primeira etapa.")},
            QStringLiteral("Configuração de Alertas por Telegram")),
        TutorialContent::singleText(
            {QStringLiteral("assets/images/telegram/telegram_alerts_settings.png")},
            QStringLiteral("1º Ative os avisos por Telegram;\n\n2º No espaço de alertas, clique no ícone “+” para "
                           "selecionar a categoria de alertas desejada, ela será movida para o espaço de alertas "
                           "selecionados ao lado;\n\n3º Você pode expandir a categoria e escolher minuciosamente os "
                           "alertas que deseja enviar;\n\n4º Utilize o checkbox para selecionar os alertas da "
                           "categoria a serem enviados."),
            QStringLiteral("Etapa 1: Configuração dos alertas")),
        TutorialContent::singleText(
            {QStringLiteral("assets/images/telegram/telegram_settings.png")},
            QStringLiteral("1º Utilize o QR code para criar seu bot via aplicativo do Telegram ou o link para criar "
                           "via Telegram web;\n\n2º Preencha o username que você configurou para seu bot, e o Token "
                           "gerado na sua criação via Telegram;\n\n3º Qualquer dúvida sobre como criar e conectar "
                           "seu bot, acesse o nosso tutorial;"),
            QStringLiteral("Etapa 2: Criação e conexão com o Telegram bot")),
    };
    return pages;
}

// Pictures 1 to 3 serve filteringTutorial() and 4 and 5 filteringActionsTutorial(), so the
// numbering runs on across the two pages.
QString listFilter(const char *name)
{
    return QStringLiteral("assets/images/list_filter/") + QLatin1String(name);
}

const TutorialContent &filteringTutorial()
{
    // isListTutorial stays false, as multipleTexts() does not set it. This page is itself part of
    // the shared tutorial, and a set flag would lead back to it.
    static const TutorialContent page = TutorialContent::multipleTexts(
        {listFilter("list_filter_1.png"), listFilter("list_filter_2.png"), listFilter("list_filter_3.png")},
        {QStringLiteral("Filtrando dados: 1º Clique em “Filtrar”;\n\n2º Selecione os critérios e filtre."),
         QStringLiteral("Ordenando dados: Clique no cabeçalho de uma coluna e ordene os dados da lista."),
         QStringLiteral("Detalhes da paginação: 1º indicador das linhas visíveis na página e o total de dados da "
                        "lista;\n\n2º Seletor de linhas por páginas;\n\n3º Botões de navegação por páginas.")},
        QStringLiteral("Filtro, Ordenação e Páginação"));
    return page;
}

// Worded for lists in general: it speaks of the actions that apply after a selection and does not
// name a particular screen.
const TutorialContent &filteringActionsTutorial()
{
    static const TutorialContent page = TutorialContent::multipleTexts(
        {listFilter("list_filter_4.png"), listFilter("list_filter_5.png")},
        {QStringLiteral("Exportando dados: 1º Clique em “Exportar”;\n\n2º Selecione como deseja salvar os dados no "
                        "seu computador."),
         QStringLiteral("Editando/Excluindo dados: 1º Selecione um ou mais dados da lista;\n\n2º As ações cabíveis "
                        "aparecerão no canto superior direito da listagem após a seleção.")},
        QStringLiteral("Ações (Editar/Excluir/Exportar)"));
    return page;
}

} // namespace

// The first call builds all twelve tutorials; later calls only assemble the outer list again from
// the finished statics.
QList<TutorialData::Entry> TutorialData::tutorial()
{
    // Nothing checks that the keys are unique. pagesFor() returns the first match, so a repeated
    // key would hide the later entry. A new tutorial needs a line here to be found.
    return {
        {QStringLiteral("home"), statusCardsMonitoring()},
        {QStringLiteral("block_monitoring"), blockMonitoring()},
        {QStringLiteral("scheduled_task_list"), scheduledTasks()},
        {QStringLiteral("events_and_failures"), eventsAndFailures()},
        {QStringLiteral("status_history"), statusHistory()},
        {QStringLiteral("autonomy_test"), autonomyTests()},
        {QStringLiteral("schedule_tasks"), scheduleTasks()},
        {QStringLiteral("ups_history_management"), upsStatusHistoryManagement()},
        {QStringLiteral("shutdown"), shutdown()},
        {QStringLiteral("oberix"), oberix()},
        {QStringLiteral("email_server"), emailServer()},
        {QStringLiteral("telegram"), telegram()},
    };
}

// Searches in list order with an exact, case-sensitive comparison: "shutdown" matches the ninth
// entry, "Shutdown" none.
std::optional<QList<TutorialContent>> TutorialData::pagesFor(const QString &key)
{
    // The range-for keeps the temporary list from tutorial() alive until the loop ends. The pages
    // are returned by value, so the result does not refer to it afterwards.
    for (const Entry &entry : tutorial()) {
        if (entry.first == key)
            return entry.second;
    }
    // An unknown or empty key ends here. The empty optional means that there is no such tutorial,
    // which a caller can tell apart from a tutorial with no pages.
    return std::nullopt;
}

// These pages are not in tutorial(), so no key leads to them. Code that shows a page with
// isListTutorial set can continue with this list: filtering, sorting and paging first, then the
// actions.
const QList<TutorialContent> &TutorialData::listsFilterTutorial()
{
    static const QList<TutorialContent> pages{filteringTutorial(), filteringActionsTutorial()};
    return pages;
}
