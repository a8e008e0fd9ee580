#pragma once

#include "common/gbk.h"
#include "common/inifile.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace sd::test {

// A workstation's Config.ini, in a folder of its own for each case. The file is GBK on
// disk; the texts are written and read as the studio's editors would.
class ConfigFileTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    QString path() const { return m_dir.filePath(QStringLiteral("Config.ini")); }
    // Another file in the workstation's folder.
    QString pathOf(const QString &relative) const { return m_dir.filePath(relative); }

    // Writes `content` as the whole file and returns the file as read then.
    IniFile write(const QString &content) const
    {
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(gbk::encode(content));
        file.close();
        return IniFile(path());
    }

    QString content() const
    {
        QFile file(path());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return gbk::decode(file.readAll());
    }

private:
    QTemporaryDir m_dir;
};

} // namespace sd::test
