#pragma once

#include "report/expression.h"
#include "report/format.h"
#include "report/pictures.h"
#include "report/style.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>

namespace sd::report {

enum class BandKind { PageHeader, ColumnHeader, Data, DataFooter, PageFooter };
enum class ObjectKind { Text, Line, Picture };

// Positions and sizes are in units of 1/96 inch. Design positions are page positions
// measured from the top left corner of the printable area.
struct Band {
    BandKind kind = BandKind::PageHeader;
    double y = 0;
    double height = 0;
};

struct ReportObject {
    QString name; // may be empty; unique within the template otherwise
    ObjectKind kind = ObjectKind::Text;
    QRectF rect;         // design position
    qsizetype band = -1; // the band whose vertical extent holds the top edge
    // text boxes
    TextProgram text;
    TextStyle style;
    DisplayFormat format = DisplayFormat::Text;
    bool wordWrap = true;
    bool autoWidth = false; // the width follows the text, the left edge stays
    // pictures
    QString pictureName;
    QImage picture; // null for an optional picture the provider did not have: nothing prints
};

struct PageSetup {
    QSizeF size;       // the paper
    QMarginsF margins; // around the printable area
};

// A report layout as loaded from its JSON form:
//
//   { "page": { "paper": "A4", "orientation": "portrait", "margins": [l, t, r, b] },
//     "dataset": "Q",
//     "bands": [ { "kind": "pageHeader", "y": 80, "height": 200 }, ... ],
//     "objects": [ { "name": "lbTotal", "x": 361, "y": 236, "w": 36, "h": 18,
//                    "text": "[SUM([Q.\"amount\"])]", "fontSize": 11, "autoWidth": true }, ... ] }
//
// Band kinds: pageHeader, columnHeader, data, dataFooter, pageFooter (each at most once).
// Object keys: name, kind (text | line | picture), x, y, w, h, text, fontSize, bold, italic,
// align (left | center | right), frame, fill (none | white | grey), margin [x, y], wordWrap,
// autoWidth, format (text | whole | number2dot | number2comma | longdate), picture, optional.
// Anything else is an error, so that a misspelt key does not pass unnoticed. A picture the
// provider does not have fails the template, unless the object is "optional": true, when
// its box stays empty.
class Template final {
public:
    // The pictures the template names are taken from `pictures` as it is read; without a
    // provider every picture is unknown.
    static std::optional<Template> fromJson(const QByteArray &json, QString *error,
                                            const PictureProvider *pictures = nullptr);

    const PageSetup &page() const { return m_page; }
    // The query the data band runs over; every [Q."f"] must name it.
    const QString &dataset() const { return m_dataset; }
    const QList<Band> &bands() const { return m_bands; }
    const QList<ReportObject> &objects() const { return m_objects; }
    qsizetype bandIndex(BandKind kind) const;
    const ReportObject *object(const QString &name) const;

    // Replaces the text of the object `name`; the new text prints as it is (no expressions).
    // False when there is no text object of that name.
    bool setText(const QString &name, const QString &text);

private:
    friend class TemplateReader;
    PageSetup m_page;
    QString m_dataset;
    QList<Band> m_bands;
    QList<ReportObject> m_objects;
};

} // namespace sd::report
