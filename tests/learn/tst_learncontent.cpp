// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The learning content that ships with the program, read from the build's resources: every
// example code it teaches is checked against the dataset, and every entry leads somewhere.
#include "LearnFixture.h"

#include "kit/Bundle.h"
#include "learn/KZORLearnViewController.h"
#include "learn/RVAdvancelDetailViewController.h"
#include "model/KZORModel.h"

#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>
#include <QtTest/QtTest>

namespace {

// Examples are written 〔字 86 code〕 or 〔字 86 code 98 code〕: the character or phrase, then
// per version its code. One that does not read this way is itself an error.
const QRegularExpression examplePattern(
    QStringLiteral("〔([^\\s〔〕]+)((?:\\s+(?:86|98)\\s+[a-y]{1,4})+)〕"));
// Run over the second capture of `examplePattern` to split it into pairs: "86 vbg 98 vbg" gives 86
// with vbg, then 98 with vbg.
const QRegularExpression versionCode(QStringLiteral("(86|98)\\s+([a-y]{1,4})"));

// The full code of a character in one version; empty when the version lacks it.
QString fullCode(const KZORModel &model, QStringView character, bool is86)
{
    WordRef record = model.record(character, is86);
    return record && record->hasCodes() ? record->codes().back() : QString();
}

// The code of a phrase, made from its characters' full codes: two characters give two letters
// each; three, one each of the first two and two of the third; four or more, the first letter
// of the first, second, third and last. Empty when a character has no code.
QString phraseCode(const KZORModel &model, const QString &phrase, bool is86)
{
    QStringList codes;
    for (qsizetype i = 0; i < phrase.size();) {
        // A character outside the basic plane takes two UTF-16 units. Stepping by one would cut it
        // in half and count it twice, which would also choose the wrong rule below.
        const qsizetype length = phrase.at(i).isHighSurrogate() ? 2 : 1;
        const QString code = fullCode(model, QStringView(phrase).mid(i, length), is86);
        if (code.isEmpty())
            return {};
        codes.append(code);
        i += length;
    }
    switch (codes.size()) {
    case 2:
        // For 中国 in version 86 this joins "kh" and "lg" to "khlg".
        return codes[0].left(2) + codes[1].left(2);
    case 3:
        return codes[0].left(1) + codes[1].left(1) + codes[2].left(2);
    default:
        // Characters between the third and the last do not count: 中华人民共和国 has seven, and its code
        // comes from the first three and the final 国.
        return codes[0].left(1) + codes[1].left(1) + codes[2].left(1) + codes.last().left(1);
    }
}

// Every fault in the examples of `text`, one line each; empty when all are right.
QStringList wrongExamples(const KZORModel &model, const QString &text)
{
    QStringList faults;
    // The pattern silently passes over anything it cannot read, so the opening brackets are
    // counted separately and compared with the number of matches at the end.
    const qsizetype opened = text.count(u'〔');
    qsizetype read = 0;
    for (const QRegularExpressionMatch &example : examplePattern.globalMatch(text)) {
        ++read;
        const QString word = example.captured(1);
        // One character is either one UTF-16 unit or a surrogate pair; everything else is treated
        // as a phrase.
        const bool single = word.size() == 1 || (word.size() == 2 && word.at(0).isHighSurrogate());
        for (const QRegularExpressionMatch &pair : versionCode.globalMatch(example.captured(2))) {
            const bool is86 = pair.captured(1) == QLatin1String("86");
            const QString code = pair.captured(2);
            bool right = false;
            // A single character may be taught with any of its codes, short ones included, so "的
            // 86 r" is right. An unknown character has no record and counts as a fault.
            if (single) {
                WordRef record = model.record(word, is86);
                if (record)
                    for (const QString &known : record->codes())
                        right = right || known == code;
            } else {
                // If a character has no code, `phraseCode` is empty. The pattern demands at least
                // one letter, so the two cannot match and the example is reported.
                right = phraseCode(model, word, is86) == code;
            }
            // Versions are judged one by one, so an example that is wrong in both adds two lines.
            if (!right)
                faults.append(example.captured(0) + QStringLiteral(": ") + pair.captured(1)
                    + QStringLiteral(" has no code ") + code);
        }
    }
    // Adds a single line however many examples are malformed; the numbers in it say how many.
    if (read != opened)
        faults.append(QStringLiteral("%1 of %2 examples are not written 〔字 86 code〕")
                          .arg(opened - read)
                          .arg(opened));
    return faults;
}

// Gives an empty text when the file cannot be opened, which `articles_examplesMatchDataset`
// rejects.
QString readText(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Splits at the last dot, so "a.b.html" is looked up as "a.b" with extension "html". Without a
// dot, or with one only at the start, there is no name to look up and the result is empty.
QString bundlePath(const QString &fileName)
{
    const qsizetype dot = fileName.lastIndexOf(u'.');
    return dot > 0 ? kit::Bundle::pathForResource(fileName.left(dot), fileName.mid(dot + 1))
                   : QString();
}

} // namespace

// `initTestCase` loads the dataset and the shipped sections that later tests share. `checker` then
// proves `wrongExamples` on known texts before the articles are judged with it.
class TestLearnContent : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void checker_data();
    void checker();
    void articles_examplesMatchDataset_data();
    void articles_examplesMatchDataset();
    void entries_leadSomewhere();
    void shippedList_summariesAreWordsAndTitlesOnce();
    void furtherReading_realWebPages();

private:
    // Created in `initTestCase` and not with the class, because the model must not be built before
    // test mode has redirected the standard paths.
    std::unique_ptr<KZORModel> m_model;
    // One map per section, with the section's title as its single key and the list of entries as
    // the value.
    QVariantList m_sections;
};

void TestLearnContent::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    m_model = std::make_unique<KZORModel>();
    QVERIFY2(m_model->isLoaded(), "the build's dataset loads");
    m_sections = KZORLearnViewController::loadSections(
        kit::Bundle::pathForResource(QStringLiteral("Qelvo_learning"), QStringLiteral("plist")));
    QVERIFY2(!m_sections.isEmpty(), "the shipped learning file reads");
}

void TestLearnContent::checker_data()
{
    QTest::addColumn<QString>("text");
    // The number of fault lines expected, not just whether there are any.
    QTest::addColumn<int>("faults");
    QTest::addRow("right, both versions") << QStringLiteral("〔好 86 vbg 98 vbg〕") << 0;
    QTest::addRow("right short code") << QStringLiteral("〔的 86 r〕") << 0;
    QTest::addRow("wrong code") << QStringLiteral("〔好 86 vbf〕") << 1;
    // The code holds in one of the two versions, so exactly one of the pairs is reported.
    QTest::addRow("right in one version only") << QStringLiteral("〔我 86 trnt 98 trnt〕") << 1;
    QTest::addRow("right phrase") << QStringLiteral("〔中国 86 khlg〕") << 0;
    QTest::addRow("wrong phrase") << QStringLiteral("〔中国 86 khlk〕") << 1;
    QTest::addRow("three-character phrase") << QStringLiteral("〔计算机 86 ytsm 98 ytsm〕") << 1;
    QTest::addRow("long phrase") << QStringLiteral("〔中华人民共和国 98 kwwl〕") << 0;
    QTest::addRow("unknown character") << QStringLiteral("〔☃ 86 aaaa〕") << 1;
    // The version is missing, so the pattern does not match; the fault comes from the bracket
    // count. The upper-case row below fails the same way.
    QTest::addRow("not written as an example") << QStringLiteral("〔好 vbg〕") << 1;
    QTest::addRow("upper case") << QStringLiteral("〔好 86 VBG〕") << 1;
    QTest::addRow("no examples") << QStringLiteral("五笔按字形输入。") << 0;
}

void TestLearnContent::checker()
{
    QFETCH(QString, text);
    QFETCH(int, faults);
    QCOMPARE(wrongExamples(*m_model, text).size(), faults);
}

void TestLearnContent::articles_examplesMatchDataset_data()
{
    QTest::addColumn<QString>("text");
    // Makes one row per article: a `text` entry carries its words itself, while an `html` entry
    // names a resource whose content is read. Images have no examples and get no row.
    for (const QVariant &section : std::as_const(m_sections)) {
        for (const QVariant &value : section.toMap().first().toList()) {
            const QVariantMap entry = value.toMap();
            const QString type = entry.value(QStringLiteral("type")).toString();
            const QString content = entry.value(QStringLiteral("content")).toString();
            const QString title = entry.value(QStringLiteral("title")).toString();
            if (type == QLatin1String("text"))
                QTest::newRow(qPrintable(title)) << content;
            else if (type == QLatin1String("html"))
                QTest::newRow(qPrintable(title)) << readText(bundlePath(content));
        }
    }
}

void TestLearnContent::articles_examplesMatchDataset()
{
    QFETCH(QString, text);
    // A file that cannot be read gives an empty text, which contains no examples and would
    // otherwise pass without a fault.
    QVERIFY(!text.isEmpty());
    const QStringList faults = wrongExamples(*m_model, text);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void TestLearnContent::entries_leadSomewhere()
{
    for (const QVariant &section : std::as_const(m_sections)) {
        const QVariantMap map = section.toMap();
        // The other functions take `first()` as the section's entries, which is only right while a
        // section has a single key.
        QCOMPARE(map.size(), 1);
        for (const QVariant &value : map.first().toList()) {
            const QVariantMap entry = value.toMap();
            const QString title = entry.value(QStringLiteral("title")).toString();
            const QString type = entry.value(QStringLiteral("type")).toString();
            const QString content = entry.value(QStringLiteral("content")).toString();
            // Without a title there is nothing to name the entry by, so the message shows the
            // start of its content.
            QVERIFY2(!title.isEmpty(), qPrintable(content.left(20)));
            if (type == QLatin1String("html")) {
                QVERIFY2(!bundlePath(content).isEmpty(), qPrintable(content));
            } else if (type == QLatin1String("image")) {
                QString path;
                // Image entries give a name without extension. The first extension found wins; if
                // neither exists, the path stays empty, reading gives a null image and the check
                // below fails.
                for (const char *extension : { "png", "ppm" })
                    if (path.isEmpty())
                        path = kit::Bundle::pathForResource(content, QLatin1String(extension));
                QVERIFY2(!QImageReader(path).read().isNull(), qPrintable(content));
            } else {
                // Any type other than the three handled here is an error in the shipped file.
                QCOMPARE(type, QStringLiteral("text"));
            }
        }
    }
}

void TestLearnContent::shippedList_summariesAreWordsAndTitlesOnce()
{
    LearnTab tab;
    tab.select();
    const QAbstractItemModel *model = tab.table()->model();
    QStringList titles;
    // Starts at section 0, so the program's own sections are checked along with those of the
    // learning file, and a title shared between the two counts as a repeat.
    for (int s = 0; s < model->rowCount(); ++s) {
        const QModelIndex section = model->index(s, 0);
        const QString title = section.data().toString();
        QVERIFY2(!titles.contains(title), qPrintable(title + QStringLiteral(" shows twice")));
        titles.append(title);
        for (int r = 0; r < model->rowCount(section); ++r) {
            const QModelIndex row = model->index(r, 0, section);
            const QString detail = row.data(RVLearnList::DetailRole).toString();
            const QString seen = row.data().toString() + QStringLiteral(": ") + detail;
            // Words a reader can take in, never the name of a file.
            static const QRegularExpression fileName(
                QStringLiteral("\\.(html?|png|ppm|jpe?g)|learning-|Qelvo-"));
            QVERIFY2(!detail.isEmpty(), qPrintable(seen));
            QVERIFY2(!fileName.match(detail).hasMatch(), qPrintable(seen));
            // The length is counted in UTF-16 units, so a Chinese character usually counts as one.
            QVERIFY2(detail.size() <= 24, qPrintable(seen));
        }
    }
}

void TestLearnContent::furtherReading_realWebPages()
{
    // The resource is named without its extension. The maps returned use `title` and `data`, not
    // the `issue_` keys found in the file.
    const QVariantList sections
        = RVAdvancelDetailViewController::loadList(QStringLiteral("MorvexApp"));
    QVERIFY(!sections.isEmpty());
    for (const QVariant &value : sections) {
        const QVariantMap section = value.toMap();
        QVERIFY(!section.value(QStringLiteral("title")).toString().isEmpty());
        for (const QVariant &entry : section.value(QStringLiteral("data")).toList()) {
            const QVariantMap map = entry.toMap();
            // The default tolerant mode would repair mistakes such as a stray space; strict mode
            // makes them invalid, so they are found here.
            const QUrl url(map.value(QStringLiteral("url")).toString(), QUrl::StrictMode);
            QVERIFY2(
                url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty(),
                qPrintable(url.toString()));
            // Stricter than the screen itself, which also shows entries without a title or an
            // author: in the shipped list both must be filled in.
            QVERIFY(!map.value(QStringLiteral("title")).toString().isEmpty());
            QVERIFY(!map.value(QStringLiteral("author")).toString().isEmpty());
        }
    }
}

QTEST_MAIN(TestLearnContent)
#include "tst_learncontent.moc"
