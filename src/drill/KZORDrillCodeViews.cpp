// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "drill/KZORDrillCodeViews.h"

#include "drill/SizedFont.h"
#include "kit/Contrast.h"
#include "model/KZORImgModel.h"
#include "rows/RVCellParts.h"
#include "store/KZORConstants.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Paints the two code displays of a drill card and names them for screen readers. The typed view
// moves between two states: setTyped() stores the letters and drops earlier marks, then judge()
// compares them with the right codes and marks the wrong places, so it must come after the letters
// are set. The answer view derives its rectangles from one row height, the font and one sample key
// picture, and painting, size hint and the public rectangles share that geometry. Both views
// repaint when their content changes.
constexpr int letterPlaces = 4;
constexpr qreal typedBadge = 56;
constexpr qreal typedGap = 10;
// Between two rows of codes; nothing is added after the last one.
constexpr qreal answerGap = 8;
constexpr qreal answerBadgeWidth = 92;
// A row: the key pictures with the letters under them. The pictures give way to the letters,
// so that the row keeps its height on the smallest window.
constexpr qreal answerRow = 68;
constexpr qreal pictureGap = 6;

// The letter under a key picture: large enough to tell Q from O at a glance.
QFont keyLetterFont(const QFont &base)
{
    return sizedFont(base, 13, QFont::DemiBold);
}

// Used for accessible names: the spaces keep a code such as "ggh" apart as "G G H" instead of
// running it together like a word.
QString spacedLetters(const QString &code)
{
    QStringList letters;
    for (const QChar letter : code)
        letters << QString(letter.toUpper());
    return letters.join(QLatin1Char(' '));
}

} // namespace

KZORDrillTypedView::KZORDrillTypedView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("typedCode"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Goes through announce(), so the view has an accessible name before the first letter arrives.
    setTyped({});
}

// Set the places before the letters, since setTyped() cuts to the current count: with one place,
// "ab" is kept as "A", and a later change to four does not bring the B back.
void KZORDrillTypedView::setPlaces(int places)
{
    m_places = std::clamp(places, 1, letterPlaces);
    m_typed = m_typed.left(m_places);
    // Marks are indexes into m_typed, which may just have become shorter; announce() and painting
    // rely on them staying in range.
    m_wrong.removeIf([this](int place) { return place >= m_places; });
    update();
}

void KZORDrillTypedView::setTyped(const QString &letters)
{
    m_typed = letters.left(m_places).toUpper();
    m_wrong.clear();
    announce();
}

void KZORDrillTypedView::judge(const QStringList &codes)
{
    // Compares place by place, not by shared letters: typed GHG against "gg" agrees only at place
    // 0 and scores 1.
    const auto agreeing = [this](const QString &code) {
        int same = 0;
        for (qsizetype i = 0; i < std::min(m_typed.size(), code.size()); ++i)
            same += m_typed.at(i) == code.at(i).toUpper() ? 1 : 0;
        return same;
    };
    QString best;
    // Below any real score, so the first code is taken even when no letter agrees with it. With no
    // codes at all, best stays empty and every typed letter is marked.
    int bestAgreeing = -1;
    for (const QString &code : codes) {
        const int same = agreeing(code);
        // For typed ABX with codes "ab" and "abcd", both score 2 and the longer one wins; X is
        // then held against C and place 2 is marked.
        if (same > bestAgreeing || (same == bestAgreeing && code.size() > best.size())) {
            best = code.toUpper();
            bestAgreeing = same;
        }
    }
    m_wrong.clear();
    // Only typed letters are judged. A correct but unfinished code, such as ABC for "abcd", gets
    // no marks, while letters beyond the end of the best code are wrong.
    for (int i = 0; i < int(m_typed.size()); ++i) {
        if (i >= best.size() || m_typed.at(i) != best.at(i))
            m_wrong << i;
    }
    announce();
}

// Rebuilds the spoken name from the letters and marks, so it has to run after both are final. ABX
// with place 2 marked names all three letters, then X again as the wrong one.
void KZORDrillTypedView::announce()
{
    QString name = m_typed.isEmpty() ? tr("已输入：无") : tr("已输入：") + spacedLetters(m_typed);
    if (!m_wrong.isEmpty()) {
        QString wrong;
        for (int place : std::as_const(m_wrong))
            wrong += m_typed.at(place);
        name += tr("（%1 不对）").arg(spacedLetters(wrong));
    }
    setAccessibleName(name);
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
    update();
}

QRectF KZORDrillTypedView::badgeRect(int index) const
{
    // Centres the places in use, not always four. In a view 264 wide, four places total 4 * 56 + 3
    // * 10 = 254, so the first badge starts at 5 and the second at 71.
    const qreal total = m_places * typedBadge + (m_places - 1) * typedGap;
    const qreal left = (width() - total) / 2;
    return { left + index * (typedBadge + typedGap), (height() - typedBadge) / 2, typedBadge,
        typedBadge };
}

QSize KZORDrillTypedView::sizeHint() const
{
    // Reserves four places even when fewer are drawn, so switching between a root's card and a
    // code's card does not change the hint.
    return { int(letterPlaces * (typedBadge + typedGap)), int(typedBadge + 8) };
}

void KZORDrillTypedView::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont font = sizedFont(this->font(), 30, QFont::Bold);
    QColor empty = palette().color(QPalette::Text);
    empty.setAlphaF(0.25);
    for (int i = 0; i < m_places; ++i) {
        const QRectF place = badgeRect(i);
        if (i >= m_typed.size()) {
            painter.setPen(QPen(empty, 1.5, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            // The inset keeps the whole width of the pen inside the badge's rectangle.
            painter.drawRoundedRect(place.adjusted(1, 1, -1, -1), 3, 3);
            continue;
        }
        if (m_wrong.contains(i)) {
            // Hollow, in the error colour as it reads on this surface, and struck through:
            // told apart from a right letter by its shape as well as its colour.
            const QColor error = kit::readableOn(codeColor3(), palette().color(QPalette::Base));
            const QRectF inner = place.adjusted(1.5, 1.5, -1.5, -1.5);
            painter.setPen(QPen(error, 2.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(inner, 3, 3);
            painter.setFont(font);
            painter.drawText(inner, Qt::AlignCenter, QString(m_typed.at(i)));
            // A thinner stroke, so that the letter under it still reads.
            QColor strike = error;
            strike.setAlphaF(0.75f);
            painter.setPen(QPen(strike, 1.5));
            painter.drawLine(
                inner.topRight() + QPointF(-8, 8), inner.bottomLeft() + QPointF(8, -8));
            continue;
        }
        RVCellLabel badge;
        badge.text = QString(m_typed.at(i));
        applyCodeBadgeStyle(badge, codeColor(i));
        RVCellPainting::paintLabel(painter, place, badge, font, Qt::white);
    }
}

KZORDrillAnswerView::KZORDrillAnswerView(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("answerCodes"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The codes and m_is86 must be stored before the height is asked for, because sizeHint() reads
// both. With no codes the minimum height becomes 0.
void KZORDrillAnswerView::setCodes(const QStringList &codes, bool is86)
{
    m_codes = codes;
    m_is86 = is86;
    m_pictures.clear();
    QStringList spoken;
    for (const QString &code : codes)
        spoken << spacedLetters(code) + tr("（") + KZORImgModel::describeKeys(code) + tr("）");
    setAccessibleName(tr("正确编码：") + spoken.join(tr("；")));
    // Every code stays whole, whatever else the screen has to give up.
    setMinimumHeight(sizeHint().height());
    updateGeometry();
    update();
}

qreal KZORDrillAnswerView::letterHeight() const
{
    // The font's whole line, descent included: a box cut to the letters' cap height would
    // take the tail off Q and leave an O.
    return std::ceil(QFontMetricsF(keyLetterFont(font())).height());
}

qreal KZORDrillAnswerView::pictureHeight() const
{
    // Picture, a gap of 1 and the letter line together fill the row: a letter line of 18 leaves 68
    // - 1 - 18 = 49 for the picture. A larger font therefore shrinks the pictures, not the row
    // spacing.
    return answerRow - 1 - letterHeight();
}

QRectF KZORDrillAnswerView::letterRect(int code, int letter) const
{
    const QRectF picture = pictureRect(code, letter);
    return { picture.left(), picture.bottom() + 1, picture.width(), letterHeight() };
}

qreal KZORDrillAnswerView::rowTop(int code) const
{
    return code * (answerRow + answerGap);
}

QSizeF KZORDrillAnswerView::pictureSize() const
{
    // The picture of A stands for every key, so all columns have one width and line up from code
    // to code.
    const QImage sample = KZORImgModel::shared().image(QStringLiteral("A"), m_is86);
    const QSizeF full = sample.isNull() ? QSizeF(KZORImgModel::keySize(m_is86))
                                        : RVCellPainting::keyPictureSize(sample, pictureHeight());
    // The width bound is the picture's own, so this only shrinks it to the available height and
    // never enlarges it.
    return full.scaled(QSizeF(full.width(), pictureHeight()), Qt::KeepAspectRatio);
}

QRectF KZORDrillAnswerView::badgeRect(int code) const
{
    const QSizeF picture = pictureSize();
    // Counts four pictures whatever the code's length, so short and long codes start at the same
    // left edge. With pictures 60 wide the total is 92 + 16 + 4 * 66 = 372, which puts the badge
    // at 64 in a view 500 wide.
    const qreal total = answerBadgeWidth + 16 + letterPlaces * (picture.width() + pictureGap);
    const qreal left = std::max(0.0, (width() - total) / 2);
    // Centred on the pictures' height, leaving the letter line out.
    return { left, rowTop(code) + (pictureHeight() - 34) / 2, answerBadgeWidth, 34 };
}

QRectF KZORDrillAnswerView::pictureRect(int code, int letter) const
{
    const QSizeF picture = pictureSize();
    const QRectF badge = badgeRect(code);
    return { QPointF(badge.right() + 16 + letter * (picture.width() + pictureGap), rowTop(code)),
        picture };
}

QSize KZORDrillAnswerView::sizeHint() const
{
    const int rows = int(m_codes.size());
    const QSizeF picture = pictureSize();
    // Two codes need 2 * 68 + 8 = 144 in height.
    return { int(answerBadgeWidth + 16 + letterPlaces * (picture.width() + pictureGap)),
        int(std::max(0, rows) * answerRow + std::max(0, rows - 1) * answerGap) };
}

void KZORDrillAnswerView::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QFont badgeFont = sizedFont(font(), 18, QFont::Bold);
    const QFont keysFont = keyLetterFont(font());
    const QColor surface = palette().color(backgroundRole());
    for (int c = 0; c < m_codes.size(); ++c) {
        const QString &code = m_codes.at(c);
        RVCellLabel badge;
        badge.text = codeBadgeText(code);
        // The badge takes its colour from the code's position in the list; the key letters below
        // take theirs from their place within the code.
        applyCodeBadgeStyle(badge, codeColor(c));
        RVCellPainting::paintLabel(painter, badgeRect(c), badge, badgeFont, Qt::white);
        // The geometry has room for four keys, so further letters would have no picture, though
        // the badge is still given the whole code.
        for (int i = 0; i < std::min<int>(letterPlaces, int(code.size())); ++i) {
            const QString letter = code.at(i).toUpper();
            const QRectF place = pictureRect(c, i);
            RVCellImage picture;
            picture.image = KZORImgModel::shared().image(letter, m_is86);
            m_pictures.paint(painter, place, picture);
            // The key to press under its picture, in the colour of its place in the code,
            // deepened (or lightened in dark) until it reads on the screen's surface.
            painter.setFont(keysFont);
            painter.setPen(kit::readableOn(codeColor(i), surface));
            painter.drawText(letterRect(c, i), Qt::AlignHCenter | Qt::AlignTop, letter);
        }
    }
}
