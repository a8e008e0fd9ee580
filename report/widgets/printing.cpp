#include "report/widgets/printing.h"

#include "report/render.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace sd::report {

bool printDocument(const Document &document, QPrinter &printer, QString *error)
{
    const auto fail = [&](const QString &message) {
        if (error)
            *error = message;
        return false;
    };
    if (document.pages.isEmpty())
        return fail(QStringLiteral("the report has no pages"));
    printer.setCopyCount(1);
    printer.setFullPage(false);
    const QSizeF mm = document.pages.first().size * (25.4 / 96.0);
    const bool landscape = mm.width() > mm.height();
    // Margins of 0 in the standard mode come out as the printer's minimum margins.
    printer.setPageLayout(QPageLayout(QPageSize(landscape ? mm.transposed() : mm, QPageSize::Millimeter),
                                      landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()));
    QPainter painter;
    if (!painter.begin(&printer))
        return fail(QStringLiteral("the printer %1 cannot be opened").arg(printer.printerName()));
    const double scale = printer.resolution() / 96.0;
    // Each distinct line shaped once for the whole job, as for a PDF.
    ShapedText shaped(&printer, printer.logicalDpiY());
    for (qsizetype i = 0; i < document.pages.size(); ++i) {
        if (i > 0 && !printer.newPage()) {
            painter.end();
            return fail(QStringLiteral("the printer %1 stopped after page %2").arg(printer.printerName()).arg(i));
        }
        drawPage(painter, document.pages[i], scale, shaped);
    }
    if (!painter.end())
        return fail(QStringLiteral("the printer %1 did not take the report").arg(printer.printerName()));
    return true;
}

} // namespace sd::report
