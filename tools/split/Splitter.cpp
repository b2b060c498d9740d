// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "Splitter.h"

#include <QSet>

#include <algorithm>

namespace split {

namespace {

// Candidates kept per component: enough for the code to choose among, few enough that the
// products of a deep decomposition stay small.
constexpr int keptCandidates = 16;
// Deeper than any real decomposition; guards against a cycle in the data.
constexpr int maxDepth = 40;

QChar strokeLetter(QChar stroke)
{
    switch (stroke.unicode()) {
    case u'h':
        return u'g';
    case u's':
        return u'h';
    case u'p':
        return u't';
    case u'd':
        return u'y';
    case u'z':
        return u'n';
    default:
        return {};
    }
}

// The identification letters: per final stroke, the letters for 左右, 上下 and 杂合.
QChar tailLetter(QChar stroke, int shape)
{
    static const QHash<QChar, QString> letters = {
        { u'h', QStringLiteral("gfd") },
        { u's', QStringLiteral("hjk") },
        { u'p', QStringLiteral("tre") },
        { u'd', QStringLiteral("yui") },
        { u'z', QStringLiteral("nbv") },
    };
    const QString row = letters.value(stroke);
    return shape >= 1 && shape <= 3 && !row.isEmpty() ? row[shape - 1] : QChar();
}

// The shape of a character whose top decomposition is `op`: side by side, one above the other,
// or mixed (surrounded, overlapping, joined).
int shapeOf(QString op)
{
    op = op.section(u'/', 0, 0);
    if (op == u"a" || op == u"ra" || op == u"r3a" || op == u"rrefl" || op == u"rrefr"
        || op == u"r4a")
        return 1;
    if (op == u"d" || op == u"rd" || op == u"r3d" || op == u"r3tr")
        return 2;
    return 3;
}

// How many copies of its one part a repeating arrangement holds; 0 for other arrangements.
int repeats(QString op)
{
    op = op.section(u'/', 0, 0);
    if (op == u"ra" || op == u"rd" || op == u"rrefl" || op == u"rrefr")
        return 2;
    if (op == u"r3a" || op == u"r3d" || op == u"r3tr" || op == u"r3gw")
        return 3;
    if (op == u"r4sq" || op == u"r4a" || op == u"r4dia")
        return 4;
    if (op == u"r5x")
        return 5;
    return 0;
}

// Arrangements that describe a changed or overlapping form rather than parts side by side: the
// strokes of their parts are not the strokes of the whole.
bool isOpaque(const QString &op)
{
    return op.isEmpty() || op.startsWith(u'm') || op == u"c" || op == u"split" || op == u"built"
        || op.startsWith(u"ref") || op.startsWith(u"rrot") || op.endsWith(u"/m");
}

// A root's strokes with a first 撇 read as 竖: a 竖撇 that opens a part (儿 丘) is written as
// either in the sources. Only the first: 一 丨 is no 厂.
QString leadingAsVertical(QString strokes)
{
    if (strokes.startsWith(u'p'))
        strokes[0] = u's';
    return strokes;
}

// Better candidates first: fewer roots, then the larger roots earlier (取大优先).
bool better(const QList<SplitPart> &a, const QList<SplitPart> &b)
{
    if (a.size() != b.size())
        return a.size() < b.size();
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].strokes.size() != b[i].strokes.size())
            return a[i].strokes.size() > b[i].strokes.size();
    }
    return false;
}

} // namespace

std::optional<RootTable> RootTable::parse(QByteArrayView text, QString *error)
{
    static const QHash<QString, Root::Kind> kinds = {
        { QStringLiteral("key-name"), Root::Kind::KeyName },
        { QStringLiteral("character"), Root::Kind::Character },
        { QStringLiteral("root"), Root::Kind::Part },
        { QStringLiteral("stroke"), Root::Kind::Stroke },
    };
    RootTable table;
    const QStringList lines = QString::fromUtf8(text).split(u'\n');
    for (qsizetype number = 0; number < lines.size(); ++number) {
        const QString &line = lines[number];
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const auto fail = [&](const QString &why) {
            *error = QStringLiteral("line %1: %2").arg(number + 1).arg(why);
            return std::nullopt;
        };
        const QStringList fields = line.split(u'\t');
        if (fields.size() < 4 || fields.size() > 5)
            return fail(QStringLiteral("expected 4 or 5 tab-separated fields"));
        Root root;
        if (fields[0].size() != 1 || fields[0][0] < u'a' || fields[0][0] > u'y')
            return fail(QStringLiteral("the key is not a letter from a to y"));
        root.key = fields[0][0];
        root.glyph = fields[1];
        if (!kinds.contains(fields[2]))
            return fail(QStringLiteral("unknown kind %1").arg(fields[2]));
        root.kind = kinds.value(fields[2]);
        root.strokes = fields[3].section(u'/', 0, 0);
        if (fields[3].contains(u'/')) {
            const QString final = fields[3].section(u'/', 1);
            if (final.size() != 1 || strokeLetter(final[0]).isNull())
                return fail(QStringLiteral("a final stroke is one of h s p d z"));
            root.finalStroke = final[0];
        }
        for (const QChar stroke : root.strokes) {
            if (strokeLetter(stroke).isNull())
                return fail(QStringLiteral("strokes are written with h s p d z only"));
        }
        if (root.glyph.isEmpty())
            return fail(QStringLiteral("the root is empty"));
        QStringList forms { root.glyph };
        if (fields.size() == 5)
            forms += fields[4].split(u' ', Qt::SkipEmptyParts);
        const int index = int(table.m_roots.size());
        for (const QString &form : std::as_const(forms)) {
            if (table.m_forms.value(form, index) != index)
                return fail(QStringLiteral("the form %1 belongs to two roots").arg(form));
            table.m_forms.insert(form, index);
        }
        table.m_roots.append(root);
    }
    return table;
}

void RootTable::addComponents(QByteArrayView text, const QString &version)
{
    for (const QString &line : QString::fromUtf8(text).split(u'\n')) {
        if (line.startsWith(u'#') || !line.contains(u'\t'))
            continue;
        const QString only = line.section(u'\t', 2, 2);
        if (!only.isEmpty() && only != version)
            continue;
        QList<SplitPart> parts;
        QList<int> covered;
        int next = 0;
        bool usable = true;
        for (const QString &token : line.section(u'\t', 1, 1).split(u' ', Qt::SkipEmptyParts)) {
            const int root = find(token.section(u'@', 0, 0));
            if (root < 0 || m_roots[root].strokes.isEmpty()) {
                usable = false;
                break;
            }
            SplitPart part { root, {} };
            if (token.contains(u'@')) {
                for (const QString &stroke : token.section(u'@', 1).split(u','))
                    part.strokes.append(stroke.toInt());
            } else {
                for (qsizetype i = 0; i < m_roots[root].strokes.size(); ++i)
                    part.strokes.append(next++);
            }
            std::sort(part.strokes.begin(), part.strokes.end());
            next = std::max(next, part.strokes.constLast() + 1);
            usable = usable && part.strokes.size() == m_roots[root].strokes.size();
            covered += part.strokes;
            parts.append(part);
        }
        std::sort(covered.begin(), covered.end());
        for (qsizetype i = 0; usable && i < covered.size(); ++i)
            usable = covered[i] == i;
        if (usable && !parts.isEmpty())
            m_components[line.section(u'\t', 0, 0)].append(parts);
    }
}

QHash<QString, Decomposition> parseDecompositions(QByteArrayView module)
{
    QHash<QString, Decomposition> result;
    const QString text = QString::fromUtf8(module);
    const qsizetype open = text.indexOf(u'`');
    const qsizetype close = text.lastIndexOf(u'`');
    if (open < 0 || close <= open)
        return result;
    const QStringList lines = text.sliced(open + 1, close - open - 1).split(u'\n');
    for (const QString &line : lines) {
        const qsizetype colon = line.indexOf(u':');
        const qsizetype paren = line.indexOf(u'(', colon + 1);
        if (colon <= 0 || paren < 0 || !line.endsWith(u')'))
            continue;
        Decomposition entry;
        entry.op = line.sliced(colon + 1, paren - colon - 1);
        entry.parts
            = line.sliced(paren + 1, line.size() - paren - 2).split(u',', Qt::SkipEmptyParts);
        // A component listed twice keeps its first arrangement that has parts, not a note
        // that it is a changed form of something.
        const QString component = line.first(colon);
        const auto known = result.constFind(component);
        if (known == result.constEnd() || (isOpaque(known->op) && !isOpaque(entry.op)))
            result.insert(component, entry);
    }
    return result;
}

QString encode(const RootTable &table, const QList<SplitPart> &parts, int shape, QChar *tail)
{
    *tail = QChar();
    if (parts.isEmpty())
        return {};
    const auto root = [&](qsizetype i) -> const Root & { return table.roots()[parts[i].root]; };
    QString code;
    if (parts.size() == 1) {
        const Root &only = root(0);
        const QString &strokes = only.strokes;
        if (only.kind == Root::Kind::KeyName)
            return QString(4, only.key);
        if (only.kind == Root::Kind::Stroke)
            return QString(2, only.key) + QStringLiteral("ll");
        if (strokes.isEmpty())
            return {};
        code = only.key;
        code += strokeLetter(strokes[0]);
        if (strokes.size() >= 2)
            code += strokeLetter(strokes[1]);
        if (strokes.size() >= 3)
            code += strokeLetter(strokes.back());
        return code;
    }
    if (parts.size() >= 4) {
        for (const qsizetype i : { qsizetype(0), qsizetype(1), qsizetype(2), parts.size() - 1 })
            code += root(i).key;
        return code;
    }
    for (qsizetype i = 0; i < parts.size(); ++i)
        code += root(i).key;
    // The final stroke of a character with 辶 or 廴 is the last stroke of what they carry.
    qsizetype last = parts.size() - 1;
    if (root(last).glyph == u"辶" || root(last).glyph == u"廴")
        --last;
    const Root &final = root(last);
    if (final.strokes.isEmpty())
        return {};
    // Some roots count as ending in another stroke than the one written last (力 in a turn).
    const QChar stroke = final.finalStroke.isNull() ? final.strokes.back() : final.finalStroke;
    *tail = tailLetter(stroke, shape);
    if (tail->isNull())
        return {};
    return code + *tail;
}

Splitter::Splitter(const RootTable &table, const QHash<QString, Decomposition> &decompositions,
    std::function<int(const QString &)> strokeCount)
    : m_table(table), m_decompositions(decompositions), m_strokeCount(std::move(strokeCount))
{
    for (qsizetype i = 0; i < table.roots().size(); ++i) {
        if (table.roots()[i].kind == Root::Kind::Stroke && table.roots()[i].strokes.size() == 1)
            m_strokeRoots[table.roots()[i].strokes[0]].append(int(i));
        if (table.roots()[i].strokes.size() >= 2)
            m_rootsByStrokes[leadingAsVertical(table.roots()[i].strokes)].append(int(i));
    }
    // Where roots of one key share their strokes (儿 勹 ⺈), a root that is a character of its
    // own is the likelier reading of joined fragments.
    for (QList<int> &roots : m_rootsByStrokes) {
        std::stable_sort(roots.begin(), roots.end(), [&](int a, int b) {
            const auto rank
                = [&](int root) { return table.roots()[root].kind == Root::Kind::Part ? 1 : 0; };
            return rank(a) < rank(b);
        });
    }
}

std::optional<Split> Splitter::regroup(
    const QList<SplitPart> &pieces, const QList<int> &shapes, const QString &code) const
{
    // The kind of each stroke of the character, as the pieces' roots write them.
    QHash<int, QChar> kinds;
    for (const SplitPart &piece : pieces) {
        const QString &strokes = m_table.roots()[piece.root].strokes;
        if (strokes.size() != piece.strokes.size())
            return std::nullopt;
        for (qsizetype i = 0; i < strokes.size(); ++i)
            kinds.insert(piece.strokes[i], strokes[i]);
    }
    const qsizetype count = pieces.size();
    std::optional<Split> best;
    QList<SplitPart> groups;
    int changes = 0; // joins and re-read strokes so far
    int bestChanges = 0;
    int budget = 20000;
    // Joins neighbouring pieces into one larger root of the same strokes where the code asks
    // for that root's key (取大优先); the first three roots and the last are the ones the code
    // shows, so only those may be joined.
    const auto search = [&](const auto &self, qsizetype at) -> void {
        if (--budget < 0)
            return;
        if (at == count) {
            // The fewest changes to the decomposition's pieces first: a join that the code
            // accepts is not proof of a shape, and two neighbours that are roots already (冂 丨
            // of 巾) are not one root (山) for all that their strokes agree.
            if (groups.size() < 2
                || (best
                    && (changes > bestChanges
                        || (changes == bestChanges && !better(groups, best->parts)))))
                return;
            for (const int shape : shapes) {
                QChar tail;
                if (encode(m_table, groups, shape, &tail) == code) {
                    best = Split { groups, code, tail, tail.isNull() ? 0 : shape };
                    bestChanges = changes;
                    return;
                }
            }
            return;
        }
        const qsizetype position = groups.size();
        const auto keyFits = [&](int root) {
            return position >= 3
                || (position < code.size() && m_table.roots()[root].key == code[position]);
        };
        for (qsizetype end = std::min(count - 1, at + 5); end > at; --end) {
            if (position >= 3 && end != count - 1)
                continue;
            QList<int> strokes;
            for (qsizetype p = at; p <= end; ++p)
                strokes += pieces[p].strokes;
            std::sort(strokes.begin(), strokes.end());
            if (strokes.constLast() - strokes.constFirst() + 1 != strokes.size())
                continue;
            QString written;
            for (const int stroke : std::as_const(strokes))
                written += kinds.value(stroke);
            for (const int root : m_rootsByStrokes.value(leadingAsVertical(written))) {
                if (!keyFits(root))
                    continue;
                groups.append(SplitPart { root, strokes });
                ++changes;
                self(self, end + 1);
                --changes;
                groups.removeLast();
            }
        }
        // A 竖撇 reads as 丨 in one source and 丿 in another; the code's key decides.
        QList<int> singles { pieces[at].root };
        if (const QString &one = m_table.roots()[pieces[at].root].strokes;
            one == u"s" || one == u"p")
            singles += m_strokeRoots.value(one == u"s" ? u'p' : u's');
        for (const int root : std::as_const(singles)) {
            if (!keyFits(root))
                continue;
            const int change = root == pieces[at].root ? 0 : 1;
            groups.append(SplitPart { root, pieces[at].strokes });
            changes += change;
            self(self, at + 1);
            changes -= change;
            groups.removeLast();
        }
    };
    search(search, 0);
    return best;
}

const Splitter::Expansion &Splitter::expand(const QString &component, int depth)
{
    if (const auto known = m_expansions.constFind(component); known != m_expansions.constEnd())
        return *known;
    Expansion expansion;
    const auto decomposition = m_decompositions.constFind(component);
    if (depth < maxDepth && decomposition != m_decompositions.constEnd()
        && !isOpaque(decomposition->op) && !decomposition->parts.isEmpty())
        expansion = combine(*decomposition, depth + 1);
    // A part that is a character of the stroke data has its strokes; a decomposition that
    // counts otherwise describes another form of it.
    if (const int known = m_strokeCount ? m_strokeCount(component) : -1;
        known > 0 && expansion.strokes != known && !expansion.candidates.isEmpty()) {
        expansion.candidates.clear();
        expansion.strokes = -1;
        expansion.missing = component;
    }
    if (const int root = m_table.find(component); root >= 0) {
        const int tableStrokes = int(m_table.roots()[root].strokes.size());
        // The table's strokes of a root win over a decomposition that counts otherwise.
        if (tableStrokes > 0 && expansion.strokes != tableStrokes) {
            expansion.candidates.clear();
            expansion.strokes = tableStrokes;
        }
        if (expansion.strokes > 0 && (tableStrokes == 0 || tableStrokes == expansion.strokes)) {
            SplitPart whole { root, {} };
            for (int i = 0; i < expansion.strokes; ++i)
                whole.strokes.append(i);
            expansion.candidates.prepend(Candidate { { whole } });
            if (expansion.candidates.size() > keptCandidates)
                expansion.candidates.resize(keptCandidates);
            expansion.missing.clear();
        }
    } else if (m_table.components(component).isEmpty() && expansion.candidates.isEmpty()
        && expansion.missing.isEmpty()) {
        expansion.missing = component;
    }
    // A component that the method splits otherwise than the decomposition: its splits come
    // first, after the component itself where that is a root (羊 on its own, 丷 王 in 美).
    const QList<QList<SplitPart>> splits = m_table.components(component);
    qsizetype at = m_table.find(component) >= 0 && !expansion.candidates.isEmpty() ? 1 : 0;
    for (const QList<SplitPart> &parts : splits) {
        qsizetype strokes = 0;
        for (const SplitPart &part : parts)
            strokes += part.strokes.size();
        if (expansion.strokes < 0 || expansion.strokes == strokes) {
            expansion.strokes = int(strokes);
            expansion.candidates.insert(at++, Candidate { parts });
            expansion.missing.clear();
        }
    }
    return *m_expansions.insert(component, expansion);
}

Splitter::Expansion Splitter::combine(const Decomposition &decomposition, int depth)
{
    Expansion result;
    QStringList parts = decomposition.parts;
    if (const int copies = repeats(decomposition.op); copies > 0 && parts.size() == 1) {
        for (int i = 1; i < copies; ++i)
            parts.append(parts.constFirst());
    }
    QList<Expansion> expansions;
    int strokes = 0;
    for (const QString &part : std::as_const(parts)) {
        const Expansion expansion = expand(part, depth);
        if (expansion.candidates.isEmpty()) {
            result.missing = expansion.missing.isEmpty() ? part : expansion.missing;
            return result;
        }
        if (expansion.strokes < 0) {
            result.missing = part;
            return result;
        }
        strokes += expansion.strokes;
        expansions.append(expansion);
    }
    result.strokes = strokes;

    // Where each part's strokes fall in the whole's writing order. An arrangement that does not
    // say which part is written first (one inside or across the other) is tried both ways.
    const QString &op = decomposition.op;
    const QString base = op.section(u'/', 0, 0);
    const auto firstRoot = [&]() {
        const int root = m_table.find(parts.constFirst());
        return root >= 0 ? m_table.roots()[root].glyph : QString();
    };
    const bool two = expansions.size() == 2;
    const bool innerFirst = two
        && (base == u"sb" || (base == u"sbl" && (firstRoot() == u"辶" || firstRoot() == u"廴")));
    const bool closedLast = two && (base == u"s" || base == u"sl");
    static const QSet<QString> ordered = { QStringLiteral("a"), QStringLiteral("d"),
        QStringLiteral("s"), QStringLiteral("sl"), QStringLiteral("sb"), QStringLiteral("sbl"),
        QStringLiteral("st"), QStringLiteral("stl"), QStringLiteral("str") };
    QList<QList<QList<int>>> placements;
    const auto inOrder = [&](const QList<qsizetype> &order) {
        QList<QList<int>> places(expansions.size());
        int next = 0;
        for (const qsizetype p : order) {
            for (int i = 0; i < expansions[p].strokes; ++i)
                places[p].append(next++);
        }
        return places;
    };
    if (innerFirst) {
        placements.append(inOrder({ 1, 0 }));
    } else if (closedLast) {
        QList<QList<int>> places(2);
        int next = 0;
        for (int i = 0; i + 1 < expansions[0].strokes; ++i)
            places[0].append(next++);
        for (int i = 0; i < expansions[1].strokes; ++i)
            places[1].append(next++);
        places[0].append(next++);
        placements.append(places);
    } else {
        QList<qsizetype> order;
        for (qsizetype p = 0; p < expansions.size(); ++p)
            order.append(p);
        placements.append(inOrder(order));
        if (two && repeats(op) == 0 && (!ordered.contains(base) || op.endsWith(u"/o")))
            placements.append(inOrder({ 1, 0 }));
    }

    // Every combination of the parts' candidates, the strokes placed in the whole.
    QList<QList<SplitPart>> combined;
    for (const QList<QList<int>> &places : std::as_const(placements)) {
        // The parts in the order their writing begins; each part's roots in its own order.
        QList<qsizetype> order;
        for (qsizetype p = 0; p < expansions.size(); ++p)
            order.append(p);
        std::sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
            return places[a].constFirst() < places[b].constFirst();
        });
        QList<QList<SplitPart>> partial { {} };
        for (const qsizetype p : std::as_const(order)) {
            QList<QList<SplitPart>> grown;
            for (const QList<SplitPart> &prefix : std::as_const(partial)) {
                for (const Candidate &candidate : expansions[p].candidates) {
                    QList<SplitPart> joined = prefix;
                    for (const SplitPart &piece : candidate.parts) {
                        SplitPart placed { piece.root, {} };
                        for (const int stroke : piece.strokes)
                            placed.strokes.append(places[p][stroke]);
                        std::sort(placed.strokes.begin(), placed.strokes.end());
                        joined.append(placed);
                    }
                    grown.append(joined);
                }
            }
            partial = grown;
        }
        combined += partial;
    }

    std::stable_sort(combined.begin(), combined.end(), better);
    for (const QList<SplitPart> &candidate : std::as_const(combined)) {
        if (result.candidates.size() == keptCandidates)
            break;
        result.candidates.append(Candidate { candidate });
    }
    return result;
}

SplitResult Splitter::split(const QString &character, int strokeCount, const QStringList &fullCodes)
{
    SplitResult result;
    const Expansion &expansion = expand(character, 0);
    if (expansion.candidates.isEmpty()) {
        result.reason = expansion.missing == character
            ? QStringLiteral("no decomposition and no root")
            : QStringLiteral("a part without a root: ") + expansion.missing;
        return result;
    }
    if (expansion.strokes != strokeCount) {
        result.reason = QStringLiteral("the decomposition has another stroke count: %1, the "
                                       "stroke data %2")
                            .arg(expansion.strokes)
                            .arg(strokeCount);
        return result;
    }
    const auto decomposition = m_decompositions.constFind(character);
    const QString op = decomposition != m_decompositions.constEnd() ? decomposition->op : QString();
    QList<int> shapes { shapeOf(op) };
    // The arrangement gives the shape first. Parts that touch or cross, a single stroke joined
    // to a root, or a ナ over a part (右 左, 上下) make another shape than the decomposition
    // says, which it cannot show; there the identification letter of the code chooses among the
    // other two, its final stroke checked all the same.
    for (const int other : { 3, 2, 1 }) {
        if (!shapes.contains(other))
            shapes.append(other);
    }
    for (const Candidate &candidate : expansion.candidates) {
        for (const int shape : std::as_const(shapes)) {
            QChar tail;
            const QString code = encode(m_table, candidate.parts, shape, &tail);
            if (!code.isEmpty() && fullCodes.contains(code)) {
                result.split = Split { candidate.parts, code, tail, tail.isNull() ? 0 : shape };
                return result;
            }
        }
    }
    // No candidate encodes as it stands: join neighbouring pieces into larger roots.
    for (const QString &code : fullCodes) {
        for (const Candidate &candidate : expansion.candidates) {
            if (auto joined = regroup(candidate.parts, shapes, code)) {
                result.split = joined;
                return result;
            }
        }
    }
    // The best candidate, to show what the roots make of the character.
    QChar tail;
    QStringList roots;
    for (const SplitPart &part : expansion.candidates.constFirst().parts)
        roots.append(m_table.roots()[part.root].glyph);
    result.reason = QStringLiteral("no split encodes to the code: %1 gives %2")
                        .arg(roots.join(u' '),
                            encode(m_table, expansion.candidates.constFirst().parts,
                                shapes.constFirst(), &tail));
    return result;
}

} // namespace split
