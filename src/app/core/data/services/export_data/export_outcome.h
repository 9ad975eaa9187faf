#pragma once

// How one export call ended. The user hears of it through the export
// service's reports; callers that must act only after a written file (a
// setting that deletes history once the export is safe) read this.
enum class ExportOutcome {
    written,   // the file is complete at its path
    failed,    // reported on `failed`
    refused,   // another export was running (reported on `failed`)
    cancelled, // the save-file dialog was cancelled (nothing reported)
};
