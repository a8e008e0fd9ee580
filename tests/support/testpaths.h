#pragma once

#include <QString>

namespace sd::test {

// Test data is found from the source tree, never from the working directory.
inline QString sourcePath(const QString &relative)
{
    return QStringLiteral(SD_SOURCE_DIR "/") + relative;
}

inline QString binaryPath(const QString &relative)
{
    return QStringLiteral(SD_BINARY_DIR "/") + relative;
}

} // namespace sd::test
