// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "model/KZORModel.h"
#include "model/WordIndex.h"
#include "model/WordRecord.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

/**
 * The Wubi phrase rule and where a phrase's code comes from.
 *
 * The rule builds a phrase's code from the last code of some of its characters: for two
 * characters two letters of each, for three one letter of the first two and two of the third,
 * for four or more one letter of the first three and of the last. A character is a
 * user-perceived character; one the version does not code gives "Z" letters.
 */
namespace phrases {

/** One piece of a phrase code built by the rule. */
struct Piece
{
    /** The character that gives it. */
    QString character;
    /** How many letters the rule asks of it. */
    qsizetype asked = 0;
    /** What it gives: the first letters of its last code, or Z letters without a code. */
    QString letters;
    /** False when the version has no code for the character. */
    bool coded = false;
};

/**
 * The pieces of the code the rule builds for `text` from the words of `dict`, in order; their
 * letters joined are the phrase's code. Nothing for fewer than two characters.
 */
QList<Piece> pieces(const WordIndex &dict, QStringView text);
/** The same in one version of `model`. */
QList<Piece> pieces(const KZORModel &model, QStringView text, bool is86);

/**
 * Where the code of a phrase comes from in one version: its table, when the table lists the
 * phrase, else the rule alone. The rule agrees with the table on nearly every phrase; where it
 * does not (a letter typed with its own key, a side radical the table skips, a code the table
 * sets of its own), the table's code is the one that types the phrase.
 */
struct Standing
{
    /** The text looked up. */
    QString text;
    /** The table's codes of the phrase, the most typed first; empty when it does not list it. */
    QStringList tableCodes;
    /** The code the rule builds from the characters' codes. */
    QString ruleCode;
    /** Where the table's code differs from the rule's, what each character gives in each. */
    QString difference;

    bool isInTable() const { return !tableCodes.isEmpty(); }
    /** True when the table lists the phrase under no code the rule builds. */
    bool differs() const { return isInTable() && !tableCodes.contains(ruleCode); }
    /** The codes that type the phrase: the table's, or the rule's for a phrase it lacks. */
    QStringList codes() const { return isInTable() ? tableCodes : QStringList { ruleCode }; }
    /**
     * What a row says beside its mark: the difference where there is one, else the table's
     * further codes of the phrase ("词库另有编码 KVKP"); empty otherwise.
     */
    QString note() const;
    /** The short mark a row shows: "词库" for a phrase of the table, "按规则" for one built. */
    QString mark() const;
};

/** The standing of `text`, a phrase of two or more characters, in one version. */
Standing standing(const KZORModel &model, QStringView text, bool is86);

/**
 * The record the program shows and opens `text` with in one version, as phrase search gives
 * it: a word of the dataset its own record, a phrase of the version's table with the table's
 * codes, any other phrase with the code the rule builds, anything else without codes.
 */
WordRecord typedRecord(const KZORModel &model, QStringView text, bool is86);

} // namespace phrases
