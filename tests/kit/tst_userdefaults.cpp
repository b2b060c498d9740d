// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/UserDefaults.h"

#include "support/PrivateRuntime.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest/QtTest>

#include <unistd.h>

#include <memory>

using kit::UserDefaults;

namespace {

// Reads the file directly instead of through `UserDefaults`, so the tests compare what is on disk
// and not what the store holds in memory. A file that will not open, does not parse or has another
// root than an object gives an empty object, which then fails the caller's comparison.
QJsonObject readJsonObject(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// `QVERIFY` leaves the enclosing function with a plain `return`, so this must stay `void`. On
// failure the test is marked as failed, but the caller carries on. `QFile` closes at the end of
// the scope, which puts the bytes on disk before the caller opens a store on the path.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

// The tests that write do so in a temporary folder of their own and pass its path to the store, so
// no settings leak from one row to the next. `standardLivesInTestLocation` is the exception: it
// asks for the shared store and therefore depends on `initTestCase`.
class TestUserDefaults : public QObject
{
    Q_OBJECT

    // Where the stores keep their lock files while the test runs.
    PrivateRuntime m_runtime;

private slots:
    // Qt Test runs this before the test functions, so the standard paths are already redirected
    // when `UserDefaults::standard()` is first asked for.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void valueKeepsItsTypeOnDisk_data();
    void valueKeepsItsTypeOnDisk();
    void handEditedFile_data();
    void handEditedFile();
    void synchronizeWritesAtOnce();
    void storingTheStoredValue_data();
    void storingTheStoredValue();
    void invalidValueRemovesKey();
    void unreadableFileIsKeptAsideBeforeTheFirstWrite_data();
    void unreadableFileIsKeptAsideBeforeTheFirstWrite();
    void standardLivesInTestLocation();
};

// What a reader gets back, from a second store that reads the file afresh.
void TestUserDefaults::valueKeepsItsTypeOnDisk_data()
{
    // The three flags say which typed getter must answer for the value. At most one is true in a
    // row; when all are false, as for the number, every one of these getters must come back empty.
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("isBoolean");
    QTest::addColumn<bool>("isString");
    QTest::addColumn<bool>("isStringArray");

    QTest::addRow("false") << QVariant(false) << true << false << false;
    QTest::addRow("true") << QVariant(true) << true << false << false;
    // `QVariant` would gladly turn this text into a boolean, so the row catches a getter that
    // converts instead of checking the stored type.
    QTest::addRow("string true") << QVariant(QStringLiteral("true")) << false << true << false;
    QTest::addRow("number") << QVariant(1) << false << false << false;
    // A list of one string can also convert to a plain string in `QVariant`; it has to stay a
    // list.
    QTest::addRow("one-string list") << QVariant(QStringList { "好" }) << false << false << true;
    QTest::addRow("empty list") << QVariant(QStringList {}) << false << false << true;
    // One element that is not a string is enough for `stringArray` to refuse the whole list.
    QTest::addRow("mixed list") << QVariant(QVariantList { "好", 3 }) << false << false << false;
}

void TestUserDefaults::valueKeepsItsTypeOnDisk()
{
    QFETCH(QVariant, value);
    QFETCH(bool, isBoolean);
    QFETCH(bool, isString);
    QFETCH(bool, isStringArray);

    QTemporaryDir dir;
    // Nothing here makes the `settings` folder, so the copy below succeeds only if the store
    // created it while writing.
    const QString path = dir.filePath("settings/Qelvo.json");
    {
        UserDefaults writer(path);
        writer.setObject(value, "key");
        QVERIFY(writer.synchronize());
    }
    // A fresh copy of the file under another name makes sure the value really comes from disk.
    const QString copy = dir.filePath("copy.json");
    QVERIFY(QFile::copy(path, copy));
    const UserDefaults reader(copy);

    // Presence is compared first. A mismatch ends the test there, so the optional is dereferenced
    // only when it holds a value.
    QCOMPARE(reader.boolean("key").has_value(), isBoolean);
    if (isBoolean)
        QCOMPARE(*reader.boolean("key"), value.toBool());
    QCOMPARE(reader.string("key").has_value(), isString);
    if (isString)
        QCOMPARE(*reader.string("key"), value.toString());
    QCOMPARE(reader.stringArray("key").has_value(), isStringArray);
    if (isStringArray)
        QCOMPARE(*reader.stringArray("key"), value.toStringList());
    QVERIFY(!reader.object("missing").isValid());
}

// A file the user or another program wrote: every value comes back with its JSON type.
void TestUserDefaults::handEditedFile_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QMetaType::Type>("type");

    QTest::addRow("boolean") << QByteArray(R"({"k": false})") << QMetaType::Bool;
    QTest::addRow("string") << QByteArray(R"({"k": "DarkStyle"})") << QMetaType::QString;
    // A whole number comes back as a 64-bit integer, not a double. `storingTheStoredValue` meets
    // the same conversion with its key `n`.
    QTest::addRow("integer") << QByteArray(R"({"k": 86})") << QMetaType::LongLong;
    // The type is the general list even though both elements are strings; JSON has no separate
    // string list.
    QTest::addRow("array") << QByteArray(R"({"k": ["a", "b"]})") << QMetaType::QVariantList;
    QTest::addRow("object") << QByteArray(R"({"k": {"a": 1}})") << QMetaType::QVariantMap;
}

void TestUserDefaults::handEditedFile()
{
    QFETCH(QByteArray, json);
    QFETCH(QMetaType::Type, type);

    QTemporaryDir dir;
    const QString path = dir.filePath("Qelvo.json");
    writeFile(path, json);
    const UserDefaults defaults(path);
    QCOMPARE(defaults.object("k").typeId(), int(type));
}

// The store is still alive when the file is read back, so the data must have been written by
// `synchronize()` and cannot be the work of a destructor.
void TestUserDefaults::synchronizeWritesAtOnce()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Qelvo.json");
    UserDefaults defaults(path);
    defaults.setObject(QStringList { "甲", "乙" }, "list");
    defaults.setObject(false, "flag");
    QVERIFY(defaults.synchronize());

    const QJsonObject onDisk = readJsonObject(path);
    QCOMPARE(onDisk.value("flag"), QJsonValue(false));
    QCOMPARE(onDisk.value("list").toVariant().toStringList(), QStringList({ "甲", "乙" }));
}

// Storing what the file already holds leaves the file as it is (even its spacing); any change
// of value or of type is written.
void TestUserDefaults::storingTheStoredValue_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    // Whether the bytes of the file must differ after `synchronize()`.
    QTest::addColumn<bool>("rewritten");

    QTest::addRow("same string") << "k" << QVariant(QStringLiteral("DarkStyle")) << false;
    QTest::addRow("other string") << "k" << QVariant(QStringLiteral("LightStyle")) << true;
    QTest::addRow("same text as a boolean") << "k" << QVariant(true) << true;
    // The window's tab is stored as a double and read back as an integer.
    QTest::addRow("same number as a double") << "n" << QVariant(2.0) << false;
    QTest::addRow("same number as an integer") << "n" << QVariant(2) << false;
    QTest::addRow("other number") << "n" << QVariant(2.5) << true;
    // The text "2" and the number 2 look alike, but the type differs, so this has to be written.
    QTest::addRow("same number as text") << "n" << QVariant(QStringLiteral("2")) << true;
}

void TestUserDefaults::storingTheStoredValue()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(bool, rewritten);

    QTemporaryDir dir;
    const QString path = dir.filePath("Qelvo.json");
    // The uneven spacing is the point: serializing the same values again would not reproduce it,
    // so even a needless rewrite shows up as a difference in bytes.
    const QByteArray handWritten = R"({ "k" :   "DarkStyle" ,  "flag": true, "n": 2 })";
    writeFile(path, handWritten);
    UserDefaults defaults(path);
    defaults.setObject(value, key);
    QVERIFY(defaults.synchronize());

    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll() != handWritten, rewritten);
    // A new store reads the result from disk. Qt compares numbers in variants by value, so a
    // stored 2.0 equals the integer 2 that is read back.
    QCOMPARE(UserDefaults(path).object(key), value);
}

void TestUserDefaults::invalidValueRemovesKey()
{
    QTemporaryDir dir;
    const QString path = dir.filePath("Qelvo.json");
    UserDefaults defaults(path);
    // Both keys reach the disk first, so that the invalid value below has an entry to remove and a
    // neighbour that must survive.
    defaults.setObject(true, "flag");
    defaults.setObject("kept", "other");
    defaults.synchronize();
    defaults.setObject(QVariant(), "flag");
    defaults.synchronize();

    // The key must be gone from the store's memory as well as from the file, which is checked
    // separately below.
    QVERIFY(!defaults.object("flag").isValid());
    const QJsonObject onDisk = readJsonObject(path);
    QVERIFY(!onDisk.contains("flag"));
    QCOMPARE(onDisk.value("other"), QJsonValue("kept"));
}

void TestUserDefaults::unreadableFileIsKeptAsideBeforeTheFirstWrite_data()
{
    QTest::addColumn<QByteArray>("content");
    // True when the content is fine but the file's permissions forbid reading it; the other rows
    // fail because of their content.
    QTest::addColumn<bool>("unreadable");
    QTest::addRow("trailing comma")
        << QByteArray(R"({"CloudKeyValueStoreFolder": "~/Sync", "KZORFavoritesItemsKey": ["好"],})")
        << false;
    QTest::addRow("truncated") << QByteArray(R"({"flag": tru)") << false;
    // This is valid JSON, but its root is an array, so there are no keys to look up.
    QTest::addRow("not an object") << QByteArray(R"(["flag"])") << false;
    QTest::addRow("no read permission") << QByteArray(R"({"flag": true})") << true;
}

// A file that cannot be read gives the defaults and is never overwritten: the first write
// keeps it beside the new file, byte for byte, and says so once.
void TestUserDefaults::unreadableFileIsKeptAsideBeforeTheFirstWrite()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, unreadable);
    // Permission bits do not stop root, so the file would be read and the row could not show
    // anything.
    if (unreadable && ::geteuid() == 0)
        QSKIP("root reads any file");
    QTemporaryDir dir;
    const QString path = dir.filePath("Qelvo.json");
    writeFile(path, content);
    if (unreadable)
        QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    UserDefaults defaults(path);
    // Nothing may be salvaged from the file: the last row really contains `flag`, and the first
    // has a readable-looking folder entry before its stray comma.
    QVERIFY(!defaults.object("flag").isValid());
    QVERIFY(!defaults.boolean("flag"));
    QVERIFY(!defaults.string("CloudKeyValueStoreFolder"));

    // Matches one message that names the settings file and, after it, the name of the copy kept
    // aside.
    const QRegularExpression notice("Qelvo\\.json.*Qelvo\\.json\\.broken-");
    // `ignoreMessage` uses up one matching warning and fails the test if none arrives;
    // `failOnWarning` fails it on any further one. Together they demand exactly one notice over
    // the two writes below.
    QTest::ignoreMessage(QtWarningMsg, notice);
    QTest::failOnWarning(notice);
    defaults.setObject(false, "flag");
    QVERIFY(defaults.synchronize());
    defaults.setObject("DarkStyle", "KZORAppAppearanceKey");
    QVERIFY(defaults.synchronize());

    // The new file holds just the two values stored here; nothing is carried over from the old
    // content.
    QCOMPARE(readJsonObject(path),
        QJsonObject({ { "flag", false }, { "KZORAppAppearanceKey", "DarkStyle" } }));
    // The part of the name after `broken-` is left open, so the copy is found by pattern. Exactly
    // one match also shows that the second write kept nothing further aside.
    const QStringList aside = QDir(dir.path()).entryList({ "Qelvo.json.broken-*" });
    QCOMPARE(aside.size(), 1);
    QFile kept(dir.filePath(aside.first()));
    // The file was made write-only above, so the kept one may lack read permission too and has to
    // be given it before its bytes can be compared.
    if (unreadable)
        QVERIFY(kept.setPermissions(QFileDevice::ReadOwner));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), content);
}

void TestUserDefaults::standardLivesInTestLocation()
{
    const QString testConfig
        = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    // Confirms that test mode is in force first; without it the check below would accept the
    // user's real configuration folder.
    QVERIFY(testConfig.contains(".qttest"));
    QVERIFY2(UserDefaults::standard().fileName().startsWith(testConfig),
        qPrintable(UserDefaults::standard().fileName()));
}

QTEST_GUILESS_MAIN(TestUserDefaults)
#include "tst_userdefaults.moc"
