#include "report/builder.h"

#include "report/textlayout.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace sd::report {

namespace {

// SUM or AVG over the data rows: exact while every value is a decimal that fits 64 bits.
struct Accumulator {
    Aggregate kind = Aggregate::Sum;
    Decimal exact;
    bool exactSoFar = true;
    double real = 0;
    std::int64_t count = 0;

    void add(const Value &v)
    {
        const auto number = v.toNumber();
        if (!number)
            return; // Null, Undefined and texts that are no numbers do not count
        ++count;
        real += number->toDouble();
        if (!exactSoFar)
            return;
        if (number->kind() == Value::Kind::Decimal) {
            if (const auto sum = exact.plus(number->asDecimal())) {
                exact = *sum;
                return;
            }
        }
        exactSoFar = false;
    }

    Value result() const
    {
        const Value total = exactSoFar ? Value::decimal(exact) : Value::real(real);
        if (kind == Aggregate::Sum)
            return total;
        return divide(total, Value::integer(count)); // Undefined over no values
    }
};

struct ObjectState {
    std::vector<qsizetype> columns; // per field of the text: the row's column, or -1
    std::vector<Accumulator> accumulators;
};

// A text completed after the last row: where its item is, and what it saw of its row.
struct Pending {
    qsizetype page = 0;
    qsizetype item = 0;
    qsizetype object = 0;
    int pageNumber = 0;
    std::vector<Value> snapshot; // by field index; only the fields outside aggregates
};

class ItemScope final : public Scope {
public:
    const QVariantList *row = nullptr;
    const std::vector<Value> *snapshot = nullptr;
    const ObjectState *state = nullptr;
    std::int64_t rows = 0;
    int page = 0;
    int pages = 0;
    QDate date;

    Value field(qsizetype index) const override
    {
        if (snapshot)
            return (*snapshot)[static_cast<std::size_t>(index)];
        const qsizetype column = state->columns[static_cast<std::size_t>(index)];
        if (!row || column < 0 || column >= row->size())
            return {};
        return Value::fromVariant(row->at(column));
    }
    Value aggregate(qsizetype slot) const override
    {
        return state->accumulators[static_cast<std::size_t>(slot)].result();
    }
    std::int64_t rowCount() const override { return rows; }
    int pageNumber() const override { return page; }
    int totalPages() const override { return pages; }
    QDate today() const override { return date; }
};

class Builder final {
public:
    Builder(const Template &t, DataSource *rows, const BuildOptions &options)
        : m_template(t), m_source(rows), m_options(options)
    {
        const PageSetup &page = t.page();
        m_printableHeight = page.size.height() - page.margins.top() - page.margins.bottom();
        m_pageHeader = t.bandIndex(BandKind::PageHeader);
        m_columnHeader = t.bandIndex(BandKind::ColumnHeader);
        m_data = t.bandIndex(BandKind::Data);
        m_dataFooter = t.bandIndex(BandKind::DataFooter);
        m_pageFooter = t.bandIndex(BandKind::PageFooter);
        m_footerTop = m_printableHeight - (m_pageFooter >= 0 ? band(m_pageFooter).height : 0);
        for (qsizetype b : {m_columnHeader, m_data, m_dataFooter}) {
            if (b >= 0) {
                m_bodyTop = band(b).y;
                break;
            }
        }
    }

    std::optional<Document> run(QString *error)
    {
        if (!bindColumns(error))
            return std::nullopt;
        makeLooks();
        if (!tell())
            return cancelled(error);
        startPage();
        if (m_data >= 0 && m_source) {
            const int every = std::max(1, m_options.progressEvery);
            QVariantList next;
            while (m_source->next(next)) {
                m_row.swap(next);
                ++m_rowCount;
                if (m_columnHeader >= 0 && !m_headerPrinted) {
                    makeRoom(band(m_columnHeader).height + band(m_data).height);
                    placeBody(m_columnHeader);
                } else {
                    makeRoom(band(m_data).height);
                }
                placeBody(m_data);
                accumulate();
                if (m_rowCount % every == 0 && !tell())
                    return cancelled(error);
            }
        }
        if (!tell())
            return cancelled(error);
        m_totalsDone = true;
        if (m_columnHeader >= 0 && !m_headerPrinted) {
            makeRoom(band(m_columnHeader).height);
            placeBody(m_columnHeader);
        }
        if (m_dataFooter >= 0) {
            makeRoom(band(m_dataFooter).height);
            placeBody(m_dataFooter);
        }
        finishPage();
        completePending();
        return std::move(m_document);
    }

private:
    const Band &band(qsizetype i) const { return m_template.bands()[i]; }

    bool tell() const
    {
        if (!m_options.progress)
            return true;
        return m_options.progress(m_rowCount, m_source ? m_source->expectedRows() : 0);
    }

    static std::optional<Document> cancelled(QString *error)
    {
        if (error)
            *error = cancelledError();
        return std::nullopt;
    }

    bool bindColumns(QString *error)
    {
        const QStringList columns = m_source ? m_source->columns() : QStringList();
        const QList<ReportObject> &objects = m_template.objects();
        m_states.resize(static_cast<std::size_t>(objects.size()));
        for (qsizetype i = 0; i < objects.size(); ++i) {
            const ReportObject &o = objects[i];
            ObjectState &s = m_states[static_cast<std::size_t>(i)];
            for (const FieldRef &f : o.text.fields()) {
                qsizetype column = -1;
                for (qsizetype c = 0; c < columns.size() && column < 0; ++c) {
                    if (columns[c].compare(f.column, Qt::CaseInsensitive) == 0)
                        column = c;
                }
                if (m_source && column < 0) {
                    if (error)
                        *error = QStringLiteral("%1: the query %2 has no column \"%3\"")
                                     .arg(o.name.isEmpty() ? QStringLiteral("object #%1").arg(i + 1) : o.name,
                                          f.dataset, f.column);
                    return false;
                }
                s.columns.push_back(column);
            }
            for (qsizetype slot = 0; slot < o.text.aggregateCount(); ++slot)
                s.accumulators.push_back(Accumulator{o.text.aggregateKind(slot), {}, true, 0, 0});
        }
        return true;
    }

    void accumulate()
    {
        const QList<ReportObject> &objects = m_template.objects();
        for (qsizetype i = 0; i < objects.size(); ++i) {
            const ReportObject &o = objects[i];
            if (o.text.aggregateCount() == 0)
                continue;
            ObjectState &s = m_states[static_cast<std::size_t>(i)];
            const ItemScope scope = scopeFor(s);
            for (qsizetype slot = 0; slot < o.text.aggregateCount(); ++slot)
                s.accumulators[static_cast<std::size_t>(slot)].add(o.text.aggregateArgument(slot, scope));
        }
    }

    ItemScope scopeFor(const ObjectState &s) const
    {
        ItemScope scope;
        scope.row = m_rowCount > 0 ? &m_row : nullptr;
        scope.state = &s;
        scope.rows = m_rowCount;
        scope.page = static_cast<int>(m_document.pages.size());
        scope.pages = m_totalsDone && m_finished ? static_cast<int>(m_document.pages.size()) : 0;
        scope.date = m_options.today;
        return scope;
    }

    void startPage()
    {
        Page page;
        page.size = m_template.page().size;
        // Pages of one report hold about as many items as the one before: room for them at
        // once spares the list its growing (and the heap the blocks it grew out of).
        if (!m_document.pages.isEmpty())
            page.items.reserve(m_document.pages.last().items.size());
        m_document.pages.append(std::move(page));
        m_cursor = m_bodyTop;
        m_bodyUsed = false;
        if (m_pageHeader >= 0)
            placeBand(m_pageHeader, band(m_pageHeader).y);
    }

    void finishPage()
    {
        if (m_pageFooter >= 0)
            placeBand(m_pageFooter, m_footerTop);
        // A finished page gets no more items: a list that grew beyond them, or started with
        // more room than it used (the last page), gives the rest back.
        m_document.pages.last().items.squeeze();
    }

    // A new page when `height` more does not fit below what the page holds; the column
    // header comes again at its top once it has been printed.
    void makeRoom(double height)
    {
        if (!m_bodyUsed || m_cursor + height <= m_footerTop + 1e-6)
            return;
        finishPage();
        startPage();
        if (m_columnHeader >= 0 && m_headerPrinted)
            placeBody(m_columnHeader);
    }

    void placeBody(qsizetype b)
    {
        placeBand(b, m_cursor);
        m_cursor += band(b).height;
        m_bodyUsed = true;
        if (b == m_columnHeader)
            m_headerPrinted = true;
    }

    void placeBand(qsizetype b, double top)
    {
        const double shift = top - band(b).y;
        const QList<ReportObject> &objects = m_template.objects();
        for (qsizetype i = 0; i < objects.size(); ++i) {
            if (objects[i].band == b)
                placeObject(i, shift);
        }
    }

    void placeObject(qsizetype index, double shift)
    {
        const ReportObject &o = m_template.objects()[index];
        // An optional picture that was not to be had prints nothing at all.
        if (o.kind == ObjectKind::Picture && o.picture.isNull())
            return;
        const QMarginsF &margins = m_template.page().margins;
        Item item = m_looks[static_cast<std::size_t>(index)];
        item.rect = o.rect.translated(margins.left(), margins.top() + shift);
        Page &page = m_document.pages.last();
        if (o.kind == ObjectKind::Text) {
            const ObjectState &s = m_states[static_cast<std::size_t>(index)];
            if (o.text.needsTotalPages() || (o.text.needsTotals() && !m_totalsDone)) {
                Pending p{m_document.pages.size() - 1,
                          page.items.size(),
                          index,
                          static_cast<int>(m_document.pages.size()),
                          {}};
                p.snapshot.resize(static_cast<std::size_t>(o.text.fields().size()));
                const ItemScope scope = scopeFor(s);
                for (qsizetype f : o.text.rowFields())
                    p.snapshot[static_cast<std::size_t>(f)] = scope.field(f);
                m_pending.push_back(std::move(p));
            } else {
                fill(item, o, scopeFor(s));
            }
        }
        page.items.append(std::move(item));
    }

    // Per template object, an item of its look: every item made from the object is a copy,
    // sharing it.
    void makeLooks()
    {
        for (const ReportObject &o : m_template.objects()) {
            Item look;
            switch (o.kind) {
            case ObjectKind::Text:
                look.setKind(Item::Kind::Text);
                look.setStyle(o.style);
                look.setClip(!o.autoWidth);
                break;
            case ObjectKind::Line:
                look.setKind(Item::Kind::Line);
                break;
            case ObjectKind::Picture:
                look.setKind(Item::Kind::Picture);
                look.setImage(o.picture);
                break;
            }
            look.setName(o.name);
            m_looks.push_back(std::move(look));
        }
    }

    void fill(Item &item, const ReportObject &o, const Scope &scope) const
    {
        const QString text = o.text.render(scope, o.format, m_options.locale, m_options.undefinedText);
        const LaidOutText laid = layoutText(text, item.rect, o.style, o.wordWrap, o.autoWidth);
        item.rect = laid.rect;
        item.text = laid.lines.size() == 1 ? laid.lines.front() : laid.lines.join(QLatin1Char('\n'));
    }

    void completePending()
    {
        m_finished = true;
        for (const Pending &p : m_pending) {
            const ObjectState &s = m_states[static_cast<std::size_t>(p.object)];
            ItemScope scope = scopeFor(s);
            scope.snapshot = &p.snapshot;
            scope.page = p.pageNumber;
            fill(m_document.pages[p.page].items[p.item], m_template.objects()[p.object], scope);
        }
    }

    const Template &m_template;
    DataSource *m_source;
    const BuildOptions &m_options;
    Document m_document;
    std::vector<ObjectState> m_states;
    std::vector<Item> m_looks; // by object
    std::vector<Pending> m_pending;
    QVariantList m_row;
    std::int64_t m_rowCount = 0;
    qsizetype m_pageHeader = -1, m_columnHeader = -1, m_data = -1, m_dataFooter = -1, m_pageFooter = -1;
    double m_printableHeight = 0;
    double m_footerTop = 0;
    double m_bodyTop = 0;
    double m_cursor = 0;
    bool m_bodyUsed = false;
    bool m_headerPrinted = false;
    bool m_totalsDone = false;
    bool m_finished = false;
};

} // namespace

QString cancelledError()
{
    return QStringLiteral("cancelled");
}

std::optional<Document> buildReport(const Template &report, DataSource *rows, const BuildOptions &options,
                                    QString *error)
{
    Builder builder(report, rows, options);
    return builder.run(error);
}

} // namespace sd::report
