#include "studiodesk/orders/orderrow.h"

#include "studiodesk/core/appconfig.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/statements.h"
#include "studiodesk/orders/recordvalues.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace sd::orders {

namespace {

// From this many orders on, a list's rows are made by several threads.
constexpr qsizetype kParallelRows = 20000;
// The threads that make a stream's rows besides the one reading: reading stays the
// slower of the two with three, and on PostgreSQL the server wants a core too.
constexpr std::size_t kStreamThreads = 3;

unsigned mostThreads()
{
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
}

// The columns of t_orders a row reads, by position in `kFieldNames`.
enum Field : int {
    FDwid,
    FStatus,
    FBabyName,
    FBabySex,
    FBirthday,
    FPaisheDate,
    FZhizuoDwid,
    FLinkMan,
    FTel,
    FAddress,
    FQQ,
    FMSN,
    FEmail,
    FSubmitDate,
    FRemark,
    FJiage,
    FHouqi,
    FIncomeJiage,
    FZhizuoDate2,
    FXiangceDate2,
    FieldCount
};

constexpr std::array<const char *, FieldCount> kFieldNames = {
    "dwid",     "status", "baby_name", "baby_sex",     "birthday",     "paishe_date",  "zhizuo_dwid",
    "link_man", "tel",    "address",   "QQ",           "MSN",          "Email",        "submit_date",
    "remark",   "jiage",  "houqi",     "income_jiage", "zhizuo_date2", "xiangce_date2"};

// Text columns copied as they are, with the field each shows.
struct PlainColumn {
    int column;
    Field field;
};
constexpr std::array<PlainColumn, 9> kPlainColumns = {{
    {ColBabyName, FBabyName},
    {ColBabySex, FBabySex},
    {ColLinkMan, FLinkMan},
    {ColTel, FTel},
    {ColAddress, FAddress},
    {ColQQ, FQQ},
    {ColMSN, FMSN},
    {ColEmail, FEmail},
    {ColRemark, FRemark},
}};

using detail::isNull;
using detail::toDate;
using detail::toInt;
using detail::toMoney;

const gbk::SortKey &yesKey()
{
    static const gbk::SortKey key(QString::fromLatin1(kPhotoFolderYes));
    return key;
}

const QString &yesText()
{
    static const QString text = QString::fromLatin1(kPhotoFolderYes);
    return text;
}

bool isDateValue(const QVariant &v)
{
    const QMetaType t = v.metaType();
    return t == QMetaType::fromType<QDateTime>() || t == QMetaType::fromType<QDate>();
}

const gbk::SortKey &emptyKey()
{
    static const gbk::SortKey key;
    return key;
}

// A text held in a value without copying it; `spare` keeps one made for the occasion.
QStringView textOf(const QVariant &v, QString &spare)
{
    if (isNull(v)) {
        return {};
    }
    if (v.metaType() == QMetaType::fromType<QString>()) {
        return *static_cast<const QString *>(v.constData());
    }
    spare = valueText(v);
    return spare;
}

// QString::number's decimal form, written into `buffer`.
QStringView decimal(int value, std::array<char16_t, 12> &buffer)
{
    std::size_t at = buffer.size();
    auto magnitude = static_cast<unsigned>(value);
    if (value < 0) {
        magnitude = 0u - magnitude;
    }
    do {
        buffer[--at] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        buffer[--at] = u'-';
    }
    return QStringView(buffer.data() + at, static_cast<qsizetype>(buffer.size() - at));
}

} // namespace

struct OrderRowBuilder::Layout {
    std::shared_ptr<const data::Columns> columns;
    std::array<int, FieldCount> index{};
};

struct OrderRowBuilder::Scratch {
    Scratch(const QLocale &l, const QDateTime &n) : locale(l), now(n) {}
    // Copies of the builder's own, so that no two threads read one object.
    QLocale locale;
    QDateTime now;
    std::unique_ptr<Layout> layout;
    // Short dates by Julian day and short times by minute of the day: a list of many
    // orders repeats few of them, and QLocale formats slowly.
    QHash<qint64, QString> dayTexts;
    std::array<QString, 24 * 60> minuteTexts;
    std::array<RowTexts::Cell, kOrderColumnCount> cells;
    std::array<QString, kOrderColumnCount> spare;
    std::array<char16_t, 12> dwid{};
    std::array<char16_t, 12> days{};
};

// ---------------------------------------------------------------------------------------

namespace {

constexpr unsigned char kNarrow = 0;
constexpr unsigned char kWide = 1;
// Where the characters start: after the format byte and the lengths, at an even offset.
constexpr std::size_t kNarrowChars = 1 + kOrderColumnCount + 1;
constexpr std::size_t kWideChars = 2 + 2 * kOrderColumnCount;

} // namespace

RowTexts::RowTexts(const RowTexts &other)
{
    if (other.m_block != nullptr) {
        const std::size_t bytes = other.blockBytes();
        m_block = static_cast<unsigned char *>(::operator new(bytes));
        std::memcpy(m_block, other.m_block, bytes);
    }
}

RowTexts &RowTexts::operator=(const RowTexts &other)
{
    if (this != &other) {
        RowTexts copy(other);
        *this = std::move(copy);
    }
    return *this;
}

RowTexts &RowTexts::operator=(RowTexts &&other) noexcept
{
    if (this != &other) {
        ::operator delete(m_block);
        m_block = std::exchange(other.m_block, nullptr);
    }
    return *this;
}

RowTexts::~RowTexts()
{
    ::operator delete(m_block);
}

qsizetype RowTexts::size(std::size_t column) const
{
    if (column >= kOrderColumnCount) {
        throw std::out_of_range("RowTexts: no such column");
    }
    if (m_block == nullptr) {
        return 0;
    }
    if (m_block[0] == kNarrow) {
        return m_block[1 + column];
    }
    quint16 size = 0;
    std::memcpy(&size, m_block + 2 + 2 * column, sizeof size);
    return size;
}

qsizetype RowTexts::characters() const
{
    qsizetype total = 0;
    for (std::size_t c = 0; c < kOrderColumnCount; ++c) {
        total += size(c);
    }
    return total;
}

const char16_t *RowTexts::chars() const
{
    // The block is the allocator's, aligned for any type; the offset is even.
    return reinterpret_cast<const char16_t *>(m_block + (m_block[0] == kNarrow ? kNarrowChars : kWideChars));
}

std::size_t RowTexts::blockBytes() const
{
    return (m_block[0] == kNarrow ? kNarrowChars : kWideChars) + 2 * static_cast<std::size_t>(characters());
}

QStringView RowTexts::view(std::size_t column) const
{
    const qsizetype length = size(column);
    if (length == 0) {
        return {};
    }
    qsizetype offset = 0;
    for (std::size_t c = 0; c < column; ++c) {
        offset += size(c);
    }
    return QStringView(chars() + offset, length);
}

void RowTexts::assign(const std::array<Cell, kOrderColumnCount> &cells)
{
    qsizetype total = 0;
    qsizetype longest = 0;
    std::array<qsizetype, kOrderColumnCount> heads{};
    std::array<qsizetype, kOrderColumnCount> tails{};
    for (std::size_t c = 0; c < cells.size(); ++c) {
        heads[c] = std::min(cells[c].head.size(), kMaxText);
        tails[c] = std::min(cells[c].tail.size(), kMaxText - heads[c]);
        longest = std::max(longest, heads[c] + tails[c]);
        total += heads[c] + tails[c];
    }
    if (total == 0) {
        ::operator delete(m_block);
        m_block = nullptr;
        return;
    }
    const bool narrow = longest <= 0xFF;
    const std::size_t start = narrow ? kNarrowChars : kWideChars;
    auto *block = static_cast<unsigned char *>(::operator new(start + 2 * static_cast<std::size_t>(total)));
    block[0] = narrow ? kNarrow : kWide;
    auto *out = reinterpret_cast<char16_t *>(block + start);
    for (std::size_t c = 0; c < cells.size(); ++c) {
        const qsizetype length = heads[c] + tails[c];
        if (narrow) {
            block[1 + c] = static_cast<unsigned char>(length);
        } else {
            const auto wide = static_cast<quint16>(length);
            std::memcpy(block + 2 + 2 * c, &wide, sizeof wide);
        }
        out = std::copy_n(cells[c].head.utf16(), heads[c], out);
        out = std::copy_n(cells[c].tail.utf16(), tails[c], out);
    }
    if (narrow) {
        block[kNarrowChars - 1] = 0;
    } else {
        block[1] = 0;
    }
    // The cells may be views into this row's own block (set() does that): it goes only now.
    ::operator delete(m_block);
    m_block = block;
}

void RowTexts::set(std::size_t column, QStringView text)
{
    (void)size(column);
    std::array<Cell, kOrderColumnCount> cells;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        cells[c].head = c == column ? text : view(c);
    }
    assign(cells);
}

// ---------------------------------------------------------------------------------------

const gbk::SortKey *OrderRow::madeKey(int column) const
{
    if (const MadeKeys::List *list = m_keys.list()) {
        for (const auto &[c, key] : *list) {
            if (c == column) {
                return &key;
            }
        }
    }
    return nullptr;
}

const gbk::SortKey &OrderRow::sortKey(int column)
{
    if (column == ColDesigner && m_designerKey) {
        return *m_designerKey;
    }
    if (const gbk::SortKey *made = madeKey(column)) {
        return *made;
    }
    const auto c = static_cast<std::size_t>(column);
    if (texts.isEmpty(c)) {
        return emptyKey();
    }
    if (column == ColPhotoFolder && texts.view(c) == yesText()) {
        return yesKey();
    }
    MadeKeys::List &list = m_keys.list();
    list.emplace_back(column, gbk::SortKey(texts.at(c)));
    return list.back().second;
}

gbk::SortKey OrderRow::keyOf(int column) const
{
    if (column == ColDesigner && m_designerKey) {
        return *m_designerKey;
    }
    if (const gbk::SortKey *made = madeKey(column)) {
        return *made;
    }
    const auto c = static_cast<std::size_t>(column);
    if (texts.isEmpty(c)) {
        return emptyKey();
    }
    if (column == ColPhotoFolder && texts.view(c) == yesText()) {
        return yesKey();
    }
    return gbk::SortKey(texts.at(c));
}

void OrderRow::setSortKey(int column, const gbk::SortKey &key)
{
    (void)texts.isEmpty(static_cast<std::size_t>(column)); // the column's bounds
    if (column == ColDesigner) {
        m_designerKey = nullptr;
    }
    MadeKeys::List &list = m_keys.list();
    for (auto &[c, made] : list) {
        if (c == column) {
            made = key;
            return;
        }
    }
    list.emplace_back(column, key);
}

bool OrderRow::hasSortKey(int column) const
{
    const auto c = static_cast<std::size_t>(column);
    return (column == ColDesigner && m_designerKey) || madeKey(column) != nullptr || texts.isEmpty(c) ||
           (column == ColPhotoFolder && texts.view(c) == yesText());
}

// ---------------------------------------------------------------------------------------

namespace {

// The key of a staff name, made once for the program's life: rows point at it. The keys
// are owned here and freed with the program's statics, after every list is gone.
const gbk::SortKey *keptStaffKey(const QString &name)
{
    static std::mutex guard;
    static QHash<QString, std::shared_ptr<const gbk::SortKey>> kept;
    const std::lock_guard<std::mutex> lock(guard);
    std::shared_ptr<const gbk::SortKey> &key = kept[name];
    if (!key)
        key = std::make_shared<const gbk::SortKey>(name);
    return key.get();
}

} // namespace

StaffNames::StaffNames(const data::RecordList &staff)
{
    QHash<int, Entry> entries;
    entries.reserve(staff.size());
    for (const data::Record &r : staff) {
        const QString name = gbk::cut(r.text(u"name"), kDesignerNameBytes);
        entries.insert(r.integer(u"dwid"), Entry{name, keptStaffKey(name)});
    }
    m_entries = std::make_shared<const QHash<int, Entry>>(std::move(entries));
}

StaffNames StaffNames::load(data::Database &db)
{
    return StaffNames(data::allStaff(db));
}

const QString &StaffNames::name(int dwid) const
{
    static const QString none;
    const auto it = m_entries->constFind(dwid);
    return it == m_entries->cend() ? none : it->name;
}

const gbk::SortKey &StaffNames::key(int dwid) const
{
    static const gbk::SortKey none;
    const auto it = m_entries->constFind(dwid);
    return it == m_entries->cend() ? none : *it->key;
}

const gbk::SortKey *StaffNames::keptKey(int dwid) const
{
    const auto it = m_entries->constFind(dwid);
    return it == m_entries->cend() ? nullptr : it->key;
}

// ---------------------------------------------------------------------------------------

QString valueText(const QVariant &value, const QLocale &locale)
{
    if (isNull(value)) {
        return {};
    }
    const QMetaType type = value.metaType();
    if (type == QMetaType::fromType<QDateTime>()) {
        const QDateTime dt = value.toDateTime();
        if (!dt.isValid()) {
            return {};
        }
        QString text = locale.toString(dt.date(), QLocale::ShortFormat);
        if (dt.time() != QTime(0, 0)) {
            text += QLatin1Char(' ') + locale.toString(dt.time(), QLocale::ShortFormat);
        }
        return text;
    }
    if (type == QMetaType::fromType<QDate>()) {
        return locale.toString(value.toDate(), QLocale::ShortFormat);
    }
    if (type == QMetaType::fromType<Money>()) {
        return value.value<Money>().toString();
    }
    // Numbers in plain decimal, never with the locale's group separators.
    return value.toString();
}

// ---------------------------------------------------------------------------------------

OrderRowBuilder::OrderRowBuilder(StaffNames staff, QDateTime serverNow, DirectoryProbe probe)
    : m_staff(std::move(staff)), m_serverNow(std::move(serverNow)), m_probe(std::move(probe)),
      m_scratch(std::make_unique<Scratch>(m_locale, m_serverNow))
{
}

OrderRowBuilder::~OrderRowBuilder() = default;

void OrderRowBuilder::setStaff(StaffNames staff)
{
    m_staff = std::move(staff);
}

const OrderRowBuilder::Layout &OrderRowBuilder::layoutFor(Scratch &scratch, const data::Record &order)
{
    if (order.isEmpty()) {
        throw data::DatabaseError(data::DatabaseError::Kind::Schema, QStringLiteral("没有订单记录"));
    }
    // Every row of one result shares its Columns, so the names are looked up once per
    // result instead of twenty times per row.
    if (scratch.layout && scratch.layout->columns.get() == &order.columns()) {
        return *scratch.layout;
    }
    auto layout = std::make_unique<Layout>();
    layout->columns = order.sharedColumns();
    for (int f = 0; f < FieldCount; ++f) {
        const QString name = QString::fromLatin1(kFieldNames.at(static_cast<std::size_t>(f)));
        const int i = layout->columns->indexOf(name);
        if (i < 0) {
            throw data::DatabaseError(data::DatabaseError::Kind::Schema,
                                      QStringLiteral("查询结果中没有字段 %1").arg(name));
        }
        layout->index.at(static_cast<std::size_t>(f)) = i;
    }
    scratch.layout = std::move(layout);
    return *scratch.layout;
}

void OrderRowBuilder::setDateCell(Scratch &scratch, RowTexts::Cell &cell, QString &spare, const QVariant &value) const
{
    cell = {};
    if (!isDateValue(value)) {
        cell.head = textOf(value, spare);
    } else if (const std::optional<QDateTime> dt = toDate(value)) {
        const QDate day = dt->date();
        auto it = scratch.dayTexts.find(day.toJulianDay());
        if (it == scratch.dayTexts.end()) {
            it = scratch.dayTexts.insert(day.toJulianDay(), scratch.locale.toString(day, QLocale::ShortFormat));
        }
        cell.head = *it;
        const QTime time = dt->time();
        if (time != QTime(0, 0)) {
            const int minuteOfDay = time.hour() * 60 + time.minute();
            QString &minute = scratch.minuteTexts.at(static_cast<std::size_t>(minuteOfDay));
            if (minute.isEmpty()) {
                minute =
                    QLatin1Char(' ') + scratch.locale.toString(QTime(time.hour(), time.minute()), QLocale::ShortFormat);
            }
            cell.tail = minute;
        }
    }
}

void OrderRowBuilder::make(Scratch &scratch, OrderRow &row, const data::Record &order,
                           const std::optional<QString> &root) const
{
    const Layout &layout = layoutFor(scratch, order);
    const QList<QVariant> &values = order.values();
    const auto field = [&](Field f) -> const QVariant & {
        return values.at(layout.index.at(static_cast<std::size_t>(f)));
    };
    auto &cells = scratch.cells;
    const auto cell = [&](int column) -> RowTexts::Cell & { return cells.at(static_cast<std::size_t>(column)); };
    const auto spare = [&](int column) -> QString & { return scratch.spare.at(static_cast<std::size_t>(column)); };
    cells = {};

    row.dwid = toInt(field(FDwid));
    stages::StageDates dates; // daysInStage reads only the two latest-entry dates
    dates.zhizuo2 = toDate(field(FZhizuoDate2));
    dates.xiangce2 = toDate(field(FXiangceDate2));
    row.stageDays = stages::daysInStage(toInt(field(FStatus)), dates, scratch.now);
    row.icon = stages::paymentIcon(toMoney(field(FJiage)), toMoney(field(FHouqi)), toMoney(field(FIncomeJiage)));

    cell(ColDwid).head = decimal(row.dwid, scratch.dwid);
    cell(ColStageDays).head = decimal(row.stageDays, scratch.days);
    for (const PlainColumn &p : kPlainColumns) {
        cell(p.column).head = textOf(field(p.field), spare(p.column));
    }
    setDateCell(scratch, cell(ColBirthday), spare(ColBirthday), field(FBirthday));
    setDateCell(scratch, cell(ColPaisheDate), spare(ColPaisheDate), field(FPaisheDate));
    setDateCell(scratch, cell(ColSubmitDate), spare(ColSubmitDate), field(FSubmitDate));

    const QVariant &designer = field(FZhizuoDwid);
    if (!isNull(designer)) {
        cell(ColDesigner).head = m_staff.name(designer.toInt());
        row.setDesignerKey(m_staff.keptKey(designer.toInt()));
    }

    if (root && m_probe) {
        static const QString none;
        const QVariant &nameValue = field(FBabyName);
        const QString &babyName = isNull(nameValue) ? none
                                  : nameValue.metaType() == QMetaType::fromType<QString>()
                                      ? *static_cast<const QString *>(nameValue.constData())
                                      : spare(ColBabyName);
        if (isPlainFolderName(babyName) && m_probe(photoFolderPath(*root, babyName, row.dwid))) {
            cell(ColPhotoFolder).head = yesText();
        }
    }
    row.texts.assign(cells);
}

OrderRow OrderRowBuilder::build(const data::Record &order)
{
    OrderRow row;
    make(*m_scratch, row, order, photoRoot(appConfig()));
    return row;
}

std::vector<OrderRow> OrderRowBuilder::build(const data::RecordList &orders)
{
    const std::optional<QString> root = photoRoot(appConfig());
    std::vector<OrderRow> rows(static_cast<std::size_t>(orders.size()));
    // Each result's columns are checked here, so that a missing one throws on this thread.
    const data::Columns *checked = nullptr;
    for (const data::Record &order : orders) {
        if (order.isEmpty() || &order.columns() != checked) {
            layoutFor(*m_scratch, order);
            checked = &order.columns();
        }
    }
    const auto makeRange = [&](Scratch &scratch, qsizetype from, qsizetype to) {
        for (qsizetype i = from; i < to; ++i) {
            make(scratch, rows[static_cast<std::size_t>(i)], orders.at(i), root);
        }
    };
    // A long list is made by several threads, each a stretch of it: the rows share nothing
    // they change, and the photo probe runs for many rows at once (the disk's is safe to).
    const unsigned threads = orders.size() < kParallelRows ? 1u : mostThreads();
    const qsizetype stretch = (orders.size() + threads - 1) / threads;
    onThreads(threads, [&](Scratch &scratch, unsigned t) {
        const qsizetype from = std::min(orders.size(), stretch * t);
        makeRange(scratch, from, std::min(orders.size(), from + stretch));
    });
    return rows;
}

struct OrderRowBuilder::Stream::Part {
    data::RowBatch orders;
    data::RecordList records;
    std::vector<OrderRow> rows;
    std::exception_ptr error;
};

OrderRowBuilder::Stream::Stream(OrderRowBuilder &builder, bool keepRecords)
    : m_builder(builder), m_keepRecords(keepRecords), m_root(photoRoot(appConfig()))
{
}

OrderRowBuilder::Stream::~Stream()
{
    {
        const std::lock_guard<std::mutex> lock(m_guard);
        m_taken = m_parts.size();
    }
    close();
}

void OrderRowBuilder::Stream::close()
{
    {
        const std::lock_guard<std::mutex> lock(m_guard);
        m_closed = true;
    }
    m_added.notify_all();
    for (std::thread &w : m_workers)
        w.join();
    m_workers.clear();
}

void OrderRowBuilder::Stream::add(data::RowBatch orders)
{
    if (orders.isEmpty())
        return;
    std::size_t waiting = 0;
    {
        const std::lock_guard<std::mutex> lock(m_guard);
        m_parts.push_back(Part{std::move(orders), {}, {}, {}});
        waiting = m_parts.size() - m_taken;
    }
    m_added.notify_one();
    // One thread more while parts wait, up to kStreamThreads.
    if (waiting > 0 && m_workers.size() < kStreamThreads) {
        while (m_builder.m_threadScratch.size() <= m_workers.size())
            m_builder.m_threadScratch.push_back(std::make_unique<Scratch>(m_builder.m_locale, m_builder.m_serverNow));
        Scratch &scratch = *m_builder.m_threadScratch[m_workers.size()];
        m_workers.emplace_back([this, &scratch] { work(scratch); });
    }
}

OrderRowBuilder::Stream::Part *OrderRowBuilder::Stream::takePart(bool wait)
{
    std::unique_lock<std::mutex> lock(m_guard);
    if (wait)
        m_added.wait(lock, [this] { return m_taken < m_parts.size() || m_closed; });
    if (m_taken >= m_parts.size())
        return nullptr;
    return &m_parts[m_taken++];
}

void OrderRowBuilder::Stream::work(Scratch &scratch)
{
    while (Part *part = takePart(true))
        make(scratch, *part);
}

void OrderRowBuilder::Stream::make(Scratch &scratch, Part &part) const
{
    try {
        // The batch itself is freed where it was read, by finish(): its blocks come from the
        // reading thread's heap, and freeing them here would contend for that heap's lock
        // with the reading.
        data::RecordList orders = part.orders.records();
        part.rows.resize(static_cast<std::size_t>(orders.size()));
        for (qsizetype i = 0; i < orders.size(); ++i)
            m_builder.make(scratch, part.rows[static_cast<std::size_t>(i)], orders.at(i), m_root);
        if (m_keepRecords)
            part.records = std::move(orders);
    } catch (...) {
        part.error = std::current_exception();
    }
}

std::vector<OrderRow> OrderRowBuilder::Stream::finish(data::RecordList *records)
{
    // This thread makes what still waits, then the others are done.
    while (Part *part = takePart(false))
        make(*m_builder.m_scratch, *part);
    close();
    std::size_t count = 0;
    for (const Part &part : m_parts) {
        if (part.error)
            std::rethrow_exception(part.error);
        count += part.rows.size();
    }
    std::vector<OrderRow> rows;
    rows.reserve(count);
    for (Part &part : m_parts) {
        std::move(part.rows.begin(), part.rows.end(), std::back_inserter(rows));
        if (records && m_keepRecords)
            records->append(std::move(part.records));
    }
    m_parts.clear();
    m_taken = 0;
    return rows;
}

void OrderRowBuilder::onThreads(unsigned threads, const std::function<void(Scratch &, unsigned)> &work)
{
    if (threads <= 1) {
        work(*m_scratch, 0);
        return;
    }
    while (m_threadScratch.size() + 1 < threads)
        m_threadScratch.push_back(std::make_unique<Scratch>(m_locale, m_serverNow));
    std::vector<std::thread> workers;
    std::vector<std::exception_ptr> errors(threads);
    const auto guarded = [&](Scratch &scratch, unsigned t) {
        try {
            work(scratch, t);
        } catch (...) {
            errors[t] = std::current_exception();
        }
    };
    for (unsigned t = 1; t < threads; ++t)
        workers.emplace_back(guarded, std::ref(*m_threadScratch[t - 1]), t);
    guarded(*m_scratch, 0);
    for (std::thread &w : workers)
        w.join();
    for (const std::exception_ptr &e : errors) {
        if (e)
            std::rethrow_exception(e);
    }
}

} // namespace sd::orders
