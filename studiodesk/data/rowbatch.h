#pragma once

#include "studiodesk/data/record.h"

#include <memory>
#include <vector>

namespace sd::data {

namespace detail {

// A stretch of a result's rows as the engine handed them out, made into Records only when
// asked. Never changed once read, so that several threads may each make a part of it.
class RawRows {
public:
    RawRows() = default;
    virtual ~RawRows() = default;
    RawRows(const RawRows &) = delete;
    RawRows &operator=(const RawRows &) = delete;

    virtual qsizetype size() const = 0;
    // Appends rows `from` to `to` (not included) to `out`, as RowCursor::next makes them.
    virtual void convert(qsizetype from, qsizetype to, RecordList &out) const = 0;
};

} // namespace detail

// Rows of a row cursor (RowCursor::nextBatch) whose values are made into Records on
// whichever thread asks for them: a long list is then read from the connection on one
// thread while several others make its rows.
class RowBatch final {
public:
    RowBatch();
    ~RowBatch();
    RowBatch(RowBatch &&other) noexcept;
    RowBatch &operator=(RowBatch &&other) noexcept;
    RowBatch(const RowBatch &) = delete;
    RowBatch &operator=(const RowBatch &) = delete;

    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    // Rows `from` to `to` (not included), the same Records RowCursor::next gives. Safe on
    // any thread, and on several at once.
    RecordList records(qsizetype from, qsizetype to) const;
    RecordList records() const { return records(0, m_size); }

    // Rows after those held: already made, or as read.
    void append(RecordList rows);
    void append(std::unique_ptr<const detail::RawRows> rows);
    void append(RowBatch other);

private:
    std::vector<std::unique_ptr<const detail::RawRows>> m_parts;
    qsizetype m_size = 0;
};

} // namespace sd::data
