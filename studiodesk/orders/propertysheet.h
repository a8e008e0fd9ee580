#pragma once

#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/database.h"
#include "studiodesk/data/editrow.h"
#include "studiodesk/data/record.h"
#include "studiodesk/data/stages.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <array>
#include <optional>

// The order property sheet without its window: what it shows of one order, the three
// cycle lengths, and what OK writes back.
namespace sd::orders {

// A name looked up through a code is shown with at most this many GBK bytes.
inline constexpr qsizetype kLookupNameBytes = 20;

// One code table read whole: code to name, the names already cut to kLookupNameBytes.
class CodeNames final {
public:
    CodeNames() = default;
    CodeNames(const data::RecordList &rows, QStringView nameColumn);

    // Empty text for a NULL code and for a code no row carries.
    QString name(const QVariant &code) const;

private:
    QHash<int, QString> m_names;
};

// Lengths in whole days.
struct Cycles {
    int design = 0;
    int album = 0;
    int total = 0;

    bool operator==(const Cycles &) const = default;
};

// Whole days from `from` to `to` as a wall clock reads them (a change of daylight saving
// time in between does not count), truncated toward zero. 0 when either is invalid.
int wholeDays(const QDateTime &from, const QDateTime &to);

// The date the cycles run to: finish_date for a finished order that has one, else
// `serverNow`.
QDateTime cycleReference(int status, const stages::StageDates &dates, const QDateTime &serverNow);

// Design: 0 without zhizuo_date2; up to the reference while the order is below the album
// stage or has no xiangce_date2, else up to xiangce_date2. Album: from xiangce_date2 to
// the reference, 0 without it. Total: from zhizuo_date to the reference, 0 without it.
Cycles orderCycles(int status, const stages::StageDates &dates, const QDateTime &serverNow);

stages::StageDates stageDatesOf(const data::Record &order);

// Every value the sheet shows.
enum class SheetField : int {
    Dwid,
    // "基本信息"
    LinkMan,
    Tel,
    Address,
    QQ,
    MSN,
    Email,
    PaisheDate,
    Price,
    ShootingPrice, // jiage + houqi
    IncomeJiage,
    EmsMethod,
    KuaidiAddress,
    // "宝宝信息"
    BabyName,
    Birthday,
    BabySex,
    CardNum,
    StatusName,
    Remark,
    // "后期选片"
    PhotoSel,
    Modify,
    // "订单状态"
    Designer,
    ZhizuoCount,
    ZhizuoDate,
    ZhizuoDate2,
    DesignCycle,
    Cameraman,
    Salesperson,
    KuaidiDate,
    AlbumMaker,
    XiangceDate,
    XiangceDate2,
    FinishDate,
    AlbumCycle,
    TotalCycle,
    Source,
    // The pages that are never shown.
    DesignPrice,
    CameramanPrice,
    XiangcePrice,
    YewuMoney,
    DesignNumber,
    DesignContent,
    Count
};

inline constexpr int kSheetFieldCount = static_cast<int>(SheetField::Count);

// What OK takes from the boxes.
struct PropertyEdits {
    QString remark;
    QString photoSel;
    QString modify;
    int designNumber = 0;
    QString designContent;

    bool operator==(const PropertyEdits &) const = default;
};

class PropertySheet final {
public:
    // Fetches the order and reads t_status, t_staff, t_unit and t_source whole. Cycles
    // run to `serverNow` (AppState.serverNow in the program); dates are shown in `locale`.
    PropertySheet(data::Database &db, int orderDwid, QDateTime serverNow, const QLocale &locale = QLocale());

    int orderDwid() const { return m_orderDwid; }
    // False when the order no longer exists: every text is empty and OK writes nothing.
    bool exists() const { return m_row.has_value(); }
    const Cycles &cycles() const { return m_cycles; }

    // The text shown for `field`. Line breaks of the multi-line texts are single "\n",
    // as a text box gives them back.
    const QString &text(SheetField field) const { return m_texts.at(static_cast<std::size_t>(field)); }

    // The boxes' contents as the sheet filled them; the design score is its integer
    // value, NULL as 0.
    PropertyEdits filledEdits() const;

    enum class SaveOutcome {
        Posted,   // the row was posted (with nothing to write when nothing changed)
        Dropped,  // the user lacks RightIncomeReport: nothing is written, and no message
        Vanished, // the order did not exist when the sheet was made: nothing is written
        // Another workstation changed some of the same columns since the sheet read them:
        // nothing is written, conflicts() names them, and the boxes' texts (text(),
        // filledEdits()) are the order's as stored now, which a further save compares with.
        Conflict,
        Deleted, // another workstation deleted the order while the sheet was open
    };
    // Sets remark, photo_sel, modify, design_number and design_content from `edits` and
    // posts the row, only when `state` passes Guard::PropertySheetPages. A text that is
    // still as the sheet filled it is left as read, so an untouched box writes nothing;
    // a NULL design_number becomes 0. Other workstations' changes of other columns stay
    // (postOrderChange); any database error but theirs is not caught.
    SaveOutcome save(const PropertyEdits &edits, const AppState &state);
    // The columns both changed, after a Conflict.
    const QStringList &conflicts() const { return m_conflicts; }

private:
    void fill(const data::Record &order, data::Database &db, const QLocale &locale);
    void setText(SheetField field, QString text) { m_texts.at(static_cast<std::size_t>(field)) = std::move(text); }

    data::Database &m_db;
    int m_orderDwid;
    QDateTime m_serverNow;
    std::optional<data::EditRow> m_row;
    Cycles m_cycles;
    std::array<QString, kSheetFieldCount> m_texts;
    QStringList m_conflicts;
};

} // namespace sd::orders
