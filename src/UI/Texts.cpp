#include "UI/Texts.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTranslator>

namespace orvane::texts {

QString install()
{
    // One translator for the life of the process; a second call replaces the
    // table rather than stacking another one in front of it.
    static QTranslator* translator = nullptr;
    if (translator) {
        QCoreApplication::removeTranslator(translator);
        delete translator;
        translator = nullptr;
    }
    auto* candidate = new QTranslator;
    const QString folder = QString::fromLatin1(kResourceFolder);
    if (!candidate->load(QLocale(), QStringLiteral("orvane"), QStringLiteral("_"), folder)
        && !candidate->load(QStringLiteral("orvane_en"), folder)) {
        delete candidate;
        return {};
    }
    if (!QCoreApplication::installTranslator(candidate)) {
        delete candidate;
        return {};
    }
    translator = candidate;
    return translator->filePath();
}

} // namespace orvane::texts
