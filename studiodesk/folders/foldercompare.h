#pragma once

#include "common/gbk.h"

#include <QString>

namespace sd::folders {

// The tree's order of two captions: their GBK bytes compared one by one, a-z taken as
// A-Z, a caption that begins another sorting first. Negative, zero or positive.
int compareFolderCaptions(const QString &caption1, const QString &caption2);
// The same order on keys made once per caption, for sorting many nodes.
int compareFolderCaptions(const gbk::SortKey &key1, const gbk::SortKey &key2);

} // namespace sd::folders
