#include "studiodesk/data/staffaccess.h"

#include "common/passwordhash.h"
#include "studiodesk/data/databaseerror.h"
#include "studiodesk/data/schema.h"
#include "studiodesk/data/statements.h"

namespace sd::data {

namespace {

bool loginFunctionExists(Database &db)
{
    return !db.select(QStringLiteral("SELECT to_regprocedure('sd_staff_login(integer,text,text)') AS f"))
                .front()
                .value(u"f")
                .isNull();
}

} // namespace

QString staffPasswordMark()
{
    return QStringLiteral("*");
}

QString staffSelect(Engine engine)
{
    QStringList columns;
    for (const Column &c : staffTable().columns) {
        columns.append(engine == Engine::PostgreSql && c.name == QLatin1String("passwd")
                           ? QStringLiteral("sd_staff_password_mark(dwid) AS passwd")
                           : c.name);
    }
    return QStringLiteral("SELECT %1 FROM t_staff").arg(columns.join(QStringLiteral(", ")));
}

bool checkStaffPassword(Database &db, int dwid, const QString &password)
{
    if (db.engine() == Engine::Sqlite) {
        const RecordList rows = db.select(QStringLiteral("SELECT passwd FROM t_staff WHERE dwid = ?"), {dwid});
        return !rows.isEmpty() && passwordhash::verify(password, rows.front().text(u"passwd"));
    }
    try {
        // A hash written by the client (a restored argon2 one) is checked by comparing what
        // the client computes with the server's salt: the hash itself never leaves the server.
        const RecordList settings = db.select(QStringLiteral("SELECT sd_staff_login_settings(?) AS s"), {dwid});
        QVariant computed;
        if (const QString s = settings.front().text(u"s"); !s.isEmpty()) {
            const std::optional<QString> hash = passwordhash::hashWithSettings(password, s);
            if (!hash)
                return false;
            computed = *hash;
        }
        return db.select(QStringLiteral("SELECT sd_staff_login(?, ?, ?) AS ok"), {dwid, password, computed})
            .front()
            .value(u"ok")
            .toBool();
    } catch (const DatabaseError &) {
        // Asked only when the check failed, so that a login costs no look-up of its own.
        if (!loginFunctionExists(db)) {
            throw DatabaseError(
                DatabaseError::Kind::Schema,
                QStringLiteral("数据库里没有登录检查 (sd_staff_login): 请管理员用 dbseed --grant 设置这个数据库。"));
        }
        throw;
    }
}

QString hashStaffPassword(Database &db, const QString &password)
{
    if (password.isEmpty())
        return {};
    if (db.engine() == Engine::Sqlite)
        return passwordhash::hash(password);
    return db.select(QStringLiteral("SELECT sd_staff_hash(?) AS h"), {password}).front().text(u"h");
}

bool mayWriteStaff(Database &db)
{
    if (db.engine() == Engine::Sqlite)
        return true;
    return db
        .select(QStringLiteral("SELECT has_column_privilege('t_staff', 'passwd', 'UPDATE')"
                               " AND has_table_privilege('t_staff', 'INSERT')"
                               " AND has_table_privilege('t_staff', 'DELETE') AS ok"))
        .front()
        .value(u"ok")
        .toBool();
}

Record postStaff(Database &writer, Database &reader, const EditRow &edit)
{
    if (writer.engine() == Engine::Sqlite)
        return writer.post(edit);
    EditRow row = edit;
    if (!edit.isNew() && edit.isChanged(u"passwd")) {
        Record original = edit.original();
        const RecordList stored =
            writer.select(QStringLiteral("SELECT passwd FROM t_staff WHERE dwid = ?"), {original.value(u"dwid")});
        if (!stored.isEmpty())
            original.setValue(u"passwd", stored.front().value(u"passwd"));
        row = EditRow::edit(edit.table(), original);
        for (const EditRow::Change &change : edit.changes())
            row.set(change.column->name, change.value);
    }
    const Record written = writer.post(row);
    return staffById(reader, written.integer(u"dwid")).value_or(written);
}

} // namespace sd::data
