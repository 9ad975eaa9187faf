#pragma once

// What the connection dialog is opened for.
enum class OberixEventStatus { testing, retry, success, error };
