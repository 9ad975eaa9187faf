/*
 * Declares the e-mail form of alert loading, where the actual work is left to a loader.
 */
#pragma once

#include "app/core/data/services/alerts/alert_columns_loader.h"
#include "email_server/src/interactor/services/load_email_alerts_service.h"

// The columns from "email_selected_alerts" and "email_selected_alert_messages".
class LoadEmailAlertsServiceImpl : public LoadEmailAlertsService
{
public:
    LoadEmailAlertsServiceImpl(std::shared_ptr<LocalStorage> storage, AlertsBuilder builder);
    QCoro::Task<AlertColumns> call() override;

private:
    // Shared so that a running call() can hold its own reference.
    std::shared_ptr<AlertColumnsLoader> m_loader;
};
