#include "studiodesk/data/postgrestls.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <initializer_list>

namespace sd::data {

namespace {

// A libpq connection-string value: in single quotes, with \ and ' escaped.
QString quotedValue(QString value)
{
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QLatin1Char('\'') + value + QLatin1Char('\'');
}

bool containsAny(const QString &text, std::initializer_list<const char16_t *> fragments)
{
    return std::any_of(fragments.begin(), fragments.end(), [&](const char16_t *fragment) {
        return text.contains(QString::fromUtf16(fragment), Qt::CaseInsensitive);
    });
}

QString shownCaFile(const ConnectionSettings &settings)
{
    if (settings.tlsRootCert.isEmpty())
        return QDir::home().filePath(QStringLiteral(".postgresql/root.crt"));
    return QDir::toNativeSeparators(QFileInfo(settings.tlsRootCert).absoluteFilePath());
}

} // namespace

TlsOptions postgresTlsOptions(const ConnectionSettings &settings)
{
    TlsOptions out;
    QStringList options{QStringLiteral("sslmode=") + quotedValue(tlsModeName(settings.tlsMode)),
                        QStringLiteral("channel_binding='require'")};
    if (!settings.tlsRootCert.isEmpty()) {
        const QString path = QFileInfo(settings.tlsRootCert).absoluteFilePath();
        const QString shown = QDir::toNativeSeparators(path);
        // The driver turns every ';' of the options into a blank, which would name
        // another file; control characters have no place in a file name we hand on.
        const bool carried = std::none_of(path.begin(), path.end(),
                                          [](QChar c) { return c == u';' || c.category() == QChar::Other_Control; });
        if (!carried) {
            out.refusal =
                QStringLiteral("CA 文件名 %1 (Config.ini 的 SSLRootCert) 含有分号或控制字符, 数据库驱动不能传递它。"
                               "请把 CA 文件放到一个名字里没有分号的文件夹中, 再改正 SSLRootCert。")
                    .arg(shown);
            return out;
        }
        const QFileInfo info(path);
        if (!info.isFile() || !info.isReadable()) {
            out.refusal = QStringLiteral("找不到 CA 文件 %1 (Config.ini 的 SSLRootCert), 或者不能读取它。"
                                         "请把签发服务器证书的 CA 文件复制到这里, 或者改正 SSLRootCert。")
                              .arg(shown);
            return out;
        }
        options.append(QStringLiteral("sslrootcert=") + quotedValue(path));
    }
    out.options = options.join(QLatin1Char(';'));
    return out;
}

std::optional<TlsFailure> tlsFailure(const QString &libpqText)
{
    // Host names first: their message also speaks of the certificate.
    if (containsAny(libpqText, {u"does not match host name", u"与主机名不匹配"}))
        return TlsFailure::HostName;
    if (containsAny(libpqText,
                    {u"server does not support SSL, but SSL was required", u"服务器不支持 SSL, 但是要求使用 SSL",
                     u"channel binding required, but SSL not in use", u"需要通道绑定，但未使用SSL"}))
        return TlsFailure::NoTls;
    if (containsAny(libpqText,
                    {u"channel binding required but not supported by server's authentication request",
                     u"channel binding required, but server authenticated client without channel binding",
                     u"but server did not offer an authentication method that supports channel binding",
                     u"服务器的身份验证请求需要但不支持通道绑定", u"需要通道绑定，但服务器验证的客户端没有通道绑定",
                     u"需要通道绑定，但服务器未提供支持通道绑定的身份验证方法"}))
        return TlsFailure::NoScram;
    if (containsAny(libpqText, {u"certificate verify failed"}))
        return TlsFailure::Certificate;
    if (containsAny(libpqText, {u"root certificate file", u"根认证文件", u"根证书文件"}))
        return TlsFailure::NoCaFile;
    return std::nullopt;
}

QString tlsAdvice(TlsFailure failure, const ConnectionSettings &settings)
{
    switch (failure) {
    case TlsFailure::NoTls:
        return QStringLiteral("服务器不提供加密连接 (TLS), 没有把密码发给它。请管理员在服务器的 postgresql.conf 中设置 "
                              "ssl = on (Debian 的证书没有的话, 先运行 sudo make-ssl-cert generate-default-snakeoil), "
                              "在 pg_hba.conf 中用 "
                              "hostssl … scram-sha-256 一行放行工作站, 然后重启 PostgreSQL。"
                              "服务器原本就是加密的话, 回答的可能是一个冒充的服务器。");
    case TlsFailure::NoScram:
        return QStringLiteral("服务器没有用 SCRAM 检查密码 (pg_hba.conf 中用的是 md5、password 或 trust), "
                              "不能确认它是真的服务器, 没有把密码发给它。请管理员在 pg_hba.conf 中为工作站写一行 "
                              "hostssl <数据库> <用户名> <网段> scram-sha-256, 在 postgresql.conf 中设置 "
                              "password_encryption = scram-sha-256, 重新设置这个用户的密码 (ALTER ROLE … PASSWORD), "
                              "然后重新加载 PostgreSQL。");
    case TlsFailure::Certificate:
        return QStringLiteral(
                   "服务器的证书不是 CA 文件 %1 签发的, 没有把密码发给它。请从服务器复制签发它的证书的 CA 文件 "
                   "(Debian 自带的证书就是 /etc/ssl/certs/ssl-cert-snakeoil.pem), 在 Config.ini 的 "
                   "SSLRootCert 中指定它。")
            .arg(shownCaFile(settings));
    case TlsFailure::HostName:
        return QStringLiteral(
                   "服务器证书上的名字和服务器地址 %1 不符, 没有把密码发给它。请在服务器设置中用证书上的名字作为 "
                   "IP地址, 或者给服务器换一张写有这个地址的证书; 只核对 CA 的话, 把 Config.ini 的 SSLMode "
                   "设为 verify-ca。")
            .arg(settings.host);
    case TlsFailure::NoCaFile:
        return QStringLiteral(
                   "SSLMode 是 %1, CA 文件 %2 却不存在或者不是证书。请在 Config.ini 的 SSLRootCert 中指定签发"
                   "服务器证书的 CA 文件。")
            .arg(tlsModeName(settings.tlsMode), shownCaFile(settings));
    }
    return {};
}

} // namespace sd::data
