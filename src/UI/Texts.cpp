#include "UI/Texts.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QTranslator>

namespace orvane::texts {

namespace {

QString& installed()
{
    static QString language = QStringLiteral("en");
    return language;
}

// The font the application started with, before any language's font was
// put in front of it.
QFont& startFont()
{
    static QFont font = QGuiApplication::font();
    return font;
}

void useFontOf(const QString& language)
{
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return;
    QFont font = startFont();
    const QString family = fontFamily(language);
    // Where the CJK fonts are missing the desktop's own fallback is the
    // best there is.
    if (!family.isEmpty() && QFontDatabase::families().contains(family)) {
        // Latin letters come from the same font, so Han and Latin text on a
        // line share one baseline and weight.
        font.setFamilies({family, startFont().family()});
    }
    QGuiApplication::setFont(font);
}

} // namespace

QStringList languages()
{
    return {QStringLiteral("en"), QStringLiteral("zh_Hans"), QStringLiteral("zh_Hant"), QStringLiteral("ja"),
            QStringLiteral("ko")};
}

QString languageForLocale(const QString& locale)
{
    // "ll_CC.codeset@modifier" or "ll-Script-CC": only language, script and
    // territory matter here.
    QString name = locale.section(u'.', 0, 0).section(u'@', 0, 0);
    name.replace(u'-', u'_');
    const QStringList parts = name.split(u'_', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    const QString lang = parts.first().toLower();
    if (lang == QLatin1String("en") || lang == QLatin1String("ja") || lang == QLatin1String("ko"))
        return lang;
    if (lang != QLatin1String("zh"))
        return {};
    for (const QString& part : parts.mid(1)) {
        const QString p = part.toLower();
        if (p == QLatin1String("hant") || p == QLatin1String("tw") || p == QLatin1String("hk")
            || p == QLatin1String("mo"))
            return QStringLiteral("zh_Hant");
        if (p == QLatin1String("hans"))
            return QStringLiteral("zh_Hans");
    }
    return QStringLiteral("zh_Hans");
}

QString languageFromEnvironment(const std::function<QString(const char*)>& get)
{
    // LANGUAGE lists the person's languages in order of preference, so one
    // without a table here gives way to the next.
    for (const QString& entry : get("LANGUAGE").split(u':', Qt::SkipEmptyParts)) {
        const QString language = languageForLocale(entry);
        if (!language.isEmpty())
            return language;
    }
    // The locale is one name: the first of these that is set decides, even
    // when Orvane has no table for it.
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QString value = get(variable);
        if (value.isEmpty())
            continue;
        const QString language = languageForLocale(value);
        return language.isEmpty() ? QStringLiteral("en") : language;
    }
    return QStringLiteral("en");
}

QString languageFromEnvironment()
{
    return languageFromEnvironment([](const char* name) { return qEnvironmentVariable(name); });
}

QString fontFamily(const QString& language)
{
    if (language == QLatin1String("ja"))
        return QStringLiteral("Noto Sans CJK JP");
    if (language == QLatin1String("ko"))
        return QStringLiteral("Noto Sans CJK KR");
    if (language == QLatin1String("zh_Hans"))
        return QStringLiteral("Noto Sans CJK SC");
    if (language == QLatin1String("zh_Hant"))
        return QStringLiteral("Noto Sans CJK TC");
    return {};
}

QString install(const QString& language)
{
    // One translator for the life of the process; a second call replaces the
    // table rather than stacking another one in front of it.
    static QTranslator* translator = nullptr;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    const QString folder = QString::fromLatin1(kResourceFolder);
    QString chosen = languages().contains(language) ? language : QStringLiteral("en");
    auto* candidate = new QTranslator;
    if (!candidate->load(QStringLiteral("orvane_") + chosen, folder)) {
        chosen = QStringLiteral("en");
        if (!candidate->load(QStringLiteral("orvane_en"), folder)) {
            delete candidate;
            return {};
        }
    }
    if (!QCoreApplication::installTranslator(candidate)) {
        delete candidate;
        return {};
    }
    translator = candidate;
    installed() = chosen;
    useFontOf(chosen);
    return translator->filePath();
}

QString install()
{
    return install(languageFromEnvironment());
}

QString current()
{
    return installed();
}

} // namespace orvane::texts
