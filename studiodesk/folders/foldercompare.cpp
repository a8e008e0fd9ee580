#include "studiodesk/folders/foldercompare.h"

namespace sd::folders {

int compareFolderCaptions(const QString &caption1, const QString &caption2)
{
    return gbk::compare(caption1, caption2);
}

int compareFolderCaptions(const gbk::SortKey &key1, const gbk::SortKey &key2)
{
    return compareKeys(key1, key2);
}

} // namespace sd::folders
