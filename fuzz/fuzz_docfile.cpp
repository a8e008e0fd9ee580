// The saved-report reader on any pages and pictures: the input is what follows a saved
// report's header, which the harness adds with its checksum, so that the mutations reach
// the reader instead of failing the checksum. A file refused has a message; one read has
// pages of allowed sizes and pictures within the bound, and saves and reads back to as
// many pages.
#include "fuzz/fuzzcheck.h"
#include "report/docfile.h"

#include <QDataStream>
#include <QGuiApplication>
#include <QIODevice>

#include <cstdlib>

using namespace sd::report;

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static QGuiApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray payload = sd::fuzz::bytes(data, size);
    QByteArray file;
    QDataStream out(&file, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << quint32(0x53445250) << quint16(1) << qChecksum(payload) << payload;
    QString error;
    const std::optional<Document> doc = deserializeDocument(file, &error);
    if (!doc) {
        SD_FUZZ_CHECK(!error.isEmpty(), QString());
        return 0;
    }
    for (const Page &page : doc->pages) {
        SD_FUZZ_CHECK(pageSizeAllowed(page.size), QString());
        for (const Item &item : page.items) {
            SD_FUZZ_CHECK(qint64(item.image().width()) * item.image().height() <= kMaxPicturePixels, item.name());
        }
    }
    const std::optional<Document> again = deserializeDocument(serializeDocument(*doc), &error);
    SD_FUZZ_CHECK(again && again->pages.size() == doc->pages.size(), error);
    return 0;
}
