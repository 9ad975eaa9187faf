#pragma once

// The states of the Oberix connection-status popup.
enum class OberixEventStatus { testing, retry, success, error };
