#pragma once

// Where one export stands.
enum class ExportingStatus { exporting, success };
