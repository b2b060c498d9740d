// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/KZORCharacterSplitView.h"

#include "detail/KZORWordFactsView.h"
#include "detail/RVLinkButton.h"
#include "kit/Picturing.h"
#include "rows/RVCellPainting.h"
#include "store/KZORConstants.h"
#include "strokes/StrokeFrame.h"
#include "strokes/StrokePack.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QEvent>
#include <QGlyphRun>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <memory>

namespace {

constexpr int margin = 20;
constexpr int badgeHeight = 30;

// The single strokes by the letter that types them: a character root's code spells its
// strokes, and an identification letter names its character's last one.
QString strokeName(QChar letter)
{
    // Five letters stand for strokes; any other gives an empty string, which addOneRootRest()
    // takes as a sign to show the letter alone.
    switch (letter.toLower().unicode()) {
    case u'g':
        return QStringLiteral("一");
    case u'h':
        return QStringLiteral("丨");
    case u't':
        return QStringLiteral("丿");
    case u'y':
        return QStringLiteral("丶");
    case u'n':
        return QStringLiteral("乙");
    default:
        return {};
    }
}

// The identification letter's last stroke and shape: each of the five stroke kinds has one
// row of keys, whose first three keys stand for the left-right, top-bottom and mixed shapes.
struct TailMeaning
{
    QString stroke; ///< 一 丨 丿 丶 乙
    QString spokenStroke; ///< 横 竖 撇 点 折
    QString shape; ///< 左右型, 上下型, 杂合型
};

std::optional<TailMeaning> tailMeaning(QChar tail)
{
    // The rows, strokes and spoken names share one order, and a letter's position in its row picks
    // the shape. K is found in row 1 at position 2, which gives 丨, 竖 and 杂合型.
    static const QString rows[] = { QStringLiteral("gfd"), QStringLiteral("hjk"),
        QStringLiteral("tre"), QStringLiteral("yui"), QStringLiteral("nbv") };
    static const QString strokes[] = { QStringLiteral("一"), QStringLiteral("丨"),
        QStringLiteral("丿"), QStringLiteral("丶"), QStringLiteral("乙") };
    // The arrays hold the source texts, only marked for translation. They are translated at each
    // call, so the static data is not tied to one language.
    static const char *const spoken[] = { QT_TRANSLATE_NOOP("KZORCharacterSplitView", "横"),
        QT_TRANSLATE_NOOP("KZORCharacterSplitView", "竖"),
        QT_TRANSLATE_NOOP("KZORCharacterSplitView", "撇"),
        QT_TRANSLATE_NOOP("KZORCharacterSplitView", "点"),
        QT_TRANSLATE_NOOP("KZORCharacterSplitView", "折") };
    static const char *const shapes[] = { QT_TRANSLATE_NOOP("KZORCharacterSplitView", "左右型"),
        QT_TRANSLATE_NOOP("KZORCharacterSplitView", "上下型"),
        QT_TRANSLATE_NOOP("KZORCharacterSplitView", "杂合型") };
    for (int row = 0; row < 5; ++row) {
        const qsizetype shape = rows[row].indexOf(tail.toLower());
        if (shape >= 0)
            return TailMeaning { strokes[row],
                QCoreApplication::translate("KZORCharacterSplitView", spoken[row]),
                QCoreApplication::translate("KZORCharacterSplitView", shapes[shape]) };
    }
    // The other letters mean no stroke and shape; parts() then shows the bare letter.
    return std::nullopt;
}

KZORSplitPart rootPart(const split::SplitRoot &root, int index, int position)
{
    // The text is always the root, a space and the key. RootBadge::keyText() cuts the key off at
    // the last space, so this form must not change on its own.
    const QString key = QString(root.key).toUpper();
    KZORSplitPart part;
    part.text = root.root + u' ' + key;
    part.spoken
        = QCoreApplication::translate("KZORCharacterSplitView", "%1，%2 键").arg(root.root, key);
    // Without a position the colour stays invalid, and paintBadge() then draws an outline instead
    // of a filled badge.
    if (position >= 0)
        part.color = codeColor(position);
    // The index into the split's roots is what tells a root from a note, and what rootActivated()
    // reports later.
    part.root = index;
    return part;
}

KZORSplitPart notePart(const QString &text, const QString &spoken, int position = -1)
{
    // Leaves the root index at its default, so callers that test for root >= 0 treat the part as a
    // note. Without a position the constructor shows it as plain text; with one it becomes a
    // coloured badge.
    KZORSplitPart part;
    part.text = text;
    part.spoken = spoken;
    if (position >= 0)
        part.color = codeColor(position);
    return part;
}

// What a one-root character's code types after its key: a key-name root its key again, a
// single-stroke root its key and L L, a character root its first, second and last strokes.
void addOneRootRest(QList<KZORSplitPart> &parts, const split::CharacterSplit &split)
{
    // Needs a split with at least one root, since constFirst() is read next; parts() calls it only
    // when there is exactly one.
    const QString code = split.code.toUpper();
    const QChar key = split.roots.constFirst().key.toUpper();
    // A code of one letter is already covered by the root's own badge.
    if (code.size() < 2)
        return;
    // This test has to come before the one for single strokes: with the key L, the code LLLL would
    // pass both, and it is a key name.
    if (code.size() == 4 && code.count(key) == 4) {
        parts.append(
            notePart(QCoreApplication::translate("KZORCharacterSplitView", "键名 → %1").arg(code),
                QCoreApplication::translate("KZORCharacterSplitView", "键名字根，连打四次 %1")
                    .arg(key)));
        return;
    }
    if (code.size() == 4 && code[1] == key && code.endsWith(QStringLiteral("LL"))) {
        parts.append(
            notePart(QCoreApplication::translate("KZORCharacterSplitView", "单笔画 → %1").arg(code),
                QCoreApplication::translate("KZORCharacterSplitView", "单笔画，%1 %1 加 L L")
                    .arg(key)));
        return;
    }
    const QString places[] = { QCoreApplication::translate("KZORCharacterSplitView", "首笔"),
        QCoreApplication::translate("KZORCharacterSplitView", "次笔") };
    // Drops the letter of the root's key. For the code DGTG the rest is GTG, which becomes 首笔 一 G,
    // 次笔 丿 T and 末笔 一 G.
    const QString rest = code.sliced(1);
    for (qsizetype i = 0; i < rest.size(); ++i) {
        // Three strokes are the first, second and last; two, the first and second.
        const QString place
            = i < 2 ? places[i] : QCoreApplication::translate("KZORCharacterSplitView", "末笔");
        const QString stroke = strokeName(rest[i]);
        // A letter that is not one of the five stroke keys is shown after an arrow, without a
        // stroke.
        const QString shown = stroke.isEmpty()
            ? QStringLiteral("%1 → %2").arg(place, rest[i])
            : QStringLiteral("%1 %2 %3").arg(place, stroke, rest[i]);
        // The colour position is one more than the loop index because position 0 belongs to the
        // root's key.
        parts.append(notePart(shown,
            QCoreApplication::translate("KZORCharacterSplitView", "%1%2，%3")
                .arg(place, stroke, rest[i]),
            int(i) + 1));
    }
}

QFont badgeFont(const QFont &base)
{
    QFont font(base);
    font.setPixelSize(16);
    font.setWeight(QFont::DemiBold);
    return font;
}

// A badge: filled in its code letter's colour with white text, or, for a root that types no
// letter, only outlined, in the text's colour.
void paintBadge(QPainter &painter, const QRectF &rect, const QString &text, const QColor &color,
    const QWidget *widget)
{
    // Callers may pass an empty text to get only the box, as RootBadge does before it draws
    // strokes into it.
    RVCellLabel badge;
    badge.text = text;
    QColor ink(Qt::white);
    if (color.isValid()) {
        applyCodeBadgeStyle(badge, color);
    } else {
        // White would not show on an unfilled badge, so the ink follows the widget's text colour,
        // with a fainter ring of the same colour.
        ink = widget->palette().color(QPalette::Text);
        QColor ring = ink;
        ring.setAlphaF(0.45f);
        painter.save();
        painter.setPen(QPen(ring, 1.2));
        painter.setBrush(Qt::NoBrush);
        // The inset of 0.6 is half the pen's width, so the outline stays within the rectangle.
        painter.drawRoundedRect(rect.adjusted(0.6, 0.6, -0.6, -0.6), 3, 3);
        painter.restore();
    }
    // The badges are sized to their text when made, so the text need not be shrunk to fit.
    badge.adjustsFontSizeToFitWidth = false;
    RVCellPainting::paintLabel(painter, rect, badge, widget->font(), ink);
}

// Whether `font`, with the fonts the system falls back on, has a glyph for every character of
// `text`: a rare root (𠂒) may have none, and would show as an empty box.
bool fontDraws(const QString &text, const QFont &font)
{
    // Glyph runs exist only after a line has been laid out, and by then the fallback fonts have
    // been chosen. This asks about what would really be drawn, not just about the one font.
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns()) {
        const QList<quint32> glyphs = run.glyphIndexes();
        // Index 0 is a font's glyph for a missing character.
        if (std::find(glyphs.begin(), glyphs.end(), 0U) != glyphs.end())
            return false;
    }
    return true;
}

// The badge of a part that is no root: its colour says which letter of the code it types.
class PartBadge : public QWidget
{
public:
    PartBadge(const KZORSplitPart &part, QWidget *parent) : QWidget(parent), m_part(part)
    {
        // The font has to be set first, since the next line measures with it. The 16 added leave 8
        // on each side of the text.
        setFont(badgeFont(font()));
        setFixedSize(QFontMetrics(font()).horizontalAdvance(part.text) + 16, badgeHeight);
        setAccessibleName(part.spoken);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        paintBadge(painter, QRectF(rect()), m_part.text, m_part.color, this);
    }

private:
    KZORSplitPart m_part;
};

// A root on its key: a button that asks for the key's picture, pressed as a link is, drawn
// as a badge. A root that the fonts cannot write is drawn from the character's own strokes
// that it covers.
class RootBadge : public RVLinkButton
{
public:
    // The drawing may be null, and the badge then writes the root as text. It is shared, because
    // several roots of one character can each paint their own strokes from it. The body must use
    // the member, as the parameter has been moved from.
    RootBadge(const KZORSplitPart &part, std::shared_ptr<const strokes::StrokeDrawing> drawing,
        QList<int> strokes, QWidget *parent)
        : RVLinkButton(parent), m_part(part), m_drawing(std::move(drawing)),
          m_strokes(std::move(strokes))
    {
        setObjectName(QStringLiteral("splitRootButton"));
        setText(part.text);
        setFont(badgeFont(font()));
        const QFontMetrics metrics(font());
        // For a drawn root this is a square of 22, the key's letter and 8 for gaps. A letter 10
        // wide gives 40, so the button is 60 wide.
        const int width = m_drawing ? badgeHeight - 8 + metrics.horizontalAdvance(keyText()) + 8
                                    : metrics.horizontalAdvance(part.text);
        // The button is larger than its badge by 2 at each side and 4 above and below, which
        // leaves room for the focus ring that paintEvent() draws around it.
        setFixedSize(width + 20, badgeHeight + 8);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setToolTip(
            QCoreApplication::translate("KZORCharacterSplitView", "看 %1 键的字根").arg(keyText()));
        setAccessibleName(part.spoken);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Undoes the extra size from the constructor: the badge is again badgeHeight tall, level
        // with the PartBadge ones in the line.
        const QRectF badge = QRectF(rect()).adjusted(2, 4, -2, -4);
        if (m_drawing) {
            // Only the box is painted here; the strokes and the key's letter follow in an ink that
            // matches what paintBadge() uses for the same colour.
            paintBadge(painter, badge, QString(), m_part.color, this);
            const QColor ink
                = m_part.color.isValid() ? QColor(Qt::white) : palette().color(QPalette::Text);
            // The side is 30 - 8 = 22, the same value the constructor reserved, so both have to
            // change together.
            const qreal side = badge.height() - 8;
            const QRectF square(badge.left() + 8, badge.top() + 4, side, side);
            m_drawing->paintStrokesFitted(painter, square, m_strokes, ink);
            painter.setPen(ink);
            painter.setFont(font());
            painter.drawText(QRectF(square.right() + 4, badge.top(),
                                 badge.right() - square.right() - 8, badge.height()),
                Qt::AlignCenter, keyText());
        } else {
            paintBadge(painter, badge, m_part.text, m_part.color, this);
        }
        const QColor link = palette().color(QPalette::Link);
        // Painted after the badge, so the veil of the base colour lies over the text as well; it
        // is denser while the button is pressed.
        if (isDown() || underMouse()) {
            QColor tint = palette().color(QPalette::Base);
            tint.setAlpha(isDown() ? 90 : 50);
            painter.setPen(Qt::NoPen);
            painter.setBrush(tint);
            painter.drawRoundedRect(badge, 3, 3);
        }
        if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            painter.setPen(QPen(link, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 5, 5);
        }
    }

private:
    // Takes the part after the last space, so "木 S" gives S.
    QString keyText() const { return m_part.text.section(u' ', -1); }

    KZORSplitPart m_part;
    std::shared_ptr<const strokes::StrokeDrawing> m_drawing;
    QList<int> m_strokes;
};

} // namespace

// Turns a split into the ordered list that the badges, rootColors() and describe() are all made
// from, so the three always agree. Roots come first, in their own order, followed by at most one
// tail note or by what a single root types after its key.
QList<KZORSplitPart> KZORCharacterSplitView::parts(const split::CharacterSplit &split)
{
    QList<KZORSplitPart> parts;
    const auto count = int(split.roots.size());
    for (int i = 0; i < count; ++i) {
        // Four roots and more type the first, second, third and last; the others none.
        int position = i;
        // With six roots the positions are 0, 1, 2, -1, -1 and 3: the middle ones type nothing and
        // get no colour.
        if (count > 4)
            position = i < 3 ? i : (i == count - 1 ? 3 : -1);
        parts.append(rootPart(split.roots[i], i, position));
    }
    // A single root explains the rest of its code by strokes, so a tail is not looked at in that
    // case. With four roots or more the code is already full, and a tail is left out.
    if (count == 1) {
        addOneRootRest(parts, split);
    } else if (!split.tail.isNull() && count < 4) {
        const QString letter = QString(split.tail).toUpper();
        // The tail's colour position is the number of roots, as it is typed right after them:
        // behind two roots it takes position 2, the third letter's.
        if (const std::optional<TailMeaning> meaning = tailMeaning(split.tail)) {
            parts.append(
                notePart(QCoreApplication::translate("KZORCharacterSplitView", "末笔 %1，%2 → %3")
                             .arg(meaning->stroke, meaning->shape, letter),
                    QCoreApplication::translate("KZORCharacterSplitView", "末笔%1，%2，识别码 %3")
                        .arg(meaning->spokenStroke, meaning->shape, letter),
                    count));
        } else {
            parts.append(notePart(
                QCoreApplication::translate("KZORCharacterSplitView", "识别码 %1").arg(letter),
                QCoreApplication::translate("KZORCharacterSplitView", "识别码 %1").arg(letter),
                count));
        }
    }
    return parts;
}

QList<QColor> KZORCharacterSplitView::rootColors(const split::CharacterSplit &split)
{
    // Holds one colour per root, in the order of split.roots. Roots that type no letter keep their
    // invalid colour, so an index into one list fits the other.
    QList<QColor> colors;
    for (const KZORSplitPart &part : parts(split)) {
        if (part.root >= 0)
            colors.append(part.color);
    }
    return colors;
}

QString KZORCharacterSplitView::describe(const std::optional<split::CharacterSplit> &split)
{
    // A missing split gives the same words that the view shows in its place.
    if (!split)
        return QCoreApplication::translate("KZORCharacterSplitView", "暂无拆分");
    QStringList roots;
    QStringList rest;
    for (const KZORSplitPart &part : parts(*split))
        (part.root >= 0 ? roots : rest).append(part.text);
    // Roots are joined by plus signs and the notes follow after commas. Roots 木 S and 寸 F with the
    // tail Y give "木 S + 寸 F，末笔 丶，左右型 → Y".
    QString text = roots.join(QStringLiteral(" + "));
    if (!rest.isEmpty())
        text += QCoreApplication::translate("KZORCharacterSplitView", "，")
            + rest.join(QCoreApplication::translate("KZORCharacterSplitView", "，"));
    return text;
}

// Lays the whole line out once, from left to right: title, parts, stretch, report button. The
// parts do not change afterwards; only the palette is applied again, so another character needs a
// new view.
KZORCharacterSplitView::KZORCharacterSplitView(const QString &character, bool is86,
    const std::optional<split::CharacterSplit> &split, QWidget *parent)
    : QWidget(parent), m_character(character), m_is86(is86), m_split(split)
{
    setObjectName(QStringLiteral("splitView"));
    setFixedHeight(lineHeight);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(margin, 0, margin - 8, 4);
    layout->setSpacing(4);

    QFont titleFont = font();
    titleFont.setPixelSize(16);
    m_titleLbl = new QLabel(QCoreApplication::translate("KZORCharacterSplitView", "拆分"), this);
    m_titleLbl->setFont(titleFont);
    layout->addWidget(m_titleLbl);
    layout->addSpacing(8);

    // Without a split the line ends after the notice, with no badges and no report button. The
    // accessible name and the palette must be set here too, since the return skips the code at the
    // end.
    if (!split) {
        m_missingLbl
            = new QLabel(QCoreApplication::translate("KZORCharacterSplitView", "暂无拆分"), this);
        m_missingLbl->setObjectName(QStringLiteral("splitMissingLbl"));
        m_missingLbl->setFont(titleFont);
        layout->addWidget(m_missingLbl);
        layout->addStretch(1);
        setAccessibleName(QCoreApplication::translate("KZORCharacterSplitView", "拆分：暂无拆分"));
        applyPalette();
        return;
    }

    m_parts = parts(*split);
    // The character's strokes, read only when a root needs them.
    std::shared_ptr<const strokes::StrokeDrawing> drawing;
    // Kept apart from the pointer because the pack may have no glyph for the character. The
    // pointer then stays null, and without the flag each further root would look it up again.
    bool drawingRead = false;
    const QFont rootFont = badgeFont(font());
    QStringList spoken;
    for (const KZORSplitPart &part : std::as_const(m_parts)) {
        spoken.append(part.spoken);
        if (part.root >= 0) {
            // The part's index refers to the same split the parts were made from, so it is within
            // range.
            const split::SplitRoot &root = split->roots[part.root];
            std::shared_ptr<const strokes::StrokeDrawing> drawn;
            // Checked with the font that the badge itself will use. Most of the work is avoided
            // when the root can be written, as the stroke pack is then not asked at all.
            if (!fontDraws(root.root, rootFont)) {
                if (!drawingRead) {
                    drawingRead = true;
                    if (const auto glyph = strokes::StrokePack::shared().glyph(character))
                        drawing = std::make_shared<const strokes::StrokeDrawing>(*glyph);
                }
                // Still null when the character has no strokes in the pack; the badge then falls
                // back to the text.
                drawn = drawing;
            }
            auto *button = new RootBadge(part, drawn, root.strokes, this);
            // Copied so that the lambda keeps the number itself; the part it comes from is only a
            // loop reference.
            const int index = part.root;
            connect(button, &QAbstractButton::clicked, this,
                [this, index] { emit rootActivated(index); });
            layout->addWidget(button);
            // Roots come first and in order, so a button's place in this list equals its root's
            // index.
            m_rootButtons.append(button);
        } else if (part.color.isValid()) {
            layout->addSpacing(2);
            layout->addWidget(new PartBadge(part, this));
        } else {
            // Key-name and single-stroke notes arrive here: they describe the whole code, so no
            // single letter's colour would fit.
            auto *note = new QLabel(part.text, this);
            note->setObjectName(QStringLiteral("splitNoteLbl"));
            note->setFont(titleFont);
            note->setAccessibleName(part.spoken);
            layout->addSpacing(4);
            layout->addWidget(note);
        }
    }
    // Pushes the report button to the right edge however many badges there are.
    layout->addStretch(1);

    auto *report = new RVLinkButton(this);
    report->setObjectName(QStringLiteral("splitReportButton"));
    report->setText(QCoreApplication::translate("KZORCharacterSplitView", "报错"));
    QFont reportFont(font());
    reportFont.setPixelSize(14);
    report->setFont(reportFont);
    report->setFixedSize(
        QFontMetrics(reportFont).horizontalAdvance(report->text()) + 20, badgeHeight + 8);
    report->setAttribute(Qt::WA_Hover);
    report->setFocusPolicy(Qt::StrongFocus);
    report->setCursor(Qt::PointingHandCursor);
    report->setToolTip(
        QCoreApplication::translate("KZORCharacterSplitView", "拆分有误？写信告诉我们"));
    report->setAccessibleName(QCoreApplication::translate("KZORCharacterSplitView", "拆分报错"));
    // A picture cannot send mail.
    kit::leaveOutOfPictures(report);
    connect(report, &QAbstractButton::clicked, this, &KZORCharacterSplitView::reportRequested);
    layout->addWidget(report);
    m_reportButton = report;
    // The names of all the parts are read as one sentence for the line, while each badge also
    // keeps its own.
    setAccessibleName(QCoreApplication::translate("KZORCharacterSplitView", "拆分：")
        + spoken.join(QCoreApplication::translate("KZORCharacterSplitView", "；")));
    // Has to come after the labels are made, because it works on the children that exist at that
    // moment.
    applyPalette();
}

void KZORCharacterSplitView::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Covers a switch between light and dark. Setting the labels' palettes notifies the labels,
    // not this widget, so it does not lead back here.
    if (event->type() == QEvent::PaletteChange)
        applyPalette();
}

void KZORCharacterSplitView::applyPalette()
{
    // The title and the notes are secondary to the roots, as the facts line's are.
    const QPalette secondary = KZORWordFactsView::secondaryPalette(palette());
    // Starts from this widget's palette rather than each label's own, so repeated calls do not
    // fade the text further. Only labels are touched; the badges take their colours from their own
    // palette when they paint.
    for (QLabel *label : findChildren<QLabel *>())
        label->setPalette(secondary);
}
