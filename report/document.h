#pragma once

#include "report/style.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace sd::report {

// One thing drawn on a built page, in 1/96 inch from the page's top left corner.
// A long report holds many thousand of them: the small members stand together.
struct Item {
    enum class Kind : std::uint8_t { Text, Line, Picture };
    Kind kind = Kind::Text;
    bool clip = true; // false for boxes whose width follows their text
    QString name;     // the template object it came from (may be empty)
    QRectF rect;      // a line runs along the top edge
    QString text;     // the lines that fit, joined by "\n"
    TextStyle style;
    QImage image; // pictures: stretched into rect, aspect ratio kept

    QStringList lines() const { return text.split(QLatin1Char('\n')); }
};

// The longest side a page may have: 10 m, beyond any paper or roll a studio prints on, and
// small enough that a page times the preview's largest zoom stays well inside a widget's size.
inline constexpr double kMaxPageMillimetres = 10'000;
inline constexpr double kMaxPageLength = kMaxPageMillimetres * 96 / 25.4; // in 1/96 inch
// Whether a page of `size` (1/96 inch) may be drawn: both sides above 0 and up to kMaxPageLength.
bool pageSizeAllowed(const QSizeF &size);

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
