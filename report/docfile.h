#pragma once

#include "report/document.h"
#include "report/pictures.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace sd::report {

// A built report as a file of its own: a magic, a format version, a checksum and the pages,
// with each picture stored once. Reading anything else (another file, a damaged or truncated
// one, a newer version, a page beyond pageSizeAllowed) fails with a message instead of giving
// a half report. Its pictures are decoded through `pictures` (one of its own when none is
// given), so that the same bytes decode once; a picture beyond the cache's bounds is refused
// from its header and leaves its box empty.
QByteArray serializeDocument(const Document &document);
std::optional<Document> deserializeDocument(const QByteArray &bytes, QString *error = nullptr,
                                            PictureCache *pictures = nullptr);

// `path` with "." and `suffix` added when its file name has no suffix ("四月" gives "四月.sdr",
// "四月.bak" stays), as a file dialog with a default suffix does; "" stays "".
QString withDefaultSuffix(const QString &path, const QString &suffix);

bool saveDocument(const Document &document, const QString &path, QString *error = nullptr);
std::optional<Document> loadDocument(const QString &path, QString *error = nullptr, PictureCache *pictures = nullptr);

} // namespace sd::report
