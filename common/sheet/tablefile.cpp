#include "common/sheet/tablefile.h"

#include "common/privatefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sd::sheet {

namespace {

constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";
// What the CSV writer gathers before it writes to the file.
constexpr qsizetype kCsvChunk = 1 << 16;

QString shown(const QString &path)
{
    return QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

QString writeError(const QString &path, const QString &why)
{
    return QStringLiteral("不能写入 %1：%2").arg(shown(path), why);
}

// The new file beside the one asked for, removed again unless it is renamed over it.
class Replacement final {
public:
    explicit Replacement(QString path) : m_path(std::move(path)) {}
    ~Replacement()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (!m_name.isEmpty())
            ::unlink(m_name.constData());
    }
    Replacement(const Replacement &) = delete;
    Replacement &operator=(const Replacement &) = delete;

    bool open(QString &error)
    {
        if (const QString refusal = writeRefusal(m_path); !refusal.isEmpty()) {
            error = refusal;
            return false;
        }
        struct stat existing {};
        const QByteArray target = QFile::encodeName(QFileInfo(m_path).absoluteFilePath());
        const bool exists = ::lstat(target.constData(), &existing) == 0;
        // A file replaced keeps its rights; a new one gets those of the studio's files
        // there (it holds the families' addresses and numbers).
        const unsigned mode = exists ? (existing.st_mode & 0777U) : newFileMode(QFileInfo(m_path).absolutePath());
        QByteArray name = target + ".XXXXXX";
        m_fd = ::mkostemp(name.data(), O_CLOEXEC);
        if (m_fd < 0) {
            error = writeError(m_path, systemError(errno));
            return false;
        }
        m_name = name;
        (void)::fchmod(m_fd, static_cast<mode_t>(mode));
        return true;
    }

    int fd() const { return m_fd; }
    const QByteArray &name() const { return m_name; }
    // For a writer that opens the file by its name.
    void closeDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = -1;
    }

    bool write(const QByteArray &bytes, QString &error)
    {
        qsizetype done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::write(m_fd, bytes.constData() + done, static_cast<std::size_t>(bytes.size() - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0) {
                error = writeError(m_path, systemError(n < 0 ? errno : ENOSPC));
                return false;
            }
            done += n;
        }
        return true;
    }

    // Onto the disk, then under the name asked for.
    bool commit(QString &error)
    {
        if (m_fd < 0)
            m_fd = ::open(m_name.constData(), O_RDONLY | O_CLOEXEC);
        if (m_fd < 0 || ::fsync(m_fd) != 0) {
            error = writeError(m_path, systemError(errno));
            return false;
        }
        ::close(m_fd);
        m_fd = -1;
        if (::rename(m_name.constData(), QFile::encodeName(QFileInfo(m_path).absoluteFilePath()).constData()) != 0) {
            error = writeError(m_path, systemError(errno));
            return false;
        }
        m_name.clear();
        return true;
    }

private:
    QString m_path;
    QByteArray m_name;
    int m_fd = -1;
};

WriteOutcome failed(QString error)
{
    return {WriteOutcome::State::Failed, std::move(error)};
}

WriteOutcome cancelled()
{
    return {WriteOutcome::State::Cancelled, {}};
}

bool goOn(const WriteProgress &progress, qsizetype written, qsizetype total)
{
    return !progress || progress(written, total);
}

QList<Cell> captionCells(const Table &table)
{
    QList<Cell> captions;
    for (const Column &c : table.columns)
        captions.append(Cell::text(c.caption));
    return captions;
}

WriteOutcome writeCsv(Replacement &file, const Table &table, const Rows &rows, const WriteProgress &progress)
{
    QString error;
    QByteArray chunk(kUtf8Mark);
    if (!table.title.isEmpty())
        chunk += csvLine({Cell::text(table.title)}).toUtf8();
    for (const QString &note : table.notes)
        chunk += csvLine({Cell::text(note)}).toUtf8();
    chunk += csvLine(captionCells(table)).toUtf8();
    const qsizetype total = rows.count();
    QList<Cell> cells;
    for (qsizetype r = 0; r < total; ++r) {
        if (r % kProgressRows == 0 && !goOn(progress, r, total))
            return cancelled();
        rows.cells(r, cells);
        chunk += csvLine(cells).toUtf8();
        if (chunk.size() >= kCsvChunk) {
            if (!file.write(chunk, error))
                return failed(error);
            chunk.clear();
        }
    }
    if (!file.write(chunk, error))
        return failed(error);
    if (!goOn(progress, total, total))
        return cancelled();
    if (!file.commit(error))
        return failed(error);
    return {WriteOutcome::State::Written, {}};
}

// A spreadsheet cell holds at most 32767 characters; a longer text (a remark can be
// twice that) is cut there rather than failing the whole file.
QString cellText(const QString &text)
{
    constexpr qsizetype kMaxCellText = 32767;
    if (text.size() <= kMaxCellText)
        return text;
    QString cut = text.left(kMaxCellText);
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

// The workbook and its formats, closed (and so written) once.
class Workbook final {
public:
    explicit Workbook(const QByteArray &name)
    {
        lxw_workbook_options options{};
        // Each row goes to the library's temporary file once it is complete, so that a long
        // list does not hold all its cells twice in memory.
        options.constant_memory = LXW_TRUE;
        m_book = workbook_new_opt(name.constData(), &options);
        if (!m_book)
            return;
        m_sheet = workbook_add_worksheet(m_book, nullptr);
        m_title = workbook_add_format(m_book);
        format_set_bold(m_title);
        format_set_font_size(m_title, 14);
        m_caption = workbook_add_format(m_book);
        format_set_bold(m_caption);
        m_amount = workbook_add_format(m_book);
        format_set_num_format(m_amount, "0.00");
        m_date = workbook_add_format(m_book);
        format_set_num_format(m_date, "yyyy/m/d");
        m_dateTime = workbook_add_format(m_book);
        format_set_num_format(m_dateTime, "yyyy/m/d hh:mm");
    }
    ~Workbook()
    {
        // A cancelled or failed writing is dropped unwritten: closing would first write
        // all the rows so far.
        if (m_book)
            lxw_workbook_free(m_book);
    }
    Workbook(const Workbook &) = delete;
    Workbook &operator=(const Workbook &) = delete;

    bool isOpen() const { return m_book != nullptr && m_sheet != nullptr; }

    void setWidth(lxw_col_t column, int pixels) const
    {
        worksheet_set_column_pixels(m_sheet, column, column, static_cast<uint32_t>(pixels), nullptr);
    }
    void freezeAbove(lxw_row_t row) const { worksheet_freeze_panes(m_sheet, row, 0); }

    lxw_error write(lxw_row_t row, lxw_col_t column, const Cell &cell, lxw_format *textFormat = nullptr) const
    {
        switch (cell.kind()) {
        case CellKind::Empty:
            return LXW_NO_ERROR;
        case CellKind::Text: {
            const QByteArray text = cellText(cell.textValue()).toUtf8();
            return worksheet_write_string(m_sheet, row, column, text.constData(), textFormat);
        }
        case CellKind::Integer:
            return worksheet_write_number(m_sheet, row, column, static_cast<double>(cell.number()), nullptr);
        case CellKind::Amount:
            // Hundredths over a hundred: the nearest number to the exact amount, which the
            // library writes with the fewest digits that read back as it (0.3, not
            // 0.30000000000000004), so no binary noise reaches the sheet.
            return worksheet_write_number(m_sheet, row, column, static_cast<double>(cell.number()) / 100.0, m_amount);
        case CellKind::Date:
        case CellKind::DateTime:
            return writeDate(row, column, cell);
        }
        return LXW_NO_ERROR;
    }

    lxw_format *titleFormat() const { return m_title; }
    lxw_format *captionFormat() const { return m_caption; }

    // Writes the file.
    lxw_error close()
    {
        const lxw_error result = workbook_close(m_book);
        m_book = nullptr;
        return result;
    }

private:
    lxw_error writeDate(lxw_row_t row, lxw_col_t column, const Cell &cell) const
    {
        const QDate day = cell.day();
        // Spreadsheet dates start in 1900; an earlier day is written as it reads.
        if (day.year() < 1900)
            return worksheet_write_string(m_sheet, row, column, csvField(cell).toUtf8().constData(), nullptr);
        const QTime time = cell.time();
        lxw_datetime when{day.year(),  day.month(),   day.day(),
                          time.hour(), time.minute(), static_cast<double>(time.second())};
        return worksheet_write_datetime(m_sheet, row, column, &when,
                                        cell.kind() == CellKind::Date ? m_date : m_dateTime);
    }

    lxw_workbook *m_book = nullptr;
    lxw_worksheet *m_sheet = nullptr;
    lxw_format *m_title = nullptr;
    lxw_format *m_caption = nullptr;
    lxw_format *m_amount = nullptr;
    lxw_format *m_date = nullptr;
    lxw_format *m_dateTime = nullptr;
};

QString libraryError(lxw_error error)
{
    // The library fails mostly on a file operation, whose own reason is the better one.
    if (errno != 0)
        return systemError(errno);
    return QString::fromUtf8(lxw_strerror(error));
}

WriteOutcome writeXlsx(Replacement &file, const QString &path, const Table &table, const Rows &rows,
                       const WriteProgress &progress)
{
    file.closeDescriptor();
    QString error;
    errno = 0;
    Workbook book(file.name());
    if (!book.isOpen())
        return failed(writeError(path, libraryError(LXW_ERROR_MEMORY_MALLOC_FAILED)));
    for (qsizetype c = 0; c < table.columns.size(); ++c)
        book.setWidth(static_cast<lxw_col_t>(c), table.columns.at(c).width);

    lxw_row_t row = 0;
    lxw_error result = LXW_NO_ERROR;
    const auto put = [&](lxw_col_t column, const Cell &cell, lxw_format *format = nullptr) {
        if (result == LXW_NO_ERROR)
            result = book.write(row, column, cell, format);
    };
    if (!table.title.isEmpty()) {
        put(0, Cell::text(table.title), book.titleFormat());
        ++row;
    }
    for (const QString &note : table.notes) {
        put(0, Cell::text(note));
        ++row;
    }
    if (row > 0)
        ++row; // a blank line between the heading and the captions
    const QList<Cell> captions = captionCells(table);
    for (qsizetype c = 0; c < captions.size(); ++c)
        put(static_cast<lxw_col_t>(c), captions.at(c), book.captionFormat());
    ++row;
    book.freezeAbove(row);

    const qsizetype total = rows.count();
    QList<Cell> cells;
    for (qsizetype r = 0; r < total && result == LXW_NO_ERROR; ++r, ++row) {
        if (r % kProgressRows == 0 && !goOn(progress, r, total))
            return cancelled();
        rows.cells(r, cells);
        for (qsizetype c = 0; c < cells.size(); ++c)
            put(static_cast<lxw_col_t>(c), cells.at(c));
    }
    if (result != LXW_NO_ERROR)
        return failed(writeError(path, libraryError(result)));
    if (!goOn(progress, total, total))
        return cancelled();
    errno = 0;
    result = book.close();
    if (result != LXW_NO_ERROR)
        return failed(writeError(path, libraryError(result)));
    if (!file.commit(error))
        return failed(error);
    return {WriteOutcome::State::Written, {}};
}

} // namespace

std::optional<FileFormat> formatOfPath(const QString &path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xlsx")
        return FileFormat::Xlsx;
    if (suffix == u"csv")
        return FileFormat::Csv;
    return std::nullopt;
}

WriteOutcome writeTable(const QString &path, FileFormat format, const Table &table, const Rows &rows,
                        const WriteProgress &progress)
{
    Replacement file(path);
    QString error;
    if (!file.open(error))
        return failed(error);
    return format == FileFormat::Csv ? writeCsv(file, table, rows, progress)
                                     : writeXlsx(file, path, table, rows, progress);
}

} // namespace sd::sheet
