#pragma once

#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/money.h"
#include "studiodesk/data/record.h"

#include <QDate>
#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <utility>

// What the work order of one order prints: the texts written into the sheet's objects.
namespace sd::print {

// An amount in its shortest form: no thousands separator, "." as the decimal point, no
// trailing zeros ("1280", "1280.5", "0.05", "-3").
QString shortAmount(Money amount);

// The locale's long time format without the time zone.
QString longTimeFormat(const QLocale &locale);

// An order value as the sheet writes it: integers in decimal, texts as stored, a date in
// the short date format followed by a blank and the long time when the time is not
// midnight, money in its shortest form, NULL as the empty text.
QString sheetValue(const QVariant &value);

// Why the work order of `order` is not printed, or an empty text when it can be: its number
// or an amount was stored beyond what the program reads (another program wrote it), or the
// amount due is beyond what it computes. The sheet would otherwise show a wrong amount.
QString workOrderRefusal(const data::Record &order);

// The objects' names and texts in the order they are written. `today` is the
// workstation's own date, not the server's. The studio's block (lbContract) has its name,
// address, telephone and web address, and its fax as a fifth line when one is set.
QList<std::pair<QString, QString>> workOrderTexts(const data::Record &order, const AppConfig &config, QDate today);

// The position of the first printer whose name equals `name` exactly, or -1.
int printerIndexByName(const QStringList &printers, const QString &name);

} // namespace sd::print
