#pragma once

#include <QFile>
#include <QTemporaryDir>
#include <QtGlobal>

namespace sd::test {

// A config folder of the suite's own, for it and every program it starts: a user's
// credential key made there by one suite never reaches another, nor the account's own.
class SuiteConfigHome final {
public:
    SuiteConfigHome() { qputenv("XDG_CONFIG_HOME", QFile::encodeName(m_folder.path())); }

private:
    QTemporaryDir m_folder;
};

} // namespace sd::test
