#pragma once

#include "report/style.h"

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSharedData>
#include <QSharedDataPointer>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace sd::report {

enum class ItemKind : std::uint8_t { Text, Line, Picture };

// What the items made from one template object have alike: their kind, the object's name,
// how their text looks and whether it is clipped, or their picture. A long report makes
// thousands of items from each object, and they share one of these instead of each holding
// its own copy.
struct ItemLook final : QSharedData {
    QString name; // the template object it came from (may be empty)
    TextStyle style;
    QImage image; // pictures: stretched into rect, aspect ratio kept
    ItemKind kind = ItemKind::Text;
    bool clip = true; // false for boxes whose width follows their text
};

// One thing drawn on a built page, in 1/96 inch from the page's top left corner. A long
// report holds many thousand of them: each has a rectangle and a text of its own and shares
// the rest (its ItemLook) with the items copied from the same one. Setting a shared part
// gives the item a look of its own first, so the items it was shared with stay as they were.
struct Item final {
    using Kind = ItemKind;

    QRectF rect;  // a line runs along the top edge
    QString text; // the lines that fit, joined by "\n"

    Kind kind() const { return look().kind; }
    bool clip() const { return look().clip; }
    const QString &name() const { return look().name; }
    const TextStyle &style() const { return look().style; }
    const QImage &image() const { return look().image; }
    void setKind(Kind kind) { ownLook().kind = kind; }
    void setClip(bool clip) { ownLook().clip = clip; }
    void setName(const QString &name) { ownLook().name = name; }
    void setStyle(const TextStyle &style) { ownLook().style = style; }
    void setImage(const QImage &image) { ownLook().image = image; }
    // Whether this item and `other` share one look (not merely equal ones).
    bool sharesLookWith(const Item &other) const { return m_look == other.m_look; }

    QStringList lines() const { return text.split(QLatin1Char('\n')); }

private:
    static const ItemLook &defaultLook();
    const ItemLook &look() const { return m_look ? *m_look : defaultLook(); }
    ItemLook &ownLook()
    {
        if (!m_look)
            m_look = new ItemLook;
        return *m_look; // detaches when shared
    }

    QSharedDataPointer<ItemLook> m_look; // null: a text item of the default look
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
