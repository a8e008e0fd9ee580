#include "studiodesk/data/rowbatch.h"

#include <algorithm>
#include <utility>

namespace sd::data {

namespace {

// Rows made already (those a cursor took in to free the connection, say).
class MadeRows final : public detail::RawRows {
public:
    explicit MadeRows(RecordList rows) : m_rows(std::move(rows)) {}
    qsizetype size() const override { return m_rows.size(); }
    void convert(qsizetype from, qsizetype to, RecordList &out) const override
    {
        out.append(m_rows.sliced(from, to - from));
    }

private:
    RecordList m_rows;
};

} // namespace

RowBatch::RowBatch() = default;
RowBatch::~RowBatch() = default;
RowBatch::RowBatch(RowBatch &&other) noexcept
    : m_parts(std::move(other.m_parts)), m_size(std::exchange(other.m_size, 0))
{
}

RowBatch &RowBatch::operator=(RowBatch &&other) noexcept
{
    if (this != &other) {
        m_parts = std::move(other.m_parts);
        m_size = std::exchange(other.m_size, 0);
    }
    return *this;
}

RecordList RowBatch::records(qsizetype from, qsizetype to) const
{
    from = std::clamp<qsizetype>(from, 0, m_size);
    to = std::clamp<qsizetype>(to, from, m_size);
    RecordList out;
    out.reserve(to - from);
    qsizetype start = 0;
    for (const auto &part : m_parts) {
        const qsizetype end = start + part->size();
        if (end > from && start < to)
            part->convert(std::max(from, start) - start, std::min(to, end) - start, out);
        start = end;
    }
    return out;
}

void RowBatch::append(RecordList rows)
{
    if (!rows.isEmpty())
        append(std::make_unique<const MadeRows>(std::move(rows)));
}

void RowBatch::append(std::unique_ptr<const detail::RawRows> rows)
{
    if (!rows || rows->size() == 0)
        return;
    m_size += rows->size();
    m_parts.push_back(std::move(rows));
}

void RowBatch::append(RowBatch other)
{
    for (auto &part : other.m_parts)
        append(std::move(part));
}

} // namespace sd::data
