#pragma once

#include "report/value.h"

#include <QLocale>
#include <QString>

#include <optional>

namespace sd::report {

// How a box prints the values of its expressions.
enum class DisplayFormat {
    Text,         // plain text form; numbers shortest, up to 15 significant digits
    Whole,        // a number without decimals
    Number2Dot,   // up to 2 decimals, no trailing zeros, "." as decimal sign
    Number2Comma, // the same with ","
    LongDate,     // the locale's long date without the weekday (2010年4月7日 under zh_CN)
};

// The names the templates use: "text", "whole", "number2dot", "number2comma", "longdate".
std::optional<DisplayFormat> displayFormatFromName(const QString &name);
QString displayFormatName(DisplayFormat format);

// A value's printed text. Null prints empty, Undefined as `undefinedText`. A value the format
// does not fit (a text under a number format that does not read as a number, anything but a
// date under LongDate) prints in the Text format. Dates and times follow `locale`.
QString formatValue(const Value &value, DisplayFormat format, const QLocale &locale = QLocale(),
                    const QString &undefinedText = {});

} // namespace sd::report
