// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "FuzzSupport.h"

#include "model/KZORModel.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

namespace {

// Sets up the process that the fuzz targets run in and gives them helpers for files, test data and
// text checks. Control starts in initialize(), which creates `work`; workFolder() dereferences
// that pointer and useSmallDataset() builds its folder under it, so neither may run earlier. A
// check that does not hold ends in fail(), while set-up and write errors abort on the spot.
QTemporaryDir *work = nullptr;

void quietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // The stores warn about every broken file they keep aside; on millions of inputs that is
    // noise. Fatal messages still end the run.
    if (type == QtFatalMsg) {
        std::fprintf(stderr, "%s\n", qPrintable(message));
        std::abort();
    }
}

} // namespace

void initialize(int *argc, char ***argv)
{
    // QCoreApplication keeps a reference to the caller's argument count, so `*argc` must live as
    // long as the application. The object is never deleted.
    static QCoreApplication *app = new QCoreApplication(*argc, *argv);
    Q_UNUSED(app);
    qInstallMessageHandler(quietMessages);
    // Every save ends with a flush to the disk; in memory that costs nothing, and the stores
    // run thousands of saves a second.
    const QString base = QFileInfo(QStringLiteral("/dev/shm")).isWritable()
        ? QStringLiteral("/dev/shm")
        : QDir::tempPath();
    // Qt replaces the XXXXXX with random characters, so runs going on side by side get separate
    // folders.
    work = new QTemporaryDir(base + QStringLiteral("/qelvo-fuzz-XXXXXX"));
    if (!work->isValid()) {
        std::fprintf(stderr, "cannot make a temporary folder\n");
        std::abort();
    }
    // Deleting the QTemporaryDir is what removes the folder and its contents.
    std::atexit([] { delete work; });
    static FILE *devNull = std::fopen("/dev/null", "w");
    KZORModel::setMessageOutput(devNull);
}

QString workFolder()
{
    return work->path();
}

void useSmallDataset()
{
    // A few characters with codes of every length, one with two codes of one length, one with
    // none, and a phrase that the dataset lists itself.
    const QByteArray dataset = QByteArrayLiteral(
        "{\"86\":{\"\xE5\xB7\xA5\":[\"a\",\"aaaa\"],\"\xE4\xBA\x86\":[\"b\",\"bnh\"],"
        "\"\xE4\xB8\xAD\":[\"k\",\"khk\"],\"\xE5\x9C\xB0\":[\"f\",\"fb\",\"fbn\"],"
        "\"\xE5\x9C\xA8\":[\"d\",\"dhfd\"],\"\xE4\xBA\xBA\":[\"w\",\"wwww\"],"
        "\"\xE7\x9A\x84\":[\"r\",\"rqyy\"],\"\xE6\x88\x91\":[\"q\",\"trnt\"],"
        "\"\xE4\xB8\x80\":[\"g\",\"ggll\",\"ggll\"],\"\xE3\x80\x87\":[],"
        "\"\xE4\xB8\xAD\xE5\x9B\xBD\":[\"khlg\"]},"
        "\"98\":{\"\xE5\xB7\xA5\":[\"a\",\"aaaa\"],\"\xE4\xBA\x86\":[\"b\",\"bnh\"],"
        "\"\xE6\x88\x91\":[\"q\",\"trny\"],\"\xF0\xA0\x80\x80\":[\"gkd\"]}}");
    const QString folder = workFolder() + QStringLiteral("/bundle");
    QDir().mkpath(folder);
    writeFile(folder + QStringLiteral("/Qelvo_code.json"), dataset);
    qputenv("QELVO_BUNDLE_DIR", QFile::encodeName(folder));
    if (!KZORModel::shared().isLoaded())
        fail("the small dataset loads", __FILE__, __LINE__);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as a failure too, so a target never goes on with half of its input on
    // disk.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)
        || file.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        std::abort();
    }
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // An empty file can come back as a null array, which here means unreadable; the swap keeps the
    // two apart.
    if (bytes.isNull())
        bytes = QByteArray("");
    return bytes;
}

// The lead byte gives the number of bytes to follow, its own payload bits and the least value that
// length may encode. For E5 B7 A5 the value goes 0x5, 0x177, 0x5DE5.
bool isWellFormedUtf8(const QByteArray &bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const auto *end = p + bytes.size();
    while (p < end) {
        const unsigned c = *p;
        int more = 0;
        unsigned value = 0;
        unsigned least = 0;
        if (c < 0x80) {
            ++p;
            continue;
        }
        // C0 and C1 are left out because they could only start overlong forms of ASCII.
        if (c >= 0xC2 && c <= 0xDF) {
            more = 1, value = c & 0x1F, least = 0x80;
        } else if (c >= 0xE0 && c <= 0xEF) {
            more = 2, value = c & 0x0F, least = 0x800;
        } else if (c >= 0xF0 && c <= 0xF4) {
            more = 3, value = c & 0x07, least = 0x10000;
        } else {
            return false;
        }
        // `end - p` still counts the lead byte, so `more + 1` bytes must remain before p[i] is
        // read.
        if (end - p <= more)
            return false;
        for (int i = 1; i <= more; ++i) {
            if ((p[i] & 0xC0) != 0x80)
                return false;
            value = value << 6 | (p[i] & 0x3F);
        }
        // E0 80 80 gives 0, below 0x800; ED A0 80 gives the surrogate 0xD800; F4 90 80 80 gives
        // 0x110000.
        if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
        p += more + 1;
    }
    return true;
}

qsizetype characterCount(const QString &text)
{
    UErrorCode status = U_ZERO_ERROR;
    // Built once and reused; the root locale keeps the result independent of the machine's
    // language settings.
    static std::unique_ptr<icu::BreakIterator> breaks(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    FUZZ_CHECK(U_SUCCESS(status));
    const icu::UnicodeString unicode(
        reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()));
    // The iterator outlives this call, so it needs the new text before it is moved.
    breaks->setText(unicode);
    qsizetype count = 0;
    breaks->first();
    // Each step lands on the end of one character: two Chinese characters give 2, empty text gives
    // 0.
    while (breaks->next() != icu::BreakIterator::DONE)
        ++count;
    return count;
}

void checkOneRowPerCharacter(const QStringList &words, const QString &text)
{
    // The three checks need each other. Rows "ab" and "" for "ab" pass the count and the join but
    // not the per-row check; "e" and a lone combining accent pass the other two but not the count.
    FUZZ_CHECK(words.size() == characterCount(text));
    for (const QString &word : words)
        FUZZ_CHECK(characterCount(word) == 1);
    FUZZ_CHECK(words.join(QString()) == text);
}

void fail(const char *condition, const char *file, int line)
{
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, condition);
    std::abort();
}

} // namespace fuzz
