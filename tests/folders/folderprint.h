#pragma once

#include "studiodesk/folders/folderrecord.h"

#include <QString>

#include <ostream>

// Readable failure messages for the folder suites.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace sd::folders {

inline void PrintTo(const FolderRecord &r, std::ostream *os)
{
    *os << "{type " << r.type << ", dwid " << r.dwid << ", \"" << r.folder_name.toStdString() << "\", \""
        << r.remark.toStdString() << "\", status " << r.status << ", pictures " << r.imageindex << "/"
        << r.selectedindex << "}";
}

} // namespace sd::folders
