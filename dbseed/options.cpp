#include "dbseed/options.h"

#include "common/inifile.h"
#include "dbseed/configwrite.h"
#include "studiodesk/core/appconfig.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>

namespace sd::dbseed {

using data::Engine;

namespace {

const QString kDefaultSqliteFile = QStringLiteral("pebbledb.db");
const QString kDefaultPgDatabase = QStringLiteral("pebbledb");
const QString kTemplateName = QStringLiteral("pebbledb.bak");

// One line of standard input without its line end; the empty text at the end of the input.
QString readLine()
{
    std::string line;
    std::getline(std::cin, line);
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return QString::fromStdString(line);
}

// Asks on the terminal and reads the answer with the terminal's echo off; the echo comes
// back whatever the answer.
QString askHidden(const QString &prompt)
{
    termios saved{};
    const bool terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= ~tcflag_t(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::fputs(prompt.toUtf8().constData(), stderr);
    std::fflush(stderr);
    const QString answer = readLine();
    if (terminal)
        ::tcsetattr(STDIN_FILENO, TCSANOW, &saved);
    std::fputs("\n", stderr);
    std::fflush(stderr);
    return answer;
}

} // namespace

bool readAdminPassword(QString &password, QString &error)
{
    if (!::isatty(STDIN_FILENO)) {
        password = readLine();
        return true;
    }
    password = askHidden(QStringLiteral("工号 1 和 3 的初始密码 (不设密码请直接按回车): "));
    if (askHidden(QStringLiteral("再输入一次: ")) != password) {
        password.clear();
        error = QStringLiteral("两次输入的密码不一样, 没有创建数据库。");
        return false;
    }
    return true;
}

bool readWorkstationPassword(const QString &role, QString &password, QString &error)
{
    if (!::isatty(STDIN_FILENO)) {
        error = QStringLiteral("要写入 Config.ini 的工作站角色 %1 的密码: 请在终端里运行, 或者设置环境变量 %2。")
                    .arg(role, QLatin1String(kWorkstationPasswordEnv));
        return false;
    }
    password = askHidden(QStringLiteral("工作站角色 %1 的密码 (写入 Config.ini): ").arg(role));
    return true;
}

bool readAdminPasswordFile(const QString &path, QString &password, QString &error)
{
    const QString shown = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    // O_NOFOLLOW: a link planted at the name must not hand dbseed someone else's file;
    // O_NONBLOCK: a FIFO must not keep it waiting (it is refused below).
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) {
        const int failure = errno;
        error =
            failure == ELOOP
                ? QStringLiteral("密码文件 %1 是一个链接, dbseed 不通过链接读密码; 请直接给出文件。").arg(shown)
                : QStringLiteral("不能打开密码文件 %1: %2").arg(shown, QString::fromLocal8Bit(std::strerror(failure)));
        return false;
    }
    struct stat status {};
    QByteArray bytes;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        error = QStringLiteral("密码文件 %1 不是普通文件, 没有读取。").arg(shown);
    } else if (status.st_size > kMaxPasswordFileBytes) {
        error =
            QStringLiteral("密码文件 %1 大于 %2 字节, 不像密码文件, 没有读取。").arg(shown).arg(kMaxPasswordFileBytes);
    } else {
        // One byte more than allowed, to notice a file that grew after fstat.
        bytes.resize(kMaxPasswordFileBytes + 1);
        qsizetype got = 0;
        for (ssize_t n = 1; n > 0 && got < bytes.size();) {
            n = ::read(fd, bytes.data() + got, static_cast<std::size_t>(bytes.size() - got));
            if (n < 0 && errno == EINTR)
                n = 1;
            else if (n > 0)
                got += n;
        }
        bytes.truncate(got);
        if (got > kMaxPasswordFileBytes)
            error = QStringLiteral("密码文件 %1 大于 %2 字节, 不像密码文件, 没有读取。")
                        .arg(shown)
                        .arg(kMaxPasswordFileBytes);
    }
    ::close(fd);
    if (!error.isEmpty())
        return false;
    const qsizetype end = bytes.indexOf('\n');
    QByteArray line = end < 0 ? bytes : bytes.left(end);
    if (line.endsWith('\r'))
        line.chop(1);
    password = QString::fromUtf8(line);
    return true;
}

std::optional<QString> askOnTerminal(const QString &question)
{
    if (!::isatty(STDIN_FILENO) || !::isatty(STDERR_FILENO))
        return std::nullopt;
    std::fputs(question.toUtf8().constData(), stderr);
    std::fflush(stderr);
    if (!std::cin.good())
        return std::nullopt;
    return readLine();
}

void waitForEnter()
{
    if (!::isatty(STDIN_FILENO))
        return;
    std::fputs("按回车键关闭...", stderr);
    std::fflush(stderr);
    readLine();
}

QString defaultTemplatePath(const QString &programDir)
{
    const QDir dir(programDir);
    const QString beside = dir.filePath(kTemplateName);
    if (QFileInfo::exists(beside))
        return beside;
    // An installed program lies in <prefix>/bin, its data in <prefix>/share/studiodesk.
    const QString shared =
        QDir::cleanPath(dir.filePath(QStringLiteral("../share/studiodesk/")) + QLatin1Char('/') + kTemplateName);
    return QFileInfo::exists(shared) ? shared : beside;
}

ParsedArguments parseArguments(const QStringList &arguments, const QProcessEnvironment &env, const QString &programDir)
{
    ParsedArguments out;
    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("创建 studiodesk 的数据库: 数据表、数据模板、管理员密码, 可选演示订单。\n"
                       "也可以把数据库备份到一个文件, 或者把备份恢复到一个新的数据库。"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")}, QStringLiteral("显示帮助"));
    const QCommandLineOption config(QStringLiteral("config"), QStringLiteral("从这个 Config.ini 读取目标数据库"),
                                    QStringLiteral("file"));
    const QCommandLineOption engine(QStringLiteral("engine"), QStringLiteral("sqlite (默认) 或 postgresql"),
                                    QStringLiteral("engine"));
    const QCommandLineOption database(QStringLiteral("database"),
                                      QStringLiteral("SQLite 的数据库文件, 或 PostgreSQL 的数据库名"),
                                      QStringLiteral("name"));
    const QCommandLineOption host(QStringLiteral("host"), QStringLiteral("PostgreSQL 服务器"), QStringLiteral("host"));
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("PostgreSQL 端口 (默认 5432)"),
                                  QStringLiteral("port"));
    const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("PostgreSQL 用户名"), QStringLiteral("user"));
    const QCommandLineOption sslMode(
        QStringLiteral("sslmode"),
        QStringLiteral(
            "PostgreSQL 的加密连接: require (默认, 加密), verify-ca (还核对 CA), verify-full (还核对主机名)"),
        QStringLiteral("mode"));
    const QCommandLineOption sslRootCert(
        QStringLiteral("sslrootcert"), QStringLiteral("签发 PostgreSQL 服务器证书的 CA 文件"), QStringLiteral("file"));
    const QCommandLineOption tmpl(QStringLiteral("template"),
                                  QStringLiteral("数据模板 (默认: 程序旁边的 pebbledb.bak)"), QStringLiteral("file"));
    // A password on the command line can be read by every user of the computer (ps); the
    // option is known only to refuse it with the ways that keep the password private.
    QCommandLineOption admin(QStringLiteral("admin-password"), QString(), QStringLiteral("password"));
    admin.setFlags(QCommandLineOption::HiddenFromHelp);
    const QCommandLineOption adminStdin(
        QStringLiteral("admin-password-stdin"),
        QStringLiteral("从标准输入的第一行读取工号 1 和 3 的初始密码 (终端里输入两次, 不显示; 也可以用环境变量 %1)")
            .arg(QLatin1String(kAdminPasswordEnv)));
    const QCommandLineOption adminFile(
        QStringLiteral("admin-password-file"),
        QStringLiteral("从这个文件的第一行读取工号 1 和 3 的初始密码 (只有自己能读的普通小文件, 不能是链接)"),
        QStringLiteral("file"));
    const QCommandLineOption waitEnter(QStringLiteral("wait-for-enter"),
                                       QStringLiteral("在终端里运行时, 结束后等你按回车再关闭"));
    const QCommandLineOption demo(QStringLiteral("demo"), QStringLiteral("加入 N 个演示订单"), QStringLiteral("N"));
    const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("演示数据的随机种子"), QStringLiteral("N"));
    const QCommandLineOption force(
        QStringLiteral("force"),
        QStringLiteral("删除已经存在的数据库, 重新创建 (先备份; 要输入数据库名确认), 或者覆盖已有的备份文件"));
    const QCommandLineOption confirmDatabase(QStringLiteral("confirm-database"),
                                             QStringLiteral("不在终端里运行时, 用这个数据库名确认 --force 删除它"),
                                             QStringLiteral("name"));
    const QCommandLineOption confirmConfig(
        QStringLiteral("confirm-config"),
        QStringLiteral("不在终端里运行时, 用 Config.ini 现在连接的数据库名确认改写它"), QStringLiteral("name"));
    const QCommandLineOption connect(
        QStringLiteral("connect"),
        QStringLiteral("把一个已有数据库的连接写入这个 Config.ini; 不创建、不改变任何数据库"), QStringLiteral("file"));
    const QCommandLineOption writeConfig(QStringLiteral("write-config"),
                                         QStringLiteral("把新数据库的连接写入这个 Config.ini"), QStringLiteral("file"));
    const QCommandLineOption backup(QStringLiteral("backup"),
                                    QStringLiteral("把数据库的全部数据备份到这个文件 (pebbledb.bak 的格式)"),
                                    QStringLiteral("file"));
    const QCommandLineOption restore(
        QStringLiteral("restore"), QStringLiteral("把这个备份文件恢复到一个新的或空的数据库"), QStringLiteral("file"));
    const QCommandLineOption workstationRole(
        QStringLiteral("workstation-role"),
        QStringLiteral("PostgreSQL: 工作站用的角色 (只有行权限); 它得到客户端需要的权限, Config.ini 写入它 "
                       "(密码从环境变量 %1 读取, 或在终端里输入)")
            .arg(QLatin1String(kWorkstationPasswordEnv)),
        QStringLiteral("role"));
    const QCommandLineOption grant(
        QStringLiteral("grant"),
        QStringLiteral("PostgreSQL: 给已有数据库设置登录检查和 --workstation-role 的权限 (不改变数据)"));
    p.addOptions({help,    config,     engine,          database,        host,
                  port,    user,       sslMode,         sslRootCert,     tmpl,
                  admin,   adminStdin, adminFile,       waitEnter,       demo,
                  seed,    force,      confirmDatabase, confirmConfig,   writeConfig,
                  connect, backup,     restore,         workstationRole, grant});
    out.helpText =
        p.helpText() +
        QStringLiteral("\n数据库密码 (PostgreSQL) 从环境变量 %1 读取。\n").arg(QLatin1String(kDbPasswordEnv));

    if (!p.parse(arguments)) {
        out.error = p.errorText();
        return out;
    }
    if (p.isSet(help)) {
        out.showHelp = true;
        return out;
    }
    if (p.isSet(admin)) {
        out.error =
            QStringLiteral("--admin-password 会把密码留在命令行上, 这台电脑的其他用户都能看到 (ps), 所以不再接受。\n"
                           "请改用: --admin-password-stdin (在终端里输入两次, 不显示), 环境变量 %1, "
                           "或 --admin-password-file 文件 (读取文件的第一行)。")
                .arg(QLatin1String(kAdminPasswordEnv));
        return out;
    }
    if (!p.positionalArguments().isEmpty()) {
        out.error = QStringLiteral("不认识的参数: %1").arg(p.positionalArguments().join(QLatin1Char(' ')));
        return out;
    }

    SeedOptions &o = out.options;
    const int tasks = int(p.isSet(backup)) + int(p.isSet(restore)) + int(p.isSet(connect)) + int(p.isSet(grant));
    if (tasks > 1) {
        out.error = QStringLiteral("--backup、--restore、--connect 和 --grant 只能用一个");
        return out;
    }
    if (p.isSet(grant)) {
        for (const QCommandLineOption *only : std::initializer_list<const QCommandLineOption *>{
                 &tmpl, &admin, &adminStdin, &adminFile, &demo, &seed, &force, &confirmDatabase}) {
            if (p.isSet(*only)) {
                out.error = QStringLiteral("--grant 不改变数据, 不能和 --%1 一起使用").arg(only->names().constFirst());
                return out;
            }
        }
        if (!p.isSet(workstationRole)) {
            out.error = QStringLiteral("--grant 要用 --workstation-role 指出工作站的角色");
            return out;
        }
        o.task = Task::Grant;
    }
    if (p.isSet(connect)) {
        for (const QCommandLineOption *only :
             {&tmpl, &adminStdin, &adminFile, &demo, &seed, &force, &confirmDatabase, &writeConfig}) {
            if (p.isSet(*only)) {
                out.error =
                    QStringLiteral("--connect 只写入 Config.ini, 不能和 --%1 一起使用").arg(only->names().constFirst());
                return out;
            }
        }
        // Without a target it would copy Config.ini's own connection into itself.
        if (!p.isSet(engine) && !p.isSet(database) && !p.isSet(host) && !p.isSet(config)) {
            out.error = QStringLiteral("--connect 要用 --engine、--host、--database 等指出已有的数据库");
            return out;
        }
        o.task = Task::Connect;
        o.configPath = p.value(connect);
    }
    if (p.isSet(backup) || p.isSet(restore)) {
        const QString option = p.isSet(backup) ? QStringLiteral("--backup") : QStringLiteral("--restore");
        for (const QCommandLineOption *only : {&tmpl, &adminStdin, &adminFile, &demo, &seed}) {
            if (p.isSet(*only)) {
                out.error = QStringLiteral("--%1 只用于创建新数据库, 不能和 %2 一起使用")
                                .arg(only->names().constFirst(), option);
                return out;
            }
        }
        if (p.isSet(restore) && p.isSet(force)) {
            out.error =
                QStringLiteral("--restore 只恢复到新的或空的数据库, 从不覆盖已有的数据库, 不能和 --force 一起使用");
            return out;
        }
        if (p.isSet(backup) && p.isSet(writeConfig)) {
            out.error = QStringLiteral("--write-config 不能和 --backup 一起使用");
            return out;
        }
        o.task = p.isSet(backup) ? Task::Backup : Task::Restore;
        o.backupPath = p.value(p.isSet(backup) ? backup : restore);
    }
    const QString configPath = p.isSet(config) ? p.value(config) : QStringLiteral("Config.ini");
    if (p.isSet(config) && !QFileInfo::exists(configPath)) {
        out.error = QStringLiteral("找不到 %1").arg(configPath);
        return out;
    }
    const bool targetGiven = p.isSet(engine) || p.isSet(database) || p.isSet(host);
    if (p.isSet(config) || (!targetGiven && QFileInfo::exists(configPath))) {
        const IniFile ini(configPath);
        // Decoded under the wrong key the values are garbage, which the server would only
        // answer with a puzzling error about some host.
        if (!connectionValuesUnderOtherKey(ini).isEmpty()) {
            out.error =
                QStringLiteral(
                    "不能读出 %1 中的数据库连接。\n%2\n也可以用 --engine、--host、--database 等直接指出数据库。")
                    .arg(QFileInfo(configPath).absoluteFilePath(), otherKeyHint(configPath));
            return out;
        }
        o.target = readConnectionSettings(ini);
        // The database file of a Config.ini lies relative to the folder of that file.
        if (o.target.engine == Engine::Sqlite && QFileInfo(o.target.databaseName).isRelative() &&
            !o.target.databaseName.isEmpty()) {
            o.target.databaseName = QFileInfo(configPath).absoluteDir().filePath(o.target.databaseName);
        }
        // So is its CA file.
        if (!o.target.tlsRootCert.isEmpty() && QFileInfo(o.target.tlsRootCert).isRelative())
            o.target.tlsRootCert = QFileInfo(configPath).absoluteDir().filePath(o.target.tlsRootCert);
        if (!o.target.settingsError.isEmpty() && !p.isSet(sslMode)) {
            out.error = o.target.settingsError;
            return out;
        }
    }
    if (p.isSet(sslMode)) {
        const auto mode = data::tlsModeFromName(p.value(sslMode));
        if (!mode || p.value(sslMode).trimmed().isEmpty()) {
            out.error =
                QStringLiteral("--sslmode 只能是 %1, 不能是 \"%2\"").arg(data::tlsModeNames(), p.value(sslMode));
            return out;
        }
        o.target.tlsMode = *mode;
        o.target.settingsError.clear();
    }
    o.writeTls = p.isSet(sslMode) || p.isSet(sslRootCert);
    // Written into Config.ini as it is here: absolute, so the client finds it too.
    if (p.isSet(sslRootCert))
        o.target.tlsRootCert =
            p.value(sslRootCert).isEmpty() ? QString() : QFileInfo(p.value(sslRootCert)).absoluteFilePath();
    if (p.isSet(engine)) {
        const auto e = data::engineFromName(p.value(engine));
        if (!e) {
            out.error = QStringLiteral("数据库类型只能是 sqlite 或 postgresql, 不能是 \"%1\"").arg(p.value(engine));
            return out;
        }
        o.target.engine = *e;
    }
    if (p.isSet(database))
        o.target.databaseName = p.value(database);
    if (p.isSet(host))
        o.target.host = p.value(host);
    if (p.isSet(user))
        o.target.userName = p.value(user);
    if (p.isSet(port)) {
        bool ok = false;
        const int n = p.value(port).toInt(&ok);
        if (!ok || n <= 0 || n > 65535) {
            out.error = QStringLiteral("端口 \"%1\" 不对").arg(p.value(port));
            return out;
        }
        o.target.port = n;
    }
    if (env.contains(QLatin1String(kDbPasswordEnv)))
        o.target.password = env.value(QLatin1String(kDbPasswordEnv));
    if (o.target.databaseName.isEmpty())
        o.target.databaseName = o.target.engine == Engine::Sqlite ? kDefaultSqliteFile : kDefaultPgDatabase;

    o.templatePath = p.isSet(tmpl) ? p.value(tmpl) : defaultTemplatePath(programDir);
    if (p.isSet(adminFile) && p.isSet(adminStdin)) {
        out.error = QStringLiteral("--admin-password-file 和 --admin-password-stdin 不能同时使用");
        return out;
    }
    out.adminPasswordFromStdin = p.isSet(adminStdin);
    out.adminPasswordFile = p.value(adminFile);
    out.waitForEnter = p.isSet(waitEnter);
    if (!p.isSet(adminStdin) && !p.isSet(adminFile) && env.contains(QLatin1String(kAdminPasswordEnv)))
        o.adminPassword = env.value(QLatin1String(kAdminPasswordEnv));
    if (p.isSet(demo)) {
        bool ok = false;
        o.demoOrders = p.value(demo).toInt(&ok);
        if (!ok || o.demoOrders < 0) {
            out.error = QStringLiteral("演示订单的数量 \"%1\" 不对").arg(p.value(demo));
            return out;
        }
    }
    if (p.isSet(seed)) {
        bool ok = false;
        o.demoSeed = p.value(seed).toUInt(&ok);
        if (!ok) {
            out.error = QStringLiteral("随机种子 \"%1\" 不对").arg(p.value(seed));
            return out;
        }
    }
    o.overwrite = p.isSet(force);
    if (p.isSet(confirmDatabase))
        o.confirmDatabase = p.value(confirmDatabase);
    if (p.isSet(confirmConfig))
        o.confirmConfig = p.value(confirmConfig);
    if (p.isSet(writeConfig))
        o.configPath = p.value(writeConfig);
    if (p.isSet(workstationRole)) {
        if (o.target.engine != Engine::PostgreSql) {
            out.error = QStringLiteral("--workstation-role 只用于 PostgreSQL");
            return out;
        }
        if (o.task == Task::Backup) {
            out.error = QStringLiteral("--workstation-role 不能和 --backup 一起使用");
            return out;
        }
        o.workstationRole = p.value(workstationRole).trimmed();
        if (o.workstationRole.isEmpty()) {
            out.error = QStringLiteral("--workstation-role 要写出角色名");
            return out;
        }
        if (env.contains(QLatin1String(kWorkstationPasswordEnv)))
            o.workstationPassword = env.value(QLatin1String(kWorkstationPasswordEnv));
        else if (!o.configPath.isEmpty())
            out.workstationPasswordFromTerminal = true;
    }
    return out;
}

} // namespace sd::dbseed
