// Config.ini as any bytes: reading keys never fails, and writing a key then reading it back
// gives what was written while every other key keeps its value.
#include "common/inifile.h"
#include "fuzz/fuzzcheck.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

QTemporaryDir &folder()
{
    static auto *dir = new QTemporaryDir; // one folder for the whole run
    return *dir;
}

bool plainName(const QString &name)
{
    if (name.isEmpty() || name.size() > 12)
        return false;
    for (const QChar c : name) {
        if (!c.isLetterOrNumber() || c.unicode() > 0x7e)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QString path = folder().filePath(QStringLiteral("Config.ini"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            sd::fuzz::broken("cannot write the ini file");
        file.write(sd::fuzz::bytes(data, size));
    }
    sd::IniFile ini(path);
    const QString sections[] = {QStringLiteral("DB_Server"), QStringLiteral("system"), QString()};
    const QString keys[] = {QStringLiteral("host"), QStringLiteral("Port"), QStringLiteral("name")};
    for (const QString &section : sections) {
        for (const QString &key : keys) {
            (void)ini.readString(section, key, QStringLiteral("-"));
            (void)ini.readInt(section, key, -1);
            (void)ini.hasKey(section, key);
        }
    }

    // The input's first line names a section and a key to write: [section]key=value.
    const QString text = sd::fuzz::utf8(data, size).section(QLatin1Char('\n'), 0, 0);
    const QString section = text.section(QLatin1Char(']'), 0, 0).mid(1);
    const QString key = text.section(QLatin1Char(']'), 1).section(QLatin1Char('='), 0, 0);
    if (!text.startsWith(QLatin1Char('[')) || !plainName(section) || !plainName(key))
        return 0;
    const QString value = QStringLiteral("v%1").arg(size);
    const QString otherBefore =
        ini.readString(QStringLiteral("DB_Server"), QStringLiteral("host"), QStringLiteral("-"));
    const bool otherIsTheKey = section.compare(QLatin1String("DB_Server"), Qt::CaseInsensitive) == 0 &&
                               key.compare(QLatin1String("host"), Qt::CaseInsensitive) == 0;
    SD_FUZZ_CHECK(ini.writeString(section, key, value), text);
    SD_FUZZ_CHECK(ini.readString(section, key) == value, text);
    sd::IniFile again(path);
    SD_FUZZ_CHECK(again.readString(section, key) == value, text);
    if (!otherIsTheKey) {
        SD_FUZZ_CHECK(again.readString(QStringLiteral("DB_Server"), QStringLiteral("host"), QStringLiteral("-")) ==
                          otherBefore,
                      text);
    }
    return 0;
}
