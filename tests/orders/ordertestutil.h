#pragma once

#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/record.h"
#include "studiodesk/data/schema.h"

#include <QLocale>
#include <QStringList>
#include <QVariantMap>

#include <memory>
#include <ostream>

// Readable failures for texts and lists of texts.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace sd::test {

// Dates in the lists are printed in the locale; the suites fix zh_CN.
inline void useChineseLocale()
{
    QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
}

// The process-wide configuration and state as a test found them, put back at its end.
class GlobalsGuard final {
public:
    GlobalsGuard() : m_config(appConfig()), m_state(appState()) {}
    ~GlobalsGuard()
    {
        appConfig() = m_config;
        appState() = m_state;
    }
    GlobalsGuard(const GlobalsGuard &) = delete;
    GlobalsGuard &operator=(const GlobalsGuard &) = delete;

private:
    AppConfig m_config;
    AppState m_state;
};

// An order as sp_order_select returns it, made in memory: every column of t_orders, NULL
// where `values` has nothing.
inline data::Record orderRecord(const QVariantMap &values)
{
    static const std::shared_ptr<const data::Columns> columns = [] {
        QStringList names;
        for (const data::Column &c : data::ordersTable().columns)
            names.append(c.name);
        return std::make_shared<const data::Columns>(names, &data::ordersTable());
    }();
    QList<QVariant> row;
    for (const QString &name : columns->names())
        row.append(values.value(name));
    return data::Record(columns, row);
}

} // namespace sd::test
