#pragma once

#include "oberix/src/interactor/events/oberix_event.h"
#include "oberix/src/interactor/states/oberix_state.h"
#include "platform/bloc/bloc.h"

#include <memory>

class OberixMediator;

namespace Oberix {
class LoadSettingsService;
class SaveSettingsService;
class TestConnectionService;
} // namespace Oberix

// The Oberix settings: loading, moving between the two steps, the switch
// with its confirmation, "Salvar e conectar" (which starts the link) and the
// connection test. It keeps the current model (the last one loaded, changed
// or saved).
//
// A test ends in a result or an error state, whatever went wrong; a test
// that was cancelled, or that a newer one replaced, emits nothing more.
// Closing the holder cancels a running test.
class OberixBloc : public Bloc<Oberix::OberixEvent, Oberix::OberixState>
{
    Q_OBJECT

public:
    OberixBloc(std::shared_ptr<Oberix::LoadSettingsService> loadSettingsService,
               std::shared_ptr<Oberix::SaveSettingsService> saveSettingsService,
               std::shared_ptr<OberixMediator> oberixMediator,
               std::shared_ptr<Oberix::TestConnectionService> testConnectionService);
    ~OberixBloc() override;

    const OberixModel &model() const { return m_model; }

    void close() override;

    static inline const QString kSaveError = QStringLiteral("Erro ao salvar configurações.");
    static inline const QString kMissingConnection =
        QStringLiteral("Preencha o endereço do Alert Gateway, a Chave de Acesso e a Chave Secreta na primeira etapa.");
    static inline const QString kInvalidAddress =
        QStringLiteral("Endereço do Alert Gateway inválido: informe um endereço IPv4, como 192.168.0.10.");

private:
    QCoro::Task<> _handleLoadOberixSettings(const Oberix::LoadOberixSettingsEvent &event);
    void _handleChangePageEvent(const Oberix::ChangePageEvent &event);
    QCoro::Task<> _handleOberixEnabledState(const Oberix::ToggleOberixEnabledEvent &event);
    QCoro::Task<> _handleSaveOberixSettings(const Oberix::SaveOberixSettingsEvent &event);
    QCoro::Task<> _handleTestConnectionEvent(const Oberix::TestConnectionEvent &event);
    void _handleCancelTestConnectionEvent(const Oberix::CancelTestConnectionEvent &event);

    std::shared_ptr<Oberix::LoadSettingsService> m_loadSettingsService;
    std::shared_ptr<Oberix::SaveSettingsService> m_saveSettingsService;
    std::shared_ptr<OberixMediator> m_oberixMediator;
    std::shared_ptr<Oberix::TestConnectionService> m_testConnectionService;
    OberixModel m_model = OberixModel::empty();
    quint64 m_testRun = 0;
};
