#pragma once

// The notification channels.
enum class NotificationType { email, telegram, oberix, app };
