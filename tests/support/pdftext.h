#pragma once

#include "report/document.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// What a reader gets out of a PDF file, through poppler's pdftotext and pdfinfo (Debian
// poppler-utils, which scripts/install-deps.sh installs): the way a user finds and copies
// text in it. A missing program fails the test.
namespace sd::test {

struct PopplerRun {
    bool ran = false;
    QString out;
    QString err;
};

inline PopplerRun runPoppler(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    PopplerRun run;
    if (!process.waitForStarted() || !process.waitForFinished(120'000)) {
        ADD_FAILURE() << program.toStdString()
                      << " did not run (install poppler-utils): " << process.errorString().toStdString();
        return run;
    }
    run.ran = process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    EXPECT_TRUE(run.ran) << program.toStdString() << " failed: " << run.err.toStdString();
    return run;
}

// The text of the file (of one page, from 1, when `page` is given) in the order it is drawn.
inline QString pdfText(const QString &path, int page = 0)
{
    QStringList arguments{QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8")};
    if (page > 0)
        arguments << QStringLiteral("-f") << QString::number(page) << QStringLiteral("-l") << QString::number(page);
    arguments << path << QStringLiteral("-");
    const PopplerRun run = runPoppler(QStringLiteral("pdftotext"), arguments);
    EXPECT_EQ(run.err, QString()) << "the file reads with complaints: " << path.toStdString();
    return run.out;
}

// The number of pages pdfinfo reads, -1 when it cannot read the file.
inline int pdfPageCount(const QString &path)
{
    const PopplerRun run = runPoppler(QStringLiteral("pdfinfo"), {path});
    EXPECT_EQ(run.err, QString()) << "the file reads with complaints: " << path.toStdString();
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(?m)^Pages:\\s+(\\d+)")).match(run.out);
    return run.ran && m.hasMatch() ? m.captured(1).toInt() : -1;
}

// `text` without its blanks and line breaks: pdftotext puts them where the drawing leaves
// room, which says nothing about the characters.
inline QString withoutBlanks(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("\\s+")));
    return text;
}

// Every text drawn on `document`'s pages (of page `page` alone, from 0, when given), in
// drawing order, without blanks.
inline QString drawnText(const report::Document &document, qsizetype page = -1)
{
    QString text;
    for (qsizetype p = 0; p < document.pages.size(); ++p) {
        if (page >= 0 && p != page)
            continue;
        for (const report::Item &item : document.pages[p].items) {
            if (item.kind() == report::Item::Kind::Text)
                text += item.text;
        }
    }
    return withoutBlanks(text);
}

} // namespace sd::test
