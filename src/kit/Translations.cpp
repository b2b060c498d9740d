// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/Translations.h"

#include "kit/Bundle.h"
#include "kit/InstallLayout.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace kit::translations {

namespace {

// The language of one locale name ("en_GB.UTF-8", "zh_TW", "fr"), or empty when the program
// has no translation for it.
QString fittingLanguage(QStringView locale)
{
    if (locale.startsWith(u"zh"))
        return QLatin1String(chinese);
    if (locale.startsWith(u"en"))
        return QLatin1String(english);
    return {};
}

struct Installed
{
    QString language = QLatin1String(chinese);
    std::unique_ptr<QTranslator> program;
    std::unique_ptr<QTranslator> qt;
};

Installed &installed()
{
    static Installed state;
    return state;
}

// Qt's own catalogue for `language`, in the locale name its files carry.
QString qtCatalogueLocale(const QString &language)
{
    return language == QLatin1String(chinese) ? QStringLiteral("zh_CN") : language;
}

} // namespace

QString rawValue(Choice choice)
{
    switch (choice) {
    case Choice::chinese:
        return QStringLiteral("Chinese");
    case Choice::english:
        return QStringLiteral("English");
    case Choice::followSystem:
        break;
    }
    return QStringLiteral("FollowSystem");
}

Choice choiceFromRawValue(const QString &raw)
{
    if (raw == u"Chinese")
        return Choice::chinese;
    if (raw == u"English")
        return Choice::english;
    return Choice::followSystem;
}

QString desktopLanguage()
{
    // LANGUAGE lists languages by preference; the first one we speak wins, and a list with
    // none of ours falls back to the source language, as gettext does.
    const QString preferred = qEnvironmentVariable("LANGUAGE");
    if (!preferred.isEmpty()) {
        for (QStringView entry : QStringView(preferred).split(u':')) {
            QString language = fittingLanguage(entry);
            if (!language.isEmpty())
                return language;
        }
        return QLatin1String(chinese);
    }
    for (const char *name : { "LC_ALL", "LC_MESSAGES", "LANG" }) {
        const QString locale = qEnvironmentVariable(name);
        if (locale.isEmpty())
            continue;
        const QString language = fittingLanguage(locale);
        return language.isEmpty() ? QLatin1String(chinese) : language;
    }
    return QLatin1String(chinese);
}

QString languageFor(Choice choice)
{
    switch (choice) {
    case Choice::chinese:
        return QLatin1String(chinese);
    case Choice::english:
        return QLatin1String(english);
    case Choice::followSystem:
        break;
    }
    return desktopLanguage();
}

void install(const QString &language)
{
    if (!QCoreApplication::instance())
        return;
    Installed &state = installed();
    const bool first = !state.program && !state.qt;
    if (!first && state.language == language)
        return;
    state.language = language;
    // Each translator is replaced by a new one: removing the old makes Qt post the
    // LanguageChange that the widgets retranslate on.
    for (std::unique_ptr<QTranslator> *held : { &state.program, &state.qt }) {
        if (*held)
            QCoreApplication::removeTranslator(held->get());
        held->reset();
    }
    if (language != QLatin1String(chinese)) {
        // A resource folder given in its place (QELVO_BUNDLE_DIR) may hold its own translation;
        // without one the program's own, beside it, still speaks.
        const QString name = QStringLiteral("qelvo_") + language;
        const QString beside = QCoreApplication::applicationDirPath() + QLatin1Char('/')
            + QLatin1String(installLayout::resourcesFromProgram);
        auto program = std::make_unique<QTranslator>();
        for (const QString &folder : { Bundle::resourceDirectory(), beside }) {
            if (program->load(name, folder + QStringLiteral("/translations")))
                break;
        }
        if (!program->isEmpty() && QCoreApplication::installTranslator(program.get()))
            state.program = std::move(program);
    }
    auto qt = std::make_unique<QTranslator>();
    if (qt->load(QStringLiteral("qtbase_") + qtCatalogueLocale(language),
            QLibraryInfo::path(QLibraryInfo::TranslationsPath))
        && QCoreApplication::installTranslator(qt.get()))
        state.qt = std::move(qt);
    if (!first)
        emit LanguageNotifier::instance().changed();
}

void keepTranslated(QObject *owner, const std::function<void()> &apply)
{
    apply();
    QObject::connect(&LanguageNotifier::instance(), &LanguageNotifier::changed, owner, apply);
}

LanguageNotifier &LanguageNotifier::instance()
{
    static LanguageNotifier notifier;
    return notifier;
}

QByteArray usageLine(const QByteArray &synopsis)
{
    return QCoreApplication::translate("kit::translations", "用法：").toUtf8() + synopsis + '\n';
}

QString current()
{
    return installed().language;
}

} // namespace kit::translations
