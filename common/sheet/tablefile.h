#pragma once

#include "common/sheet/table.h"

#include <QString>

#include <functional>
#include <optional>

namespace sd::sheet {

enum class FileFormat { Xlsx, Csv };

// The format a file name's suffix asks for (.xlsx or .csv, in any case); nullopt for another.
std::optional<FileFormat> formatOfPath(const QString &path);

// How far the writing has got: rows written of `total`. False stops it.
using WriteProgress = std::function<bool(qsizetype written, qsizetype total)>;

// The rows written between two reports of progress.
inline constexpr qsizetype kProgressRows = 256;

struct WriteOutcome {
    enum class State { Written, Cancelled, Failed };
    State state = State::Failed;
    QString error; // in Chinese, with the file's name; empty unless Failed
};

// Writes the table to `path`: the heading's title and notes a line each, then a line of
// column captions, then the rows. XLSX: amounts as numbers in the format 0.00, days and
// times as dates, captions bold, columns as wide as on screen, the captions' line frozen.
// CSV: UTF-8 with a byte-order mark, so that spreadsheet programs read the Chinese.
// The file is written under a name of its own beside `path` and renamed over it when it
// is complete: a cancelled or failed writing leaves no half file, and an existing file is
// replaced only by a whole one. A link at `path` is refused, never followed.
WriteOutcome writeTable(const QString &path, FileFormat format, const Table &table, const Rows &rows,
                        const WriteProgress &progress = {});

} // namespace sd::sheet
