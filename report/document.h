#pragma once

#include "report/style.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

namespace sd::report {

// One thing drawn on a built page, in 1/96 inch from the page's top left corner.
struct Item {
    enum class Kind { Text, Line, Picture };
    Kind kind = Kind::Text;
    QString name; // the template object it came from (may be empty)
    QRectF rect;  // a line runs along the top edge
    QString text; // the lines that fit, joined by "\n"
    TextStyle style;
    bool clip = true; // false for boxes whose width follows their text
    QImage image;     // pictures: stretched into rect, aspect ratio kept

    QStringList lines() const { return text.split(QLatin1Char('\n')); }
};

struct Page {
    QSizeF size;
    QList<Item> items; // in drawing order
    // The first item made from the object `name`, or nullptr.
    const Item *item(const QString &name) const;
};

// A built report: its pages, ready to draw, print, export or save.
struct Document {
    QList<Page> pages;
};

struct TextHit {
    qsizetype page = -1;
    qsizetype item = -1;
    bool operator==(const TextHit &) const = default;
};

// The text items that contain `needle` (ignoring case), page by page in drawing order.
QList<TextHit> findText(const Document &document, const QString &needle);

} // namespace sd::report
