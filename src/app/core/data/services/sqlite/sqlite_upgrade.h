#pragma once

#include "app/core/data/services/sqlite/sql_executor.h"

#include <chrono>

// Brings a file of an older version of ours up to date in slices short
// enough to run between other requests on the database worker. Every slice
// is one transaction, so a kill or a failure loses nothing: the file is used
// at the version it is at (SqlExecutor::schemaVersion) and the next start
// goes on from where the last slice left it.
//
// The work is a list of versioned steps run in order from the file's
// version, each doing a share of its rows per slice. The step to version 3
// (from 1 or 2) cannot build the grade and sort indexes over the existing
// rows in pieces, so it builds the readings' table anew beside the old one:
// an empty copy with every index and its grade counts, filled a slice of
// rows at a time in id order while triggers carry every delete and update
// of the old rows over; once every row is in, one slice puts the copy in the
// old one's place. The old table is then emptied a slice at a time and
// dropped. The file meanwhile needs room for both tables; the old one's pages
// stay in it, free for later rows.
class SqliteUpgrade
{
public:
    // Whether the file has upgrade work left.
    static bool pending(SqlExecutor &executor);

    // Runs one slice; true when nothing is left. Throws (the slice rolled
    // back) when a statement fails.
    bool runSlice(SqlExecutor &executor);

    // The longest slice run so far.
    std::chrono::microseconds longestSlice() const { return m_longest; }

private:
    // Rows moved per slice, set after each slice so that one takes about
    // the target time on this machine and file.
    int m_rows = 4000;
    std::chrono::microseconds m_longest{0};
};
