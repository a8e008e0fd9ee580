#pragma once

#include "report/document.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The text of an exported PDF, as a reader finds and copies it.
//
// Qt's PDF writer gives every embedded font a ToUnicode map that names each glyph by the
// lowest code point the font maps to it. CJK fonts map the Kangxi radicals (U+2F00-U+2FDF)
// and the CJK radicals supplement (U+2E80-U+2EFF) to the glyphs of the ideographs they look
// like, so a drawn 日 is read back as ⽇ and 小虎 as ⼩⻁: a search for the text fails and
// copied text is wrong. The engine knows what it drew, so it names each such glyph again by
// the character really drawn.
namespace sd::report {

// For each font (by its PostScript name, as the PDF names it): the code points the writer
// names a drawn glyph by, each with the character drawn with that glyph instead. Only
// code points that differ from what was drawn are listed. `dpi` is the PDF device's, as
// drawPage sizes its fonts for it.
using GlyphNames = QHash<QByteArray, QHash<char16_t, QString>>;
GlyphNames misnamedGlyphs(const Document &document, double dpi);

// `pdf`, as Qt's writer wrote it, with the ToUnicode map of every font listed in `names`
// corrected and the cross-reference table written anew. nullopt, with `error`, when the file
// is not laid out as that writer lays it out (then nothing can be said about its maps).
std::optional<QByteArray> renameGlyphs(const QByteArray &pdf, const GlyphNames &names, QString *error = nullptr);

} // namespace sd::report
