#pragma once

// Why a history-management success state was emitted.
enum class SuccessState { loading, cleaning, saving };
