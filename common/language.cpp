#include "common/language.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QTranslator>

namespace sd {

namespace {

Q_LOGGING_CATEGORY(languageLog, "studiodesk.language")

QLocale chinese()
{
    return QLocale(QLocale::Chinese, QLocale::China);
}

} // namespace

bool useChinese(QCoreApplication &app)
{
    return useChinese(app, QLibraryInfo::path(QLibraryInfo::TranslationsPath));
}

bool useChinese(QCoreApplication &app, const QString &translationsFolder)
{
    QLocale::setDefault(chinese());

    // Owned by the application, so it lives exactly as long as the texts it answers for.
    auto *translator = new QTranslator(&app);
    if (!translator->load(chinese(), QStringLiteral("qtbase"), QStringLiteral("_"), translationsFolder)) {
        qCWarning(languageLog,
                  "Qt's Chinese texts (qtbase_zh_CN.qm) are not in %s; Qt's own buttons and dialogs "
                  "stay in English (Debian package qt6-translations-l10n)",
                  qPrintable(translationsFolder));
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

} // namespace sd
