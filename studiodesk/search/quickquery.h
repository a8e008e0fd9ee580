#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/data/record.h"
#include "studiodesk/orders/orderresultset.h"

#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

// The quick query of the tool bar: what the typed text searches by, what the result
// dialog lists and how it sorts, and what reaches the search list afterwards.
namespace sd::search {

// The two values sp_query_quick is called with.
struct QuickQueryParams {
    QString szParam1;
    QString szParam2;
    bool operator==(const QuickQueryParams &) const = default;
};

// A whole number searches by order number ("bh"); a text with "=" by the word before the
// first "=" for the value after the last one; anything else by the child's name.
QuickQueryParams quickQueryParams(const QString &searchText);

// Whether `text` is still missing from the searches the combo box lists; case does not
// make two searches different.
bool isNewSearch(const QStringList &searches, const QString &text);

enum QuickHitColumn : int {
    ColHitDwid = 0,
    ColHitLinkMan,
    ColHitBabyName,
    ColHitBirthday,
    ColHitBabySex,
};

inline constexpr int kQuickHitColumnCount = 5;

QString quickHitColumnCaption(int column);
// Widths in pixels.
int quickHitColumnWidth(int column);

// One line of the result dialog: the order number it returns and the texts it shows.
struct QuickHit {
    int dwid = 0;
    std::array<QString, kQuickHitColumnCount> texts;
};

// An order as sp_query_quick returns it, in its text forms (NULL as empty text, a date as
// the short date with the time when that is not midnight).
QuickHit quickHit(const data::Record &order, const QLocale &locale = QLocale());

struct QuickQueryResult {
    std::vector<QuickHit> hits;
    // Exactly one hit: it is selected at once, so that Enter takes it.
    bool selectSingleHit = false;
};

// Runs sp_query_quick for the typed text; the hits come in the order it returns them.
// Database errors are not caught.
QuickQueryResult runQuickQuery(data::Database &db, const QString &searchText);

// The result dialog's sort state: the column title clicked last and the number of clicks
// so far, shared by all columns, so the first click sorts descending and every further
// click flips the direction.
class QuickHitSort final {
public:
    int column() const { return m_column; }
    int counter() const { return m_counter; }
    bool ascending() const { return m_counter % 2 != 0; }

    // Negative when `a` stands before `b` in the present column and direction. The order
    // number and the contact both sort by order number; the other columns by their GBK
    // bytes with ASCII letters taken without case.
    int compare(const QuickHit &a, const QuickHit &b) const;

    // A click on the title of `column`: `hits` are sorted with compare() (equal ones keep
    // their places), then the click is counted. Gives for each place in the list the
    // index in `hits` of the hit now there.
    std::vector<int> click(int column, const std::vector<QuickHit> &hits);

private:
    int m_column = 0;
    int m_counter = 0;
};

// After the result dialog: fetches the chosen order as the current order of `orders`.
// False when nothing was chosen (`chosen` nullopt) or the order has vanished since the
// search; nothing is then to be appended.
bool fetchChosenOrder(orders::OrderResultSet &orders, std::optional<int> chosen);

} // namespace sd::search
