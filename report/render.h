#pragma once

#include "report/document.h"
#include "report/shapedtext.h"

#include <QPainter>
#include <QString>

namespace sd::report {

// Draws `page` with its top left corner at the painter's origin, `scale` device units per
// 1/96 inch. Printing, PDF export and the preview all draw through here.
void drawPage(QPainter &painter, const Page &page, double scale);
// The same with the lines shaped kept in `shaped` for the pages drawn after it, on the same
// device.
void drawPage(QPainter &painter, const Page &page, double scale, ShapedText &shaped);

// Writes every page of `document` into a PDF file at `path`; false (with `error`) when the
// file cannot be written.
bool exportPdf(const Document &document, const QString &path, QString *error = nullptr);

} // namespace sd::report
