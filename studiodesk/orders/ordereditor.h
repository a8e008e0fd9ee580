#pragma once

#include "studiodesk/data/money.h"
#include "studiodesk/orders/ordereditrecord.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>

#include <cstdint>
#include <optional>

// The rules of the order editor (OrderEditDialog) without its window: what its controls
// start with, what the amount still due reads, and how OK takes the controls' texts
// over into the record.
namespace sd::orders {

// The largest amount a money column holds (numeric(18,2)), in fen, either sign.
inline constexpr std::int64_t kMaxAmountFen = 999'999'999'999'999'999;

// An amount as typed: Money's grammar (at most two decimals) within kMaxAmountFen.
std::optional<Money> amountOf(const QString &text);
// A staff number as typed into a staff-number edit: a decimal integer.
std::optional<int> staffNumberOf(const QString &text);
// The salesperson as OK reads it: any decimal number, truncated toward zero ("7.9" is 7).
std::optional<int> truncatedNumberOf(const QString &text);

// "应收余款": price + after-sale spending - amount received as "%.2f元", exact to the fen;
// "输入错误" while any of the three is no amount.
QString amountDueText(const QString &jiage, const QString &houqi, const QString &income);

// The day a date picker starts on: the record's day, or `today` when it has none.
QDate pickerDay(const std::optional<QDateTime> &date, QDate today);

// The controls' values when OK is pressed.
struct EditorInput {
    QString link_man;
    QString tel;
    QString address;
    QString kuaidi_address;
    QString QQ;
    QString MSN;
    QString Email;
    QString baby_name;
    QString card_num;
    // The birthday picker's day; nullopt while it still shows the stand-in day of an order
    // without a birthday, which then keeps having none.
    std::optional<QDate> birthday;
    QString baby_sex; // the selected entry, empty when none
    // The shooting date picker's day while "预约时间" is ticked, nullopt when it is not.
    std::optional<QDate> paishe_date;
    // The time beside it; 00:00 (未定时间) or invalid for a shooting booked without one.
    QTime paishe_time;
    QString price; // the selected package, empty when none
    QString remark;
    QString jiage;
    QString houqi;
    QString income_jiage;
    QString zhizuo_dwid;
    QString design_price;
    QString cameraman_dwid;
    QString cameraman_price;
    // The selected entry's number; nullopt (none selected) keeps the record's value.
    std::optional<int> xiangce_dwid;
    QString xiangce_price;
    QString yewu_dwid;
    QString yewu_money;
    std::optional<int> source; // as xiangce_dwid
    QString EMS_method;        // the selected entry, empty when none
};

// Why OK was refused: the first field at fault, in the order the pages show them.
struct EditorRefusal {
    QString column;  // the t_orders column of the field
    QString message; // names the field and says what is wrong
};

// The caption of the message that shows a refusal.
QString editorRefusalCaption();

// Takes `input` over into `record`. A text longer than its column (in GBK bytes), an
// amount that is no amount or a staff number that is no number refuses the whole input:
// the record is left exactly as it was. The birthday picked on the day the record already
// holds keeps its time of day; the shooting is its day at paishe_time.
std::optional<EditorRefusal> takeEditorInput(const EditorInput &input, OrderEditRecord &record);

} // namespace sd::orders
