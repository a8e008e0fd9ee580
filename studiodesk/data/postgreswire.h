#pragma once

#include <QVariant>

// PostgreSQL's text form of values as the data layer reads them, for the result reader.
namespace sd::data::detail {

// PostgreSQL type OIDs (pg_type.h).
enum : unsigned int {
    kBoolOid = 16,
    kByteaOid = 17,
    kInt8Oid = 20,
    kInt2Oid = 21,
    kInt4Oid = 23,
    kRegprocOid = 24,
    kTextOid = 25,
    kOidOid = 26,
    kXidOid = 28,
    kCidOid = 29,
    kFloat4Oid = 700,
    kFloat8Oid = 701,
    kBpcharOid = 1042,
    kVarcharOid = 1043,
    kDateOid = 1082,
    kTimeOid = 1083,
    kTimestampOid = 1114,
    kTimestampTzOid = 1184,
    kTimeTzOid = 1266,
    kNumericOid = 1700,
};

// What QPSQL gives for a text-format value of type `oid` (numbers at high precision).
QVariant postgresDriverValue(const char *value, int length, unsigned int oid);

} // namespace sd::data::detail
