#pragma once

#include "report/document.h"

#include <QString>

class QPrinter;

namespace sd::report {

// Prints every page of `document` on `printer`, one copy, A4 portrait with the printer's own
// minimum margins (the pages' positions count from the printable area's top left corner).
// False, with `error`, when the printer cannot be opened.
bool printDocument(const Document &document, QPrinter &printer, QString *error = nullptr);

} // namespace sd::report
