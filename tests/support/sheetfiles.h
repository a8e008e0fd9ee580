#pragma once

#include <QByteArray>
#include <QFile>
#include <QHash>
#include <QList>
#include <QMap>
#include <QProcess>
#include <QString>
#include <QXmlStreamReader>

// What a spreadsheet file written by the client holds, read back without the library that
// wrote it: a CSV file's bytes, an XLSX file's sheet and styles through unzip.
namespace sd::test {

inline QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// One member of a zip file; empty when unzip finds none.
inline QByteArray zipEntry(const QString &zip, const QString &entry)
{
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, entry});
    if (!unzip.waitForFinished(60000) || unzip.exitCode() != 0)
        return {};
    return unzip.readAllStandardOutput();
}

struct SheetCell {
    QString type; // the t attribute: empty for a number, "inlineStr" or "s" for text
    int style = 0;
    QString value; // the number as written, or the text
};

struct SheetStyle {
    QString numberFormat; // "General" for the built-in format 0
    bool bold = false;
};

struct Sheet {
    QMap<QString, SheetCell> cells; // by reference, "A1"
    QMap<int, double> widths;       // by column from 1, in characters
    int frozenRows = 0;
    QList<SheetStyle> styles; // by the cells' style index

    const SheetStyle &styleOf(const QString &cell) const { return styles.at(cells.value(cell).style); }
};

inline Sheet readSheet(const QString &xlsx)
{
    Sheet sheet;
    QXmlStreamReader xml(zipEntry(xlsx, QStringLiteral("xl/worksheets/sheet1.xml")));
    QString current;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = xml.attributes();
        if (xml.name() == u"c") {
            current = a.value(QLatin1String("r")).toString();
            sheet.cells[current] = {a.value(QLatin1String("t")).toString(), a.value(QLatin1String("s")).toInt(), {}};
        } else if (xml.name() == u"v" || xml.name() == u"t") {
            sheet.cells[current].value = xml.readElementText();
        } else if (xml.name() == u"col") {
            for (int c = a.value(QLatin1String("min")).toInt(); c <= a.value(QLatin1String("max")).toInt(); ++c)
                sheet.widths[c] = a.value(QLatin1String("width")).toDouble();
        } else if (xml.name() == u"pane") {
            sheet.frozenRows = a.value(QLatin1String("ySplit")).toInt();
        }
    }
    QHash<int, QString> formats{{0, QStringLiteral("General")}};
    QList<bool> boldFonts;
    bool inCellFormats = false;
    QXmlStreamReader styles(zipEntry(xlsx, QStringLiteral("xl/styles.xml")));
    while (!styles.atEnd()) {
        const QXmlStreamReader::TokenType token = styles.readNext();
        if (token == QXmlStreamReader::EndElement && styles.name() == u"cellXfs")
            inCellFormats = false;
        if (token != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes a = styles.attributes();
        if (styles.name() == u"numFmt")
            formats.insert(a.value(QLatin1String("numFmtId")).toInt(), a.value(QLatin1String("formatCode")).toString());
        else if (styles.name() == u"font")
            boldFonts.append(false);
        else if (styles.name() == u"b" && !boldFonts.isEmpty())
            boldFonts.back() = true;
        else if (styles.name() == u"cellXfs")
            inCellFormats = true;
        else if (styles.name() == u"xf" && inCellFormats)
            sheet.styles.append({formats.value(a.value(QLatin1String("numFmtId")).toInt()),
                                 boldFonts.value(a.value(QLatin1String("fontId")).toInt(), false)});
    }
    return sheet;
}

} // namespace sd::test
