#pragma once

#include "studiodesk/data/database.h"
#include "studiodesk/data/record.h"

#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QString>

#include <optional>

// A new order of a family the studio photographed before: what the order editor says about
// it, what it offers to fill in and which orders it offers to show. Nothing here writes.
namespace sd::orders {

// The shortest number that is looked up, without its spaces and dashes: a QQ number has at
// least five digits, and anything shorter ("0", "无") would find unrelated families.
inline constexpr qsizetype kShortestContactKey = 5;

// The key `typed` is looked up by, or empty when it is too short to tell a family.
QString contactLookupKey(const QString &typed);

// The contact fields "填入联系方式" copies from the family's newest order.
struct FamilyContact {
    QString link_man;
    QString tel;
    QString QQ;
    QString MSN;
    QString Email;
    QString address;
    bool operator==(const FamilyContact &) const = default;
};

class ReturningFamily final {
public:
    // The earlier orders as data::ordersByContactKey gives them, newest first; nullopt
    // when there are none.
    static std::optional<ReturningFamily> fromOrders(const data::RecordList &orders);

    // Looks the typed telephone and QQ up; nullopt when neither gives a key or nothing
    // matches. Database errors are not caught.
    static std::optional<ReturningFamily> find(data::Database &db, const QString &tel, const QString &qq);

    // "老客户: 3 个订单, 最近 2026/5/2 汤思远": the number of earlier orders, the day the
    // newest was submitted as the lists show days, and who stood for the family then: its
    // contact person, or the child when the order names no contact.
    QString message(const QLocale &locale = QLocale()) const;

    FamilyContact newestContact() const { return m_contact; }
    // Newest first.
    const QList<int> &orderNumbers() const { return m_orderNumbers; }

private:
    ReturningFamily() = default;

    QList<int> m_orderNumbers;
    std::optional<QDateTime> m_newestSubmitted;
    QString m_newestName;
    FamilyContact m_contact;
};

} // namespace sd::orders
