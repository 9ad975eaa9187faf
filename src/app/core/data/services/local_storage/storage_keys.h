#pragma once

#include <QLatin1String>

// Every settings key of the program. P: preferences store, S: secure store.
struct StorageKeys {
    // Status recording (P).
    static constexpr QLatin1String isDataRecordingEnabled{"is_data_recording_enabled"};
    static constexpr QLatin1String statusRecording{"status_recording_key"};
    // Set by the preferences store when it starts on its defaults in place
    // of settings it could not read; taken out when recording settings are
    // saved again. Meanwhile status recording removes no row.
    static constexpr QLatin1String recordingSettingsLost{"recording_settings_lost_key"};
    // Automatic export (P).
    static constexpr QLatin1String isAutomaticExportEnabled{"is_automatic_export_enabled"};
    static constexpr QLatin1String statusExporting{"status_exporting_key"};
    // The folders exports wrote to lately, newest first: where the
    // temporary files of an export cut short are looked for at start.
    static constexpr QLatin1String exportFolders{"export_folders_key"};
    // Automatic shutdown (P).
    static constexpr QLatin1String isShutdownEnabled{"is_shutdown_enabled_key"};
    static constexpr QLatin1String awakeTime{"awake_time_key"};
    static constexpr QLatin1String shutdownTimer{"shutdown_timer"};
    static constexpr QLatin1String shutdownPopup{"shutdown_popup"};
    // The automatic shutdown under way, kept across a restart.
    static constexpr QLatin1String runningShutdown{"running_shutdown_key"};
    // Event engine, estimator, battery reminder (P).
    static constexpr QLatin1String ongoingEvent{"ongoing_event_key"};
    static constexpr QLatin1String batteryPeakDuration{"battery_peak_duration_key"};
    static constexpr QLatin1String batteryChange{"battery_change_key"};
    // E-mail alerts (P).
    static constexpr QLatin1String emailAlertsEnabled{"email_alerts_enabled_key"};
    static constexpr QLatin1String emailSelectedFields{"email_selected_fields"};
    static constexpr QLatin1String emailSelectedAlerts{"email_selected_alerts"};
    static constexpr QLatin1String emailSelectedAlertMessages{"email_selected_alert_messages"};
    // Telegram alerts (P).
    static constexpr QLatin1String isTelegramEnabled{"is_telegram_enabled_key"};
    static constexpr QLatin1String telegramSelectedFields{"telegram_selected_fields"};
    static constexpr QLatin1String telegramSelectedAlerts{"telegram_selected_alerts"};
    static constexpr QLatin1String telegramSelectedAlertMessages{"telegram_selected_alert_messages"};
    // Shell (P).
    static constexpr QLatin1String tutorialRoutes{"tutorial_routes_key"};
    static constexpr QLatin1String appTheme{"app_theme_key"};
    // E-mail server and Telegram bots (S).
    static constexpr QLatin1String emailServer{"email_server_key"};
    static constexpr QLatin1String telegramBotList{"telegram_bot_list"};
    // Oberix integration (S).
    static constexpr QLatin1String isOberixEnabled{"is_oberix_enabled_key"};
    static constexpr QLatin1String oberixDomain{"oberix_domain_key"};
    static constexpr QLatin1String oberixAccess{"oberix_access_key"};
    static constexpr QLatin1String oberixSecret{"oberix_secret_key"};
    static constexpr QLatin1String oberixTrigger{"oberix_trigger_key"};
    static constexpr QLatin1String oberixSource{"oberix_source_key"};
    static constexpr QLatin1String oberixToken{"oberix_token_key"};
};

// What readers use when a key is absent. Flags default to false and lists to
// empty; records without a default mean "not configured".
struct StorageDefaults {
    static constexpr bool flag = false;
    static constexpr int awakeTimeMinutes = 1;
    static constexpr int shutdownTimerMinutes = 1;
    static constexpr int shutdownPopupSeconds = 30;
    static constexpr QLatin1String appTheme{"dark_theme"};
};
