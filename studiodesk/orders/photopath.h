#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace sd {
struct AppConfig;
}

// Where an order's photographs live: a folder named after the child and the order number
// under the photo root that each workstation configures.
namespace sd::orders {

// The separator that closes the photo root. Qt takes '/' on every platform, and on Linux
// it is the only one.
inline constexpr QChar kPhotoRootSeparator = QLatin1Char('/');

// The root is unset when the setting reads "null" in any mix of case (its default), or is blank.
bool isPhotoRootUnset(const QString &picfilepath);

// The photo root, or nullopt when it is unset. A root without its final separator gets
// one appended to the configured value itself, so every later user of the setting sees
// the closed form; nothing is written back to Config.ini.
std::optional<QString> photoRoot(AppConfig &config);

// A child's name may become a folder name only as one plain path component: no
// separators, no "." or "..", no control characters. An empty name is allowed (the
// folder is then just "_" and the number).
bool isPlainFolderName(const QString &babyName);

// root + baby_name + "_" + dwid, for a root that already ends in its separator.
QString photoFolderPath(const QString &root, const QString &babyName, int dwid);

// Tells whether a directory exists; the lists ask it once per row, and for a long list
// from several threads at once, so a probe must allow that. Injected so that tests and
// benchmarks decide what exists without touching the disk.
using DirectoryProbe = std::function<bool(const QString &path)>;
// QFileInfo::isDir.
DirectoryProbe diskDirectoryProbe();

} // namespace sd::orders
