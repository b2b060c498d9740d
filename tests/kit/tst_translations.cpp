// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The English translation is complete and sound, the desktop's language is read as gettext
// reads it, and installing a language changes the program's texts and Qt's own at once.
#include "kit/Translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

namespace {

// One text of a Qt .ts file. The context is copied in from the group around the message, so each
// entry can be named on its own in a failure.
struct Message
{
    QString context;
    QString source;
    QString translation;
    // True only for a translation element that has no type attribute and holds more than white
    // space.
    bool finished = false;
};

// Reads the file in one forward pass and relies on its order: a context's name comes before its
// messages, and a source before its translation. A file that cannot be opened gives an empty list,
// and malformed XML ends the loop with the messages read so far.
QList<Message> readTranslationFile(const QString &path)
{
    QList<Message> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return messages;
    QXmlStreamReader xml(&file);
    QString context;
    Message message;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == u"name") {
            // Stays in force for every message that follows, until the next context's name
            // replaces it.
            context = xml.readElementText();
        } else if (xml.name() == u"message") {
            // Starts from a fresh value so that nothing of the previous message is left in this
            // one.
            message = Message { context, {}, {}, false };
        } else if (xml.name() == u"source") {
            message.source = xml.readElementText();
        } else if (xml.name() == u"translation") {
            const QString type = xml.attributes().value(QStringLiteral("type")).toString();
            // lupdate marks open or dropped texts with a type such as "unfinished"; a finished one
            // has no type attribute.
            message.finished = type.isEmpty();
            // A plural text keeps its forms in elements of their own; the last one stands.
            message.translation = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            message.finished = message.finished && !message.translation.trimmed().isEmpty();
            // Added here because the translation is the last part needed; a message without that
            // element is not listed.
            messages.append(message);
        }
    }
    return messages;
}

// Collects the distinct markers: "%1 of %2, %1" gives %1 and %2. Being a set, it ignores order and
// repeats, so a translation may move its placeholders around. The pattern takes a single digit, so
// "%10" counts as %1.
QSet<QString> placeholders(const QString &text)
{
    static const QRegularExpression marker(QStringLiteral("%(\\d|n)"));
    QSet<QString> found;
    for (const QRegularExpressionMatch &match : marker.globalMatch(text))
        found.insert(match.captured());
    return found;
}

// Names a message in failure texts as "context: source".
QString shown(const Message &message)
{
    return message.context + QStringLiteral(": ") + message.source;
}

} // namespace

using namespace Qt::StringLiterals;

// initTestCase() fills m_messages once, and the two English tests only read it. If it fails,
// QtTest runs none of the other tests, so they never see a list that was not loaded.
class TestTranslations : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void englishIsComplete();
    void englishKeepsPlaceholdersAndSeparators();
    void desktopLanguage_data();
    void desktopLanguage();
    void install_changesOwnAndQtTexts();

private:
    // Holds the working copy of the translation file and is deleted together with the test object,
    // so lupdate never writes into the source tree.
    QTemporaryDir m_folder;
    QList<Message> m_messages;
};

void TestTranslations::initTestCase()
{
    // The file as the translation tool brings it up to date with the sources: a text written
    // in the code but never brought into the file counts as untranslated too.
    QVERIFY(m_folder.isValid());
    const QString updated = m_folder.filePath(QStringLiteral("qelvo_en.ts"));
    QVERIFY(QFile::copy(QStringLiteral(QELVO_ENGLISH_TRANSLATION), updated));
    // QFile::copy keeps the permissions of the original, so a read-only source tree would give a
    // copy that lupdate cannot update.
    QFile::setPermissions(updated, QFile::ReadOwner | QFile::WriteOwner);
    QProcess lupdate;
    // With both channels merged, the readAll() below shows lupdate's error output in the failure
    // message.
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // Obsolete texts are dropped, so a text that is gone from the code cannot count as unfinished.
    // Everything after -ts is taken as a translation file, so the source folder has to come before
    // it.
    lupdate.start(QStringLiteral(QELVO_LUPDATE),
        { QStringLiteral("-silent"), QStringLiteral("-no-obsolete"), QStringLiteral("-locations"),
            QStringLiteral("none"), QStringLiteral("-source-language"), QStringLiteral("zh_CN"),
            QStringLiteral("-target-language"), QStringLiteral("en"), QStringLiteral("-I"),
            QStringLiteral(QELVO_SOURCE_DIR), QStringLiteral(QELVO_SOURCE_DIR),
            QStringLiteral("-ts"), updated });
    // This fails when lupdate cannot be started or runs for more than 120 seconds. The exit code
    // is checked separately, as it means something only after a normal exit.
    QVERIFY2(lupdate.waitForFinished(120000), qPrintable(lupdate.errorString()));
    QVERIFY2(lupdate.exitStatus() == QProcess::NormalExit && lupdate.exitCode() == 0,
        lupdate.readAll().constData());
    m_messages = readTranslationFile(updated);
    // With an empty list both English tests would pass without checking a single text.
    QVERIFY2(!m_messages.isEmpty(), qPrintable(updated));
}

void TestTranslations::englishIsComplete()
{
    // All open texts are gathered before the check, so one run names every one of them.
    QStringList unfinished;
    for (const Message &message : std::as_const(m_messages)) {
        if (!message.finished)
            unfinished.append(shown(message));
    }
    QVERIFY2(unfinished.isEmpty(),
        qPrintable(QStringLiteral("texts without a finished English translation:\n")
            + unfinished.join(u'\n')));
}

void TestTranslations::englishKeepsPlaceholdersAndSeparators()
{
    QStringList faults;
    for (const Message &message : std::as_const(m_messages)) {
        // Already reported by englishIsComplete(); comparing its markers would only report it
        // twice.
        if (!message.finished)
            continue;
        // The English may reorder its markers but not lose or add one: a source with %1 and %2
        // fails against a translation with only %1.
        if (placeholders(message.source) != placeholders(message.translation))
            faults.append(shown(message) + QStringLiteral(" → ") + message.translation);
        // The me tab's rows are "title:subtitle" pairs joined by commas and split again.
        if (message.source.contains(u':') && message.context == u"KZORMeViewController"
            && (message.source.count(u':') != message.translation.count(u':')
                || message.source.count(u',') != message.translation.count(u','))) {
            // "a:b,c:d" is two rows, with two colons and one comma; an extra comma in the English
            // would split off a third row. A text that also breaks the placeholder rule is listed
            // twice.
            faults.append(shown(message) + QStringLiteral(" → ") + message.translation);
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

// The first four columns are environment variables, from the strongest to the weakest: LANGUAGE,
// LC_ALL, LC_MESSAGES, LANG. An empty value means that the variable is unset. The fifth is the
// language to be chosen, where "zh" is also the answer when nothing fits.
void TestTranslations::desktopLanguage_data()
{
    QTest::addColumn<QByteArray>("language");
    QTest::addColumn<QByteArray>("all");
    QTest::addColumn<QByteArray>("messages");
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QString>("expected");

    QTest::addRow("nothing set") << ""_ba
                                 << ""_ba
                                 << ""_ba
                                 << ""_ba
                                 << "zh";
    QTest::addRow("C locale") << ""_ba
                              << ""_ba
                              << ""_ba
                              << "C.UTF-8"_ba
                              << "zh";
    QTest::addRow("English LANG") << ""_ba
                                  << ""_ba
                                  << ""_ba
                                  << "en_US.UTF-8"_ba
                                  << "en";
    // Only the language part counts; the region, and the encoding that is missing here, make no
    // difference.
    QTest::addRow("British English") << ""_ba
                                     << ""_ba
                                     << ""_ba
                                     << "en_GB"_ba
                                     << "en";
    QTest::addRow("Chinese LANG") << ""_ba
                                  << ""_ba
                                  << ""_ba
                                  << "zh_CN.UTF-8"_ba
                                  << "zh";
    QTest::addRow("Taiwanese Chinese") << ""_ba
                                       << ""_ba
                                       << ""_ba
                                       << "zh_TW.UTF-8"_ba
                                       << "zh";
    QTest::addRow("no translation fits") << ""_ba
                                         << ""_ba
                                         << ""_ba
                                         << "fr_FR.UTF-8"_ba
                                         << "zh";
    QTest::addRow("LC_MESSAGES over LANG") << ""_ba
                                           << ""_ba
                                           << "en_US.UTF-8"_ba
                                           << "zh_CN.UTF-8"_ba
                                           << "en";
    QTest::addRow("LC_ALL over LC_MESSAGES") << ""_ba
                                             << "zh_CN.UTF-8"_ba
                                             << "en_US.UTF-8"_ba
                                             << "en_US.UTF-8"_ba
                                             << "zh";
    // LC_ALL is set, so it alone decides: German has no translation and the answer is the default,
    // although LANG would have given English.
    QTest::addRow("first set decides, unfitting") << ""_ba
                                                  << "de_DE.UTF-8"_ba
                                                  << ""_ba
                                                  << "en_US.UTF-8"_ba
                                                  << "zh";
    QTest::addRow("LANGUAGE over everything") << "en"_ba
                                              << "zh_CN.UTF-8"_ba
                                              << ""_ba
                                              << "zh_CN.UTF-8"_ba
                                              << "en";
    // Unlike the locale variables, the list is tried entry by entry: fr and de are passed over,
    // and en_GB fits before zh is reached.
    QTest::addRow("LANGUAGE list, first fitting") << "fr:de:en_GB:zh"_ba
                                                  << ""_ba
                                                  << ""_ba
                                                  << "zh_CN.UTF-8"_ba
                                                  << "en";
    // A list without a match does not fall back to LANG, which would give English here; the
    // default is used.
    QTest::addRow("LANGUAGE list, none fitting") << "fr:de"_ba
                                                 << ""_ba
                                                 << ""_ba
                                                 << "en_US.UTF-8"_ba
                                                 << "zh";
}

void TestTranslations::desktopLanguage()
{
    QFETCH(QByteArray, language);
    QFETCH(QByteArray, all);
    QFETCH(QByteArray, messages);
    QFETCH(QByteArray, lang);
    QFETCH(QString, expected);
    const std::pair<const char *, QByteArray> variables[] = { { "LANGUAGE", language },
        { "LC_ALL", all }, { "LC_MESSAGES", messages }, { "LANG", lang } };
    // All four are set or removed for every row, so neither the tester's own environment nor the
    // previous row can affect the result.
    for (const auto &[name, value] : variables) {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    QCOMPARE(kit::translations::desktopLanguage(), expected);
    QCOMPARE(kit::translations::languageFor(kit::translations::Choice::followSystem), expected);
    // A fixed choice must win over the environment, so both are checked against every row's
    // variables.
    QCOMPARE(kit::translations::languageFor(kit::translations::Choice::english), u"en");
    QCOMPARE(kit::translations::languageFor(kit::translations::Choice::chinese), u"zh");
}

void TestTranslations::install_changesOwnAndQtTexts()
{
    // A resource folder without a translation of its own: the program's, beside it, speaks.
    qputenv("QELVO_BUNDLE_DIR", QFile::encodeName(QDir::tempPath() + QStringLiteral("/none")));
    // Both helpers look the text up anew at each call. The program's texts are written in Chinese
    // and Qt's in English, and a text without a translation comes back as written. So "zh" needs
    // Qt's translation loaded, and "en" needs the program's own.
    const auto meTab = [] { return QCoreApplication::translate("MainInterface", "我的"); };
    const auto qtCancel = [] { return QCoreApplication::translate("QPlatformTheme", "Cancel"); };
    QObject owner;
    QString seen;
    // The callback stores what it sees when it runs, which shows later whether the new translation
    // was already in place by then.
    kit::translations::keepTranslated(&owner, [&seen, &meTab] { seen = meTab(); });

    // Begins from a known language, since the state before the first install is not part of the
    // test.
    kit::translations::install(QStringLiteral("zh"));
    QCOMPARE(meTab(), u"我的");
    QCOMPARE(qtCancel(), u"取消");

    kit::translations::install(QStringLiteral("en"));
    QCOMPARE(kit::translations::current(), u"en");
    QCOMPARE(meTab(), u"Me");
    QCOMPARE(qtCancel(), u"Cancel");
    // No event loop runs between install() and this line, so the callback must have been called
    // within install(), after the new texts took effect.
    QCOMPARE(seen, u"Me");

    // Going back shows that the English translation is removed: if it stayed installed, the tab
    // would still read "Me".
    kit::translations::install(QStringLiteral("zh"));
    QCOMPARE(meTab(), u"我的");
    QCOMPARE(qtCancel(), u"取消");
    QCOMPARE(seen, u"我的");
}

// Translators need only a QCoreApplication, so the test runs without a display.
QTEST_GUILESS_MAIN(TestTranslations)
#include "tst_translations.moc"
