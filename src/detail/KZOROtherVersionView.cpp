// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/KZOROtherVersionView.h"

#include "rows/RVCellPainting.h"
#include "store/KZORConstants.h"

#include "kit/Picturing.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Compares a word's codes in two versions and paints the outcome as one clickable row. The
// constructor does the text work once: compare() finds the differences, which become marks beside
// the upper-cased codes, and both are joined into the button's text and accessible name.
// paintEvent() then draws from these stored results, left to right: version label, code badges,
// marks, chevron. Code lists must end with the full code, because compare() and paintEvent() both
// take the last entry for it.
constexpr qreal margin = 20;
constexpr qreal gap = 6;
const QString markSeparator = QStringLiteral("  ·  ");
// The light grey of the header's version label, and its dark text.
const QColor versionBackground = QColor::fromRgbF(0.667f, 0.667f, 0.667f);
const QColor versionText(51, 51, 51);
// Marks of a difference: an orange that reads on white and on the dark base alike.
const QColor markColor(234, 120, 32);

QString versionName(bool is86)
{
    return is86 ? QCoreApplication::translate("KZOROtherVersionView", "86版")
                : QCoreApplication::translate("KZOROtherVersionView", "98版");
}

// The short codes of a version's list, lower-cased: those shorter than its longest code.
QStringList shortCodes(const QStringList &codes)
{
    // Length decides, not position: "i", "ic", "icy" give "i" and "ic", while a single code or
    // codes of equal length give nothing. Lower-casing before the lookup also drops duplicates
    // that differ only in case.
    qsizetype longest = 0;
    for (const QString &code : codes)
        longest = std::max(longest, code.size());
    QStringList shorts;
    for (const QString &code : codes) {
        if (code.size() < longest && !shorts.contains(code.toLower()))
            shorts.append(code.toLower());
    }
    return shorts;
}

QStringList upper(const QStringList &codes)
{
    QStringList texts;
    for (const QString &code : codes)
        texts.append(code.toUpper());
    return texts;
}

} // namespace

KZOROtherVersionView::Comparison KZOROtherVersionView::compare(
    const QStringList &here, const std::optional<QStringList> &other)
{
    // With here "k", "khk" and other "kh", "khk", the full codes agree, "k" lands in shortOnlyHere
    // and "kh" in shortOnlyOther.
    Comparison result;
    result.otherHasWord = other.has_value();
    result.hereHasCodes = !here.isEmpty();
    // The differences keep their defaults (false and empty) when there is no other list; the code
    // below dereferences it.
    if (!other)
        return result;
    // Both emptiness tests must come first, since constLast() needs a non-empty list.
    result.fullCodeDiffers = !here.isEmpty() && !other->isEmpty()
        && here.constLast().compare(other->constLast(), Qt::CaseInsensitive) != 0;
    const QStringList hereShort = shortCodes(here);
    const QStringList otherShort = shortCodes(*other);
    // Plain contains() is enough here because shortCodes() has already lower-cased both lists.
    for (const QString &code : hereShort) {
        if (!otherShort.contains(code))
            result.shortOnlyHere.append(code);
    }
    for (const QString &code : otherShort) {
        if (!hereShort.contains(code))
            result.shortOnlyOther.append(code);
    }
    return result;
}

KZOROtherVersionView::KZOROtherVersionView(bool otherIs86, const QStringList &here,
    const std::optional<QStringList> &other, QWidget *parent)
    : QAbstractButton(parent), m_otherIs86(otherIs86), m_comparison(compare(here, other))
{
    setObjectName(QStringLiteral("otherVersionView"));
    setFixedHeight(lineHeight);
    setAttribute(Qt::WA_Hover);
    const QString there = versionName(otherIs86);
    // The row sits in the detail of the opposite version, so that version's name follows from the
    // same flag.
    const QString hereName = versionName(!otherIs86);
    if (other) {
        // The order of the codes is kept: paintEvent() picks each badge's colour by index and
        // treats the last one as the full code.
        m_codeTexts = upper(*other);
        if (m_comparison.fullCodeDiffers)
            m_marks.append(QCoreApplication::translate("KZOROtherVersionView", "全码不同"));
        for (const QString &code : std::as_const(m_comparison.shortOnlyHere))
            m_marks.append(QCoreApplication::translate("KZOROtherVersionView", "简码 %1 仅%2")
                               .arg(code.toUpper(), hereName));
        for (const QString &code : std::as_const(m_comparison.shortOnlyOther))
            m_marks.append(QCoreApplication::translate("KZOROtherVersionView", "简码 %1 仅%2")
                               .arg(code.toUpper(), there));
        // This has to follow the difference marks, because the "same" mark is added only while the
        // list is still empty. A word without codes here gets its note even after marks for the
        // other version's short codes.
        if (!m_comparison.hereHasCodes)
            m_marks.append(
                QCoreApplication::translate("KZOROtherVersionView", "%1无此字").arg(hereName));
        else if (m_marks.isEmpty())
            m_marks.append(
                QCoreApplication::translate("KZOROtherVersionView", "与%1相同").arg(hereName));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setToolTip(QCoreApplication::translate("KZOROtherVersionView", "打开%1").arg(there));
    } else {
        m_marks.append(QCoreApplication::translate("KZOROtherVersionView", "%1无此字").arg(there));
        // Disabling blocks clicks, and paintEvent() also reads it to leave out the hover tint and
        // the chevron.
        setEnabled(false);
        setFocusPolicy(Qt::NoFocus);
    }
    // For codes "ic", "icy" that match in both versions, with 98 as the other one, the text
    // becomes "98版，IC ICY，与86版相同".
    QStringList spoken { there };
    if (!m_codeTexts.isEmpty())
        spoken.append(m_codeTexts.join(QLatin1Char(' ')));
    spoken.append(m_marks);
    setText(spoken.join(QCoreApplication::translate("KZOROtherVersionView", "，")));
    setAccessibleName(text());
}

QSize KZOROtherVersionView::sizeHint() const
{
    return { 400, lineHeight };
}

void KZOROtherVersionView::keyPressEvent(QKeyEvent *event)
{
    // QAbstractButton handles Space itself, so only Return and Enter are added. animateClick()
    // shows the pressed state briefly before the click is emitted.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        animateClick();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void KZOROtherVersionView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The highlight reaches 8 pixels beyond the content's margin: in a row 400 wide it spans 12 to
    // 388, while the content starts at 20.
    const QRectF area = QRectF(rect()).adjusted(margin - 8, 2, -(margin - 8), -4);
    const QColor link = palette().color(QPalette::Link);
    if (isEnabled() && (isDown() || underMouse())) {
        QColor tint = link;
        tint.setAlpha(isDown() ? 50 : 22);
        painter.setPen(Qt::NoPen);
        painter.setBrush(tint);
        painter.drawRoundedRect(area, 6, 6);
    }
    // Qt sets this window attribute when focus moves by keyboard, so focus gained by a mouse click
    // alone draws no ring.
    if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
        painter.setPen(QPen(link, 1.5));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(area, 6, 6);
    }

    const qreal middle = area.center().y();
    qreal x = margin;
    RVCellLabel version;
    version.text = QLatin1Char(' ') + versionName(m_otherIs86) + QLatin1Char(' ');
    applyCodeBadgeStyle(version, versionBackground);
    const QFont versionFont = RVCellPainting::sizedFont(font(), 14, QFont::DemiBold);
    const qreal versionWidth = RVCellPainting::textWidth(version, versionFont) + 10;
    RVCellPainting::paintLabel(
        painter, QRectF(x, middle - 12, versionWidth, 24), version, versionFont, versionText);
    x += versionWidth + 2 * gap;

    const QFont badgeFont = RVCellPainting::sizedFont(font(), 14, QFont::Bold);
    for (qsizetype i = 0; i < m_codeTexts.size(); ++i) {
        RVCellLabel badge;
        badge.text = m_codeTexts.at(i);
        applyCodeBadgeStyle(badge, codeColor(int(i)));
        // Text up to 20 pixels wide gets the minimum badge of 34, so one-letter codes do not
        // shrink to slivers.
        const qreal width = std::max(34.0, RVCellPainting::textWidth(badge, badgeFont) + 14);
        const QRectF place(x, middle - 12, width, 24);
        RVCellPainting::paintLabel(painter, place, badge, badgeFont, Qt::white);
        // The code that differs carries a ring in the mark's colour.
        const bool isFull = i == m_codeTexts.size() - 1;
        // The full code is judged by fullCodeDiffers, the rest by the short-code list. toLower()
        // is needed because the badges hold upper case and the comparison lower case.
        const bool differs = isFull
            ? m_comparison.fullCodeDiffers
            : m_comparison.shortOnlyOther.contains(m_codeTexts.at(i).toLower());
        if (differs) {
            painter.setPen(QPen(markColor, 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(place.adjusted(-2, -2, 2, 2), 4, 4);
        }
        x += width + gap;
    }

    // The way to the other version is for the screen, not for a picture of it.
    const bool leads = isEnabled() && !kit::isBeingPictured(this);
    // Without a chevron its 18 pixels go to the marks.
    const qreal chevron = leads ? 18 : 0;
    const QRectF marks(x + gap, area.top(), area.right() - chevron - 4 - (x + gap), area.height());
    // The font must be set before eliding, since painter.fontMetrics() measures with the painter's
    // current font.
    painter.setFont(RVCellPainting::sizedFont(font(), 14, QFont::Normal));
    // Only real differences turn the line orange; "same" and "no such word" notes alone stay in
    // the muted text colour.
    const bool differs = m_comparison.fullCodeDiffers || !m_comparison.shortOnlyHere.isEmpty()
        || !m_comparison.shortOnlyOther.isEmpty();
    QColor text = palette().color(QPalette::Text);
    text.setAlphaF(0.72f);
    painter.setPen(differs ? markColor : text);
    const QString shown = painter.fontMetrics().elidedText(
        m_marks.join(markSeparator), Qt::ElideRight, int(marks.width()));
    painter.drawText(marks, Qt::AlignVCenter | Qt::AlignLeft, shown);
    if (leads) {
        RVCellPainting::paintDisclosureIndicator(
            painter, QRectF(area.right() - chevron, area.top(), chevron, area.height()), palette());
    }
}
