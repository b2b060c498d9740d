// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "RootFile.h"

#include "kit/Bundle.h"
#include "kit/RegularFile.h"

#include <QDebug>
#include <QSet>

#include <optional>

namespace split {

namespace {

// The build's file is a few kilobytes; a far larger one is not ours.
constexpr qsizetype maxFileSize = qsizetype(4) * 1024 * 1024;

// The ranges must stay apart, or a card would stand for two things. One-character roots end at
// U+FFFFD, named ones run from U+100000 up to but not including `namedCardsEnd`, and the keys
// begin exactly there. Moving a start gives existing roots or keys other cards.
constexpr char32_t planeCards = 0xF0000;
constexpr char32_t namedCards = 0x100000;
constexpr char32_t namedCardsEnd = 0x10FF00;
constexpr char32_t keyCards = 0x10FF00;

std::optional<KeyRoot::Kind> kindNamed(const QString &name)
{
    if (name == u"key-name")
        return KeyRoot::Kind::KeyName;
    if (name == u"character")
        return KeyRoot::Kind::Character;
    if (name == u"root")
        return KeyRoot::Kind::Part;
    if (name == u"stroke")
        return KeyRoot::Kind::Stroke;
    // An unknown word gives no kind, which makes fromBytes() skip the line.
    return std::nullopt;
}

// FNV-1a over the name's UTF-8: the same place for the same name on every device.
char32_t namedPlace(const QString &root)
{
    quint32 hash = 2166136261U;
    for (const char byte : root.toUtf8()) {
        // The cast keeps bytes above 0x7F from being sign-extended where char is signed; those
        // would otherwise change the upper bits and give another place on such platforms.
        hash ^= quint8(byte);
        hash *= 16777619U;
    }
    // The remainder is below 0xFF00, so the place stays under `namedCardsEnd`. Two names can meet
    // here; assignCards() settles that.
    return namedCards + hash % (namedCardsEnd - namedCards);
}

QString fromPoint(char32_t point)
{
    // These points lie beyond the Basic Multilingual Plane, so a card is a surrogate pair: a
    // QString of size 2, never a single QChar.
    return QString::fromUcs4(&point, 1);
}

// Gives each root of one version its card.
void assignCards(QList<KeyRoot> &roots)
{
    QSet<char32_t> taken;
    for (KeyRoot &root : roots) {
        const QList<uint> points = root.root.toUcs4();
        char32_t card = 0;
        // U+738B gets U+F738B. The limit leaves out U+FFFE and U+FFFF, whose sums would be
        // noncharacters. A described part such as "[革下]" has several code points and keeps 0.
        if (points.size() == 1 && points[0] < 0xFFFE)
            card = planeCards + points[0];
        // A root that the table gives on a second key takes a place named by both.
        if (card == 0 || taken.contains(card)) {
            card = namedPlace(card == 0 ? root.root : root.root + root.key);
            // Steps to the next free place and wraps at the end of the range. The result depends
            // on the order of the list when names collide, and the loop needs at least one free
            // place.
            while (taken.contains(card))
                card = card + 1 < namedCardsEnd ? card + 1 : namedCards;
        }
        taken.insert(card);
        root.card = fromPoint(card);
    }
}

} // namespace

const RootFile &RootFile::shared()
{
    // Optional, so that an empty path on the first call still differs from "nothing opened yet"
    // and gets its warning, once.
    static std::optional<QString> openedPath;
    static RootFile file;
    const QString path
        = kit::Bundle::pathForResource(QStringLiteral("Qelvo_roots"), QStringLiteral("txt"));
    if (openedPath != path) {
        openedPath = path;
        QString error;
        // Replaces the contents of the one static object, so pointers from find() or rootOfCard()
        // do not outlive a change of path.
        file = path.isEmpty() ? RootFile() : RootFile(path, &error);
        if (path.isEmpty())
            qWarning().noquote() << QStringLiteral(
                "The root drill has no roots: its file Qelvo_roots.txt is missing.");
        else if (file.isEmpty())
            qWarning().noquote()
                << QStringLiteral("The root drill has no roots: %1 (%2).").arg(path, error);
    }
    return file;
}

RootFile::RootFile(const QString &path, QString *error)
{
    const kit::RegularFile::Result file = kit::RegularFile::read(path, maxFileSize);
    if (!file.ok()) {
        if (error)
            *error = file.errorString;
        return;
    }
    *this = fromBytes(file.bytes, error);
}

RootFile RootFile::fromBytes(const QByteArray &bytes, QString *error)
{
    RootFile file;
    const QString text = QString::fromUtf8(bytes);
    for (const QStringView line : QStringView(text).split(u'\n')) {
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QList<QStringView> fields = line.split(u'\t');
        // Four fields are enough; strokes and forms may be missing.
        if (fields.size() < 4 || (fields[0] != u"86" && fields[0] != u"98"))
            continue;
        const std::optional<KeyRoot::Kind> kind = kindNamed(fields[3].toString());
        const QStringView key = fields[1];
        const QString root = fields[2].trimmed().toString();
        if (!kind || key.size() != 1 || key[0] < u'a' || key[0] > u'y' || root.isEmpty()
            || root.contains(QChar::ReplacementCharacter))
            continue;
        QStringList forms;
        if (fields.size() > 5) {
            for (const QStringView form : fields[5].split(u' ', Qt::SkipEmptyParts)) {
                // One ASCII letter or digit is enough to drop a form. The test for below 0x80 is
                // needed because Chinese characters count as letters too.
                if (std::none_of(form.cbegin(), form.cend(),
                        [](QChar c) { return c.unicode() < 0x80 && c.isLetterOrNumber(); }))
                    forms.append(form.toString());
            }
        }
        file.m_roots[fields[0] == u"86" ? 0 : 1].append({ root, key[0], *kind, forms, {} });
    }
    if (file.isEmpty()) {
        if (error)
            *error = QStringLiteral("no line holds a root of either version");
        return file;
    }
    for (QList<KeyRoot> &roots : file.m_roots) {
        // A root given twice for one key is one card.
        QList<KeyRoot> once;
        // Repeats go before the cards are given out, as a second copy would otherwise take a place
        // of its own. The first line's kind and forms are kept.
        QSet<QString> seen;
        for (const KeyRoot &root : std::as_const(roots)) {
            if (!seen.contains(root.root + root.key)) {
                seen.insert(root.root + root.key);
                once.append(root);
            }
        }
        roots = once;
        assignCards(roots);
    }
    return file;
}

QList<KeyRoot> RootFile::rootsOfKey(QChar key, bool is86) const
{
    QList<KeyRoot> ofKey;
    for (const KeyRoot &root : roots(is86)) {
        if (root.key == key)
            ofKey.append(root);
    }
    return ofKey;
}

QList<QChar> RootFile::keys(bool is86) const
{
    QList<QChar> keys;
    for (char16_t key = u'a'; key <= u'y'; ++key) {
        const QList<KeyRoot> &all = roots(is86);
        if (std::any_of(all.cbegin(), all.cend(),
                [key](const KeyRoot &root) { return root.key == QChar(key); }))
            keys.append(QChar(key));
    }
    return keys;
}

const KeyRoot *RootFile::find(QStringView root, bool is86) const
{
    for (const KeyRoot &each : roots(is86)) {
        // The pointer leads into this object's list and is good only while that list is unchanged.
        if (each.root == root)
            return &each;
    }
    return nullptr;
}

const KeyRoot *RootFile::rootOfCard(QStringView card, bool is86) const
{
    for (const KeyRoot &root : roots(is86)) {
        if (root.card == card)
            return &root;
    }
    return nullptr;
}

QString RootFile::cardOfKey(QChar key)
{
    if (key < u'a' || key > u'y')
        return {};
    // "a" gives U+10FF00 and "y" U+10FF18; keyOfCard() reverses this.
    return fromPoint(keyCards + (key.unicode() - u'a'));
}

QChar RootFile::keyOfCard(QStringView card)
{
    const QList<uint> points = card.toUcs4();
    // Counted in code points, since a card has two UTF-16 units. Cards of roots fall below
    // `keyCards` and give a null QChar.
    if (points.size() != 1 || points[0] < keyCards || points[0] > keyCards + (u'y' - u'a'))
        return {};
    return QChar(char16_t(u'a' + (points[0] - keyCards)));
}

} // namespace split
