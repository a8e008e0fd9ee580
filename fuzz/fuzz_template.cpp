// The template loader on any JSON text, and the layout of every template it accepts over a
// few rows that carry each column its texts name.
#include "fuzz/fuzzcheck.h"
#include "report/builder.h"
#include "report/datasource.h"
#include "report/pictures.h"
#include "report/template.h"

#include <QGuiApplication>
#include <QSet>

#include <cstdlib>

namespace {

using namespace sd::report;

QList<QVariantList> rowsFor(qsizetype columns)
{
    QList<QVariantList> rows;
    const QVariant kinds[] = {QVariant(12), QVariant(QStringLiteral("小明")), QVariant(QDate(2010, 4, 7)),
                              QVariant::fromValue(*Decimal::parse(QStringLiteral("99.50"))), QVariant()};
    for (int r = 0; r < 3; ++r) {
        QVariantList row;
        for (qsizetype c = 0; c < columns; ++c)
            row.append(kinds[(r + c) % 5]);
        rows.append(row);
    }
    return rows;
}

// Every picture name stands for one small picture, so that templates with pictures get as
// far as the layout too.
class AnyPicture final : public PictureProvider {
public:
    AnyPicture() : m_image(8, 4, QImage::Format_ARGB32) { m_image.fill(Qt::gray); }
    QImage picture(const QString &, QString *) const override { return m_image; }

private:
    QImage m_image;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Laying out measures text, which needs a GUI application; no screen is needed.
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    static const AnyPicture pictures;
    QString error;
    const std::optional<Template> report = Template::fromJson(sd::fuzz::bytes(data, size), &error, &pictures);
    if (!report) {
        SD_FUZZ_CHECK(!error.isEmpty(), QString());
        return 0;
    }
    QStringList columns;
    QSet<QString> seen;
    for (const ReportObject &object : report->objects()) {
        for (const FieldRef &field : object.text.fields()) {
            if (!seen.contains(field.column.toLower())) {
                seen.insert(field.column.toLower());
                columns.append(field.column);
            }
        }
    }
    ListSource rows(columns, rowsFor(columns.size()));
    QString buildError;
    (void)buildReport(*report, &rows, BuildOptions{}, &buildError);
    return 0;
}
