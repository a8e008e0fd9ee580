#include "studiodesk/settings/widgets/serversettingsdialog.h"

#include "common/inifile.h"
#include "studiodesk/core/appconfig.h"
#include "studiodesk/core/credential.h"
#include "studiodesk/core/terminate.h"
#include "tests/support/findchild.h"
#include "tests/support/scriptedprompter.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace {

using sd::ServerSettingsDialog;
using sd::settings::ServerSettings;
using sd::test::child;
using sd::test::ScriptedPrompter;

// Thrown by the terminate hook in place of ending the test program.
struct Terminated {
    int code;
    qsizetype messagesBefore; // messages shown before the program ended
};

class SetupDialog : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        sd::setTerminateHook([this](int code) { throw Terminated{code, m_prompter.messages.size()}; });
        // A key of its own for every run: the one in force would otherwise be the user's,
        // random once some write made it, and a single value under a random key passes
        // for text now and then.
        sd::setCredentialKey(sd::defaultCredentialKey());
    }
    void TearDown() override
    {
        sd::setCredentialKey(std::nullopt);
        sd::setTerminateHook({});
    }

    QString path() const { return m_dir.filePath(QStringLiteral("Config.ini")); }

    void store(const ServerSettings &s) const
    {
        sd::IniFile ini(path());
        ASSERT_TRUE(s.save(ini));
    }

    QByteArray bytes() const
    {
        QFile file(path());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static std::unique_ptr<ServerSettingsDialog> open(const QString &iniPath)
    {
        auto dialog = std::make_unique<ServerSettingsDialog>(iniPath);
        EXPECT_TRUE(dialog->askGuard());
        return dialog;
    }

    // Opens the dialog answering the password box with `typed`; the code it ended the
    // program with, if it did.
    std::optional<int> openEnds(std::optional<QString> typed)
    {
        m_prompter.inputs.push_back(std::move(typed));
        try {
            open(path());
        } catch (const Terminated &t) {
            m_terminated = t;
            return t.code;
        }
        return std::nullopt;
    }

    ScriptedPrompter m_prompter;
    std::optional<Terminated> m_terminated;

private:
    QTemporaryDir m_dir;
};

const ScriptedPrompter::Message kWrongPassword{QStringLiteral("密码错误,系统即将退出"), QStringLiteral("密码错误"),
                                               sd::MessageIcon::Error};

TEST_F(SetupDialog, AsksForThePasswordMaskedBeforeShowing)
{
    m_prompter.inputs.push_back(QString());
    const auto dialog = open(path());
    ASSERT_EQ(m_prompter.textInputs.size(), 1);
    EXPECT_EQ(m_prompter.textInputs.front(),
              (ScriptedPrompter::Asked{QStringLiteral("初始密码为空码"), QStringLiteral("输入密码"), QString(), true}));
    EXPECT_TRUE(m_prompter.messages.isEmpty());
    EXPECT_FALSE(dialog->isVisible());

    // The passwords are masked; the address and the account name are not.
    const std::pair<const char *, QLineEdit::EchoMode> echoes[] = {{"Edit1", QLineEdit::Normal},
                                                                   {"Edit2", QLineEdit::Normal},
                                                                   {"Edit3", QLineEdit::Normal},
                                                                   {"Edit4", QLineEdit::Password},
                                                                   {"Edit5", QLineEdit::Password}};
    for (const auto &[name, echo] : echoes)
        EXPECT_EQ(child<QLineEdit>(*dialog, name)->echoMode(), echo) << name;
}

TEST_F(SetupDialog, ShowingTheDialogAsksFirst)
{
    ServerSettings s;
    s.host = QStringLiteral("10.1.2.3");
    store(s);
    {
        ServerSettingsDialog dialog(path());
        m_prompter.inputs.push_back(QString());
        dialog.show();
        EXPECT_EQ(m_prompter.textInputs.size(), 1);
        EXPECT_EQ(child<QLineEdit>(dialog, "Edit1")->text(), s.host);
        dialog.hide();
        dialog.show(); // asked once only
        EXPECT_EQ(m_prompter.textInputs.size(), 1);
    }
    ServerSettingsDialog dialog(path());
    m_prompter.inputs.push_back(QStringLiteral("x"));
    EXPECT_THROW(dialog.show(), Terminated);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(SetupDialog, WithoutAStoredPasswordOnlyTheEmptyAnswerOpens)
{
    EXPECT_EQ(openEnds(QString()), std::nullopt);
    EXPECT_EQ(openEnds(QStringLiteral("x")), 0);
    EXPECT_EQ(m_terminated->messagesBefore, 1); // the message came before the end
    EXPECT_EQ(m_prompter.messages, QList<ScriptedPrompter::Message>{kWrongPassword});
}

TEST_F(SetupDialog, ACancelledPasswordEndsTheProgramSilently)
{
    EXPECT_EQ(openEnds(std::nullopt), 0);
    EXPECT_TRUE(m_prompter.messages.isEmpty());
}

TEST_F(SetupDialog, TheStoredPasswordMustMatchExactly)
{
    ServerSettings s;
    s.setupPassword = QStringLiteral("Guard");
    store(s);
    EXPECT_EQ(openEnds(QStringLiteral("guard")), 0);
    EXPECT_EQ(openEnds(QString()), 0);
    EXPECT_EQ(openEnds(QStringLiteral("Guard")), std::nullopt);
    EXPECT_EQ(m_prompter.messages, (QList<ScriptedPrompter::Message>{kWrongPassword, kWrongPassword}));
}

// After a change of the key the stored guard reads as garbage. It is refused as any other
// guard would be (the key is the environment's: waiving an unreadable guard would let anyone
// in who starts the program with a key of their own), and the message says what to do. A
// guard that still reads keeps the plain message, whatever else is unreadable.
TEST_F(SetupDialog, AGuardStoredUnderAnotherKeyIsRefusedAndTheMessageSaysWhy)
{
    const sd::idea::Key oldKey = {0x10, 0x32, 0x54, 0x76, 0x98, 0xBA, 0xDC, 0xFE,
                                  0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
    const ScriptedPrompter::Message withHint{QStringLiteral("密码错误,系统即将退出\n\n") + sd::otherKeyHint(path()),
                                             QStringLiteral("密码错误"), sd::MessageIcon::Error};
    const struct {
        const char *label;
        bool guardUnderOldKey;
        QString typed;
        std::optional<ScriptedPrompter::Message> refusal; // nullopt: the dialog opens
    } cases[] = {
        {"the stored password", true, QStringLiteral("Guard"), withHint},
        {"the empty password", true, QString(), withHint},
        {"another password", true, QStringLiteral("x"), withHint},
        {"a readable guard, answered right", false, QStringLiteral("Guard"), std::nullopt},
        {"a readable guard, answered wrong", false, QStringLiteral("x"), kWrongPassword},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        // The address is always under the old key: it alone does not make the guard's message.
        sd::IniFile ini(path());
        const QString section = QStringLiteral("DB_Server");
        ASSERT_TRUE(
            ini.writeString(section, QStringLiteral("host"), sd::encodeCredential(QStringLiteral("10.1.2.3"), oldKey)));
        const QString guard = c.guardUnderOldKey ? sd::encodeCredential(QStringLiteral("Guard"), oldKey)
                                                 : sd::encodeCredential(QStringLiteral("Guard"));
        ASSERT_TRUE(ini.writeString(section, QStringLiteral("SetupPassword"), guard));
        m_prompter.messages.clear();

        if (!c.refusal) {
            EXPECT_EQ(openEnds(c.typed), std::nullopt);
            EXPECT_TRUE(m_prompter.messages.isEmpty());
            continue;
        }
        EXPECT_EQ(openEnds(c.typed), 0);
        EXPECT_EQ(m_prompter.messages, QList<ScriptedPrompter::Message>{*c.refusal});
        // Nothing the stored values decode to is shown.
        const QString decoded = sd::decodeCredential(guard);
        if (!decoded.isEmpty()) {
            EXPECT_FALSE(m_prompter.messages.front().text.contains(decoded));
        }
    }
}

TEST_F(SetupDialog, FillsTheBoxesFromTheFile)
{
    ServerSettings s;
    s.host = QStringLiteral("10.1.2.3");
    s.databaseName = QStringLiteral("pebbledb");
    s.userName = QStringLiteral("studio");
    s.password = QStringLiteral("pw");
    s.setupPassword = QStringLiteral("Guard");
    s.engine = sd::data::Engine::PostgreSql;
    s.port = 5433;
    store(s);
    m_prompter.inputs.push_back(QStringLiteral("Guard"));
    const auto dialog = open(path());
    EXPECT_EQ(child<QLineEdit>(*dialog, "Edit1")->text(), s.host);
    EXPECT_EQ(child<QLineEdit>(*dialog, "Edit2")->text(), s.databaseName);
    EXPECT_EQ(child<QLineEdit>(*dialog, "Edit3")->text(), s.userName);
    EXPECT_EQ(child<QLineEdit>(*dialog, "Edit4")->text(), s.password);
    EXPECT_EQ(child<QLineEdit>(*dialog, "Edit5")->text(), s.setupPassword);
    EXPECT_EQ(child<QComboBox>(*dialog, "cbEngine")->currentText(), QStringLiteral("PostgreSQL"));
    EXPECT_EQ(child<QSpinBox>(*dialog, "edPort")->value(), 5433);
}

TEST_F(SetupDialog, OkWritesTheKeysInOrder)
{
    m_prompter.inputs.push_back(QString());
    const auto dialog = open(path());
    dialog->show();
    QTest::keyClicks(child<QLineEdit>(*dialog, "Edit1"), QStringLiteral("db.studio"));
    QTest::keyClicks(child<QLineEdit>(*dialog, "Edit2"), QStringLiteral("pebbledb"));
    QTest::keyClicks(child<QLineEdit>(*dialog, "Edit3"), QStringLiteral("studio"));
    QTest::keyClicks(child<QLineEdit>(*dialog, "Edit4"), QStringLiteral("pw"));
    auto *engine = child<QComboBox>(*dialog, "cbEngine");
    engine->setCurrentIndex(engine->findText(QStringLiteral("PostgreSQL")));
    child<QSpinBox>(*dialog, "edPort")->setValue(6543);
    QTest::mouseClick(child<QPushButton>(*dialog, "btOk"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_FALSE(dialog->isVisible());

    QList<QByteArray> keys;
    for (const QByteArray &line : bytes().split('\n')) {
        if (line.contains('='))
            keys.append(line.left(line.indexOf('=')));
    }
    EXPECT_EQ(keys,
              (QList<QByteArray>{"DatabaseName", "host", "username", "password", "SetupPassword", "Engine", "Port"}));
    const ServerSettings r = ServerSettings::read(sd::IniFile(path()));
    EXPECT_EQ(r.host, QStringLiteral("db.studio"));
    EXPECT_EQ(r.databaseName, QStringLiteral("pebbledb"));
    EXPECT_EQ(r.userName, QStringLiteral("studio"));
    EXPECT_EQ(r.password, QStringLiteral("pw"));
    EXPECT_EQ(r.engine, sd::data::Engine::PostgreSql);
    EXPECT_EQ(r.port, 6543);
    // An empty guard is stored encoded, not as an empty value.
    const QString guard = sd::IniFile(path()).readString(QStringLiteral("DB_Server"), QStringLiteral("SetupPassword"));
    EXPECT_EQ(guard.size(), 32);
    EXPECT_EQ(sd::decodeCredential(guard), QString());
}

TEST_F(SetupDialog, CancelWritesNothing)
{
    ServerSettings s;
    s.host = QStringLiteral("old");
    store(s);
    const QByteArray before = bytes();
    m_prompter.inputs.push_back(QString());
    const auto dialog = open(path());
    dialog->show();
    child<QLineEdit>(*dialog, "Edit1")->setText(QStringLiteral("new"));
    QTest::mouseClick(child<QPushButton>(*dialog, "btCancel"), Qt::LeftButton);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_EQ(bytes(), before);
}

TEST_F(SetupDialog, ALongGuardKeepsItsFirstSixteenCharacters)
{
    const QString twenty = QStringLiteral("abcdefghijklmnopqrst");
    const QString sixteen = twenty.left(16);
    {
        m_prompter.inputs.push_back(QString());
        const auto dialog = open(path());
        dialog->show();
        QTest::keyClicks(child<QLineEdit>(*dialog, "Edit5"), twenty);
        QTest::mouseClick(child<QPushButton>(*dialog, "btOk"), Qt::LeftButton);
        ASSERT_EQ(dialog->result(), QDialog::Accepted);
    }
    EXPECT_EQ(ServerSettings::readSetupPassword(sd::IniFile(path())), sixteen);
    EXPECT_EQ(openEnds(twenty), 0);
    EXPECT_EQ(openEnds(sixteen), std::nullopt);
}

TEST_F(SetupDialog, AValueTheFileCannotHoldIsRefusedAndNothingIsWritten)
{
    const struct {
        const char *box;
        QString typed;
        QString message;
    } cases[] = {
        // Ten characters go into the 16-character box but take 20 bytes.
        {"Edit1", QStringLiteral("摄影工作室主服务器甲"),
         QStringLiteral("IP地址最多16个字节（中文字符占2个字节），现在是20个字节")},
        {"Edit2", QStringLiteral("a小虎摄影工作室库"),
         QStringLiteral("数据库名称最多16个字节（中文字符占2个字节），现在是17个字节")},
        {"Edit3", QStringLiteral("管理员😀"),
         QStringLiteral("用户名中的字符“😀”无法保存到配置文件，请删除或换用其他字符")},
        {"Edit4", QStringLiteral("pw😀"), QStringLiteral("密码中有无法保存到配置文件的字符，请删除或换用其他字符")},
        {"Edit5", QStringLiteral("守护工作室设置密码"),
         QStringLiteral("设置密码最多16个字节（中文字符占2个字节），现在是18个字节")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box);
        ServerSettings s;
        s.host = QStringLiteral("db.studio");
        s.userName = QStringLiteral("studio");
        store(s);
        const QByteArray before = bytes();
        m_prompter.messages.clear();
        m_prompter.inputs.push_back(QString());
        const auto dialog = open(path());
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
        auto *box = child<QLineEdit>(*dialog, c.box);
        box->setText(c.typed);
        ASSERT_EQ(box->text(), c.typed); // the box took it all: the refusal is OK's
        QTest::mouseClick(child<QPushButton>(*dialog, "btOk"), Qt::LeftButton);

        EXPECT_TRUE(dialog->isVisible());
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        EXPECT_EQ(m_prompter.messages, (QList<ScriptedPrompter::Message>{
                                           {c.message, QStringLiteral("输入错误"), sd::MessageIcon::Warning}}));
        EXPECT_EQ(bytes(), before);
        EXPECT_EQ(QApplication::focusWidget(), box);

        // Corrected, the same dialog saves.
        box->setText(QStringLiteral("fixed"));
        QTest::mouseClick(child<QPushButton>(*dialog, "btOk"), Qt::LeftButton);
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_NE(bytes(), before);
    }
}

TEST_F(SetupDialog, AFailedWriteKeepsTheDialogOpen)
{
    const QString folder = path() + QStringLiteral(".d");
    ASSERT_TRUE(QDir().mkdir(folder));
    m_prompter.inputs.push_back(QString());
    const auto dialog = open(folder + QStringLiteral("/missing/Config.ini"));
    dialog->show();
    QTest::mouseClick(child<QPushButton>(*dialog, "btOk"), Qt::LeftButton);
    EXPECT_TRUE(dialog->isVisible());
    ASSERT_EQ(m_prompter.messages.size(), 1);
    EXPECT_EQ(m_prompter.messages.front().caption, QStringLiteral("错误"));
}

// A Config.ini planted as a link by another user: 确定 refuses to write through it, says
// why, and neither what the link leads to nor the link changes.
TEST_F(SetupDialog, ALinkAtConfigsNameIsRefusedAndWhatItLeadsToStaysAsItWas)
{
    const QString folder = path() + QStringLiteral(".links");
    ASSERT_TRUE(QDir().mkdir(folder));
    const QString own = folder + QStringLiteral("/own.ini");
    {
        QFile file(own);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[company]\r\nname=mine\r\n");
    }
    for (const QString &leadsTo : QStringList{folder + QStringLiteral("/nowhere"), own}) {
        SCOPED_TRACE(leadsTo.toStdString());
        const QString config = folder + QStringLiteral("/Config.ini");
        QFile::remove(config);
        ASSERT_TRUE(QFile::link(leadsTo, config));
        m_prompter.messages.clear();
        m_prompter.inputs.push_back(QString());
        const auto dialog = open(config);
        dialog->show();
        QTest::mouseClick(child<QPushButton>(*dialog, "btOk"), Qt::LeftButton);
        EXPECT_TRUE(dialog->isVisible());
        ASSERT_EQ(m_prompter.messages.size(), 1);
        EXPECT_TRUE(m_prompter.messages.front().text.contains(QStringLiteral("链接")))
            << m_prompter.messages.front().text.toStdString();
        EXPECT_TRUE(QFileInfo(config).isSymLink());
        EXPECT_FALSE(QFileInfo::exists(folder + QStringLiteral("/nowhere")));
        QFile back(own);
        ASSERT_TRUE(back.open(QIODevice::ReadOnly));
        EXPECT_EQ(back.readAll(), QByteArray("[company]\r\nname=mine\r\n"));
    }
}

} // namespace
