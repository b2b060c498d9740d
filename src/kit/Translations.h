// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <functional>

namespace kit::translations {

/** The language the user chose for the program. */
enum class Choice { followSystem, chinese, english };

/** The stored form of a choice: "FollowSystem", "Chinese" or "English". */
QString rawValue(Choice choice);
/** The choice stored as `raw`; followSystem for an empty or unknown value. */
Choice choiceFromRawValue(const QString &raw);

/** The languages the program speaks: Chinese, its own, and English, its translation. */
inline constexpr char chinese[] = "zh";
inline constexpr char english[] = "en";

/**
 * The language the desktop asks for, "zh" or "en", read as gettext reads it: the first of
 * LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set decides (LANGUAGE being a list by
 * preference). A language the program has no translation for, and the C locale, give Chinese.
 */
QString desktopLanguage();

/** The language `choice` gives on this desktop, "zh" or "en". */
QString languageFor(Choice choice);

/**
 * Makes the application speak `language` ("zh" or "en"): the program's translation for it (none
 * for Chinese, the texts' own language) and Qt's own, for its dialogs and context menus. Replaces
 * what an earlier call installed, which makes every widget retranslate itself (a LanguageChange
 * event). Needs the application object. A translation that cannot be found or read leaves the
 * program's texts in Chinese.
 */
void install(const QString &language);

/** A command's usage line in the interface's language: "用法：" or "usage: ", then `synopsis`. */
QByteArray usageLine(const QByteArray &synopsis);

/** The language last installed, "zh" before any. */
QString current();

/**
 * Calls `apply` now, and again whenever install() changes the language, for as long as `owner`
 * lives: for texts that no widget's LanguageChange event reaches (menus, actions, tab titles).
 */
void keepTranslated(QObject *owner, const std::function<void()> &apply);

/** Tells keepTranslated()'s owners that the language changed. */
class LanguageNotifier : public QObject
{
    Q_OBJECT

public:
    static LanguageNotifier &instance();

signals:
    void changed();
};

} // namespace kit::translations
