#pragma once

// Where the test mail stands.
enum class EmailServerTestStatus { initial, success, testing };
