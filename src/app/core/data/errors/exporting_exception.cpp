/*
 * Builds the what() text of the export failures and fixes the wording of the specific ones.
 */
#include "app/core/data/errors/exporting_exception.h"

// m_what is built from the members because the parameters have already been moved from. This
// relies on m_title and m_message being declared before m_what in the class. Title "A" and message
// "B" give "A: B"; without a title the result is just "B". The UTF-8 bytes are kept so that what()
// can return a pointer into them.
ExportingException::ExportingException(std::optional<QString> title, QString message)
    : m_title(std::move(title)), m_message(std::move(message)),
      m_what((m_title ? *m_title + QStringLiteral(": ") : QString()).toUtf8() + m_message.toUtf8())
{
}

ExportingError::ExportingError()
    : ExportingException(QStringLiteral("Falha na exportação de dados!"),
                         QStringLiteral("Houve um erro ao realizar a exportação. Verifique o espaço de "
                                        "armazenamento disponível e tente novamente mais tarde."))
{
}

// With no title, what() is the message alone, and a handler must test title() before dereferencing
// it.
ConcurrentExportError::ConcurrentExportError()
    : ExportingException(std::nullopt,
                         QStringLiteral("Já existe uma exportação em progresso. Tente novamente mais tarde."))
{
}

FileInUseError::FileInUseError()
    : ExportingException(QStringLiteral("Falha na exportação: Arquivo em uso"),
                         QStringLiteral("Para concluir a exportação, feche o arquivo de destino e tente "
                                        "novamente. O arquivo precisa estar fechado para receber novos dados "
                                        "ou ser substituído."))
{
}

NoDataToExportError::NoDataToExportError()
    : ExportingException(QStringLiteral("Sem dados novos para exportar!"),
                         QStringLiteral("Não há novos dados para exportação automática ser realizada. Uma "
                                        "falha de conexão com o UPS pode estar impedindo a gravação de "
                                        "dados. Verifique a conexão para garantir futuras exportações "
                                        "bem-sucedidas."))
{
}
