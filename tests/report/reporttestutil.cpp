#include "tests/report/reporttestutil.h"

#include <QFile>

namespace sd::report::test {

const PictureMap &ledgerPictures()
{
    static const PictureMap pictures = [] {
        PictureMap out;
        QImage mark(200, 50, QImage::Format_RGB32);
        mark.fill(Qt::darkCyan);
        out.insert(QStringLiteral("mark"), mark);
        QImage seal(120, 40, QImage::Format_RGB32);
        seal.fill(Qt::red);
        out.insert(QStringLiteral("seal"), seal);
        return out;
    }();
    return pictures;
}

Template ledger()
{
    QFile file(QStringLiteral(":/sd/test/templates/ledger.json"));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << "the ledger is not among the suite's resources";
    QString error;
    auto t = Template::fromJson(file.readAll(), &error, &ledgerPictures());
    EXPECT_TRUE(t.has_value()) << error.toStdString();
    return t ? *t : Template();
}

QStringList ledgerColumns()
{
    return {QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("day"), QStringLiteral("amount"),
            QStringLiteral("part")};
}

QVariantList ledgerRow(int id, const char *amount, const char *part)
{
    return {id, QStringLiteral("条目%1").arg(id), QDateTime(QDate(2010, 4, 7), QTime(14, 30)), money(amount),
            money(part)};
}

std::unique_ptr<ListSource> ledgerRows(int count)
{
    QList<QVariantList> rows;
    for (int i = 1; i <= count; ++i)
        rows.append(ledgerRow(i, "100", "20"));
    return std::make_unique<ListSource>(ledgerColumns(), rows);
}

} // namespace sd::report::test
