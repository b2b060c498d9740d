// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace fuzz {

/**
 * Makes the process ready for a fuzz target: a core application (the stores use timers and
 * file watchers), messages kept off the console, and a private folder for every file the
 * target writes. Call it from LLVMFuzzerInitialize().
 */
void initialize(int *argc, char ***argv);

/** The private folder of this run; removed when the process ends. */
QString workFolder();

/**
 * Points the bundle at a folder holding a small dataset of our own, for the targets that look
 * words up, and loads it into KZORModel::shared(); stops the run when it does not load. Call it
 * before anything else uses the shared model.
 */
void useSmallDataset();

/** Writes `bytes` to `path` whole, replacing what was there; aborts when it cannot. */
void writeFile(const QString &path, const QByteArray &bytes);
/** What `path` holds; a null array when it cannot be read. */
QByteArray readFile(const QString &path);

/** The fuzz input as bytes, without a copy. */
inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

/** Whether `bytes` are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
 */
bool isWellFormedUtf8(const QByteArray &bytes);

/** How many user-perceived characters ICU's character break iterator finds in `text`. */
qsizetype characterCount(const QString &text);

/**
 * Checks the words of the rows that single-character mode gives for `text`: one row for each
 * user-perceived character as ICU splits the text, each row one such character, the rows
 * spelling the text again.
 */
void checkOneRowPerCharacter(const QStringList &words, const QString &text);

/** Stops the run with a message when `condition` does not hold, so libFuzzer keeps the input. */
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition))                                                                          \
            ::fuzz::fail(#condition, __FILE__, __LINE__);                                          \
    } while (false)

[[noreturn]] void fail(const char *condition, const char *file, int line);

} // namespace fuzz
