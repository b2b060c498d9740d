// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "search/KZORSearchResults.h"

#include "search/KZORSearchMatcher.h"

#include "detail/KZORWordDetailDelegate.h"
#include "detail/KZORWordDetailParts.h"
#include "detail/KZORWuBiWordViewCell.h"
#include "rows/BrowseRoles.h"
#include "rows/RVQuestionListViewCell.h"

#include "kit/Accessibility.h"
#include "kit/ItemViewFocus.h"
#include "model/KZORImgModel.h"
#include "store/KZORConstants.h"

#include <QAbstractScrollArea>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>

namespace {

// The badge of a phrase row is taller than a word-list row's word.
constexpr qreal phraseWordHeight = 120;

// What a screen reader says of a phrase row, which shows the phrase's first code alone.
QString spokenPhrase(const WordRecord &record)
{
    // A record without codes is spoken as its word alone; otherwise the first code follows in
    // capitals, so a code "wqvb" is read as "WQVB".
    const WordCodes codes = record.codes();
    return codes.empty() ? record.word() : record.word() + u' ' + codes.front().toUpper();
}

} // namespace

// m_codes serves as a plain source of rows and is not attached to a view. None of its signals are
// forwarded, so a change to it that alters the rows has to sit inside a reset of this model.
KZORSearchResultModel::KZORSearchResultModel(QObject *parent)
    : QAbstractListModel(parent), m_codes(KZORModel::shared())
{ }

void KZORSearchResultModel::setResults(
    const QList<WordRecord> &rows, bool singleWord, bool is86, const QString &text)
{
    beginResetModel();
    m_rows = rows;
    m_standings.clear();
    m_standings.resize(m_rows.size());
    if (!singleWord) {
        // A phrase of the version's table is typed with the table's code, which is what its row
        // shows and what its detail opens with; the row tells which it is.
        const KZORModel &model = KZORModel::shared();
        for (qsizetype i = 0; i < m_rows.size(); ++i) {
            if (phrases::pieces(model, m_rows.at(i).wordView(), is86).isEmpty())
                continue;
            phrases::Standing standing = phrases::standing(model, m_rows.at(i).wordView(), is86);
            if (standing.isInTable())
                m_rows[i] = WordRecord(standing.text, standing.codes());
            m_standings[i] = std::move(standing);
        }
    }
    m_singleWord = singleWord;
    m_is86 = is86;
    m_codes.setQuery(text, is86);
    endResetModel();
}

void KZORSearchResultModel::showAllCodes()
{
    // Without a "更多…" row there is nothing to unfold, and the loop ends without a reset, so the
    // view keeps its selection and current row. The return matters too: activate() changes the
    // rows the loop is walking over.
    for (int row = 0; row < m_codes.rowCount(); ++row) {
        if (m_codes.isMoreRow(row)) {
            beginResetModel();
            m_codes.activate(row);
            endResetModel();
            return;
        }
    }
}

int KZORSearchResultModel::codeBlockSize() const
{
    const int codes = m_codes.rowCount();
    return codes > 0 ? 1 + codes : 0;
}

int KZORSearchResultModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_rows.size()) + codeBlockSize();
}

KZORSearchResultModel::RowKind KZORSearchResultModel::rowKind(int row) const
{
    if (row >= codeBlockSize())
        return RowKind::Result;
    if (row == 0)
        return RowKind::CodeTitle;
    return m_codes.isMoreRow(row - 1) ? RowKind::More : RowKind::Code;
}

int KZORSearchResultModel::resultIndex(int row) const
{
    const int index = row - codeBlockSize();
    return row >= 0 && index >= 0 && index < m_rows.size() ? index : -1;
}

bool KZORSearchResultModel::opensDetail(int row) const
{
    if (const int index = resultIndex(row); index >= 0)
        return !m_rows.at(index).codes().empty();
    return codeRecord(row) != nullptr;
}

std::optional<phrases::Standing> KZORSearchResultModel::phraseStanding(int row) const
{
    const int index = resultIndex(row);
    return index < 0 ? std::nullopt : m_standings.value(index);
}

WordRef KZORSearchResultModel::codeRecord(int row) const
{
    if (row < 1 || row >= codeBlockSize())
        return nullptr;
    return m_codes.record(row - 1);
}

Qt::ItemFlags KZORSearchResultModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant KZORSearchResultModel::cell(const WordRecord &record, bool withPictures) const
{
    if (m_singleWord) {
        RVQuestionListViewCell row = makeQuestionListCell(record, m_is86, withPictures);
        // Nothing to open: no chevron promises a detail.
        if (record.codes().empty())
            row.accessoryType = RVCellAccessory::None;
        return QVariant::fromValue(row);
    }
    // A phrase row shows the first of the record's codes: the built code of a phrase, or a
    // single character's first code.
    const WordCodes codes = record.codes();
    KZORWuBiWordViewCell phrase = KZORWordDetailParts::makeCodeRow(
        record.word(), codes.empty() ? QString() : codes.front(), m_is86, phraseWordHeight);
    // The tile is square: a longer phrase starts from a smaller type, so that the shrinking to
    // fit shows it whole rather than cut; a phrase too long for a legible line wraps.
    const qsizetype length = qMax<qsizetype>(1, record.wordView().size());
    QFont tileFont = QGuiApplication::font();
    tileFont.setWeight(QFont::Bold);
    tileFont.setPixelSize(qBound(20, int(84 / length), 56));
    phrase.num1Lbl.font = tileFont;
    if (!withPictures) {
        for (int i = 0; i < 4; ++i)
            phrase.image(i).image = QImage();
    }
    return QVariant::fromValue(phrase);
}

QVariant KZORSearchResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    const RowKind kind = rowKind(index.row());
    if (role == RowKindRole)
        return int(kind);
    if (kind == RowKind::CodeTitle || kind == RowKind::More) {
        const bool title = kind == RowKind::CodeTitle;
        switch (role) {
        case Qt::DisplayRole:
            return title ? m_codes.sectionTitle() : tr("更多…");
        case Qt::AccessibleTextRole:
            // "更多…" says how many rows it holds.
            return title ? m_codes.sectionTitle()
                         : m_codes.index(m_codes.rowCount() - 1).data(Qt::AccessibleTextRole);
        case kit::AccessibleRoleDataRole:
            return int(title ? QAccessible::Heading : QAccessible::Button);
        default:
            return {};
        }
    }
    if (kind == RowKind::Code) {
        const WordRef record = codeRecord(index.row());
        if (!record)
            return {};
        switch (role) {
        case Qt::DisplayRole:
        case DetailRole::CopyText:
            return record->word();
        case Qt::AccessibleTextRole:
            return record->spokenText();
        case Qt::AccessibleDescriptionRole:
            return KZORImgModel::describeRowKeys(*record);
        case DetailRole::Cell:
        case BrowseRole::CellLayout:
            // The words of a code are single characters: word-list rows in either mode.
            return QVariant::fromValue(
                makeQuestionListCell(*record, m_is86, role == DetailRole::Cell));
        default:
            return {};
        }
    }
    const WordRecord &record = m_rows.at(resultIndex(index.row()));
    const std::optional<phrases::Standing> &standing = m_standings.at(resultIndex(index.row()));
    switch (role) {
    case Qt::DisplayRole:
    case DetailRole::CopyText:
        return record.word();
    case Qt::AccessibleTextRole:
        return m_singleWord ? record.spokenText() : spokenPhrase(record);
    case PhraseMarkRole:
        return standing ? standing->mark() : QVariant();
    case PhraseDifferenceRole:
        return standing ? standing->note() : QString();
    case Qt::AccessibleDescriptionRole:
        // After the keys, where the code comes from, as the line under the row says.
        if (standing)
            return QStringList { KZORImgModel::describeRowKeys(record), standing->mark(),
                standing->note() }
                .join(QLatin1Char(' '))
                .trimmed();
        return KZORImgModel::describeRowKeys(record);
    case DetailRole::Cell:
        return cell(record, true);
    case BrowseRole::CellLayout:
        return cell(record, false);
    default:
        return {};
    }
}

// The detail delegate is a child of this one and is deleted with it. It is not installed on a view
// here; paint() borrows its paintRow().
KZORSearchResultDelegate::KZORSearchResultDelegate(QObject *parent)
    : RVQuestionListDelegate(parent), m_phraseRows(new KZORWordDetailDelegate(this))
{ }

namespace {

// An index whose model does not answer RowKindRole gives an invalid variant, which toInt() turns
// into 0, the value of Result. Such a row is then handled by its cell.
bool isTextRow(const QModelIndex &index)
{
    const auto kind
        = KZORSearchResultModel::RowKind(index.data(KZORSearchResultModel::RowKindRole).toInt());
    return kind == KZORSearchResultModel::RowKind::CodeTitle
        || kind == KZORSearchResultModel::RowKind::More;
}

} // namespace

namespace {

// The explanation beside the mark, where the table's code differs from the rule's.
QString markLine(const QModelIndex &index)
{
    return index.data(KZORSearchResultModel::PhraseDifferenceRole).toString();
}

constexpr int markLeft = 16;
constexpr int markGap = 8;

QFont markFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(14);
    return font;
}

} // namespace

void KZORSearchResultDelegate::paintMarks(
    QPainter &painter, const QStyleOptionViewItem &option, const QModelIndex &index, int height)
{
    const QString mark = index.data(KZORSearchResultModel::PhraseMarkRole).toString();
    const bool fromTable = mark == u"词库";
    const QFont font = markFont(option.font);
    const QFontMetrics metrics(font);
    painter.setFont(font);
    const QRect strip(option.rect.left() + markLeft, option.rect.bottom() + 1 - height,
        option.rect.width() - 2 * markLeft, height);
    // A phrase of the table wears the theme colour, a built one an outline only: the built
    // code may not be what an input method types.
    const QRect badge(strip.left(), strip.top() + 4, metrics.horizontalAdvance(mark) + 12, 22);
    painter.setRenderHint(QPainter::Antialiasing);
    if (fromTable) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(themeColor());
        painter.drawRoundedRect(badge, 3, 3);
        painter.setPen(Qt::white);
    } else {
        painter.setPen(option.palette.color(QPalette::PlaceholderText));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(badge).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    }
    painter.drawText(badge, Qt::AlignCenter, mark);
    const QString difference = markLine(index);
    if (difference.isEmpty())
        return;
    painter.setPen(option.palette.color(QPalette::Text));
    const QRect text(badge.right() + markGap, strip.top() + 5,
        strip.right() - badge.right() - markGap, strip.height() - 5);
    painter.drawText(text, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, difference);
}

QSize KZORSearchResultDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (isTextRow(index))
        return { option.rect.width(), codeBlockRowHeight };
    const QVariant layout = index.data(BrowseRole::CellLayout);
    if (layout.metaType() != QMetaType::fromType<KZORWuBiWordViewCell>())
        return RVQuestionListDelegate::sizeHint(option, index);
    const auto cell = layout.value<KZORWuBiWordViewCell>();
    // The explanation wraps to the width of the list, which the option does not always carry.
    int width = option.rect.width();
    if (const auto *view = qobject_cast<const QAbstractScrollArea *>(option.widget))
        width = view->viewport()->width();
    return { option.rect.width(),
        qRound(cell.wordHeightConstraint) + 2 * phraseRowPadding
            + markLinesHeight(index, width, option.font) };
}

int KZORSearchResultDelegate::markLinesHeight(
    const QModelIndex &index, int width, const QFont &font)
{
    const QString mark = index.data(KZORSearchResultModel::PhraseMarkRole).toString();
    if (mark.isEmpty())
        return 0;
    const QString difference = markLine(index);
    if (difference.isEmpty())
        return phraseMarkHeight;
    // The explanation wraps under the mark's badge, as wide as the row leaves it.
    const QFontMetrics metrics(markFont(font));
    const int badge = metrics.horizontalAdvance(mark) + 12;
    const int room = qMax(120, width - 2 * markLeft - badge - markGap);
    const QRect text = metrics.boundingRect(QRect(0, 0, room, 10000), Qt::TextWordWrap, difference);
    return qMax(phraseMarkHeight, text.height() + 10);
}

void KZORSearchResultDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (isTextRow(index)) {
        // The block's title reads as a section header; "更多…" as a link in the theme colour.
        const bool title
            = KZORSearchResultModel::RowKind(index.data(KZORSearchResultModel::RowKindRole).toInt())
            == KZORSearchResultModel::RowKind::CodeTitle;
        painter->save();
        QFont font = option.font;
        font.setPixelSize(title ? 15 : 17);
        font.setBold(title);
        painter->setFont(font);
        painter->setPen(title ? option.palette.color(QPalette::PlaceholderText) : themeColor());
        const QRect text = option.rect.adjusted(16, 0, -16, 0);
        painter->drawText(text, Qt::AlignVCenter | (title ? Qt::AlignLeft : Qt::AlignHCenter),
            index.data().toString());
        // "更多…" is a row the keyboard stands on, with its ring as any other.
        if (!title && kit::showsKeyboardFocus(option))
            kit::paintKeyboardFocusRing(painter, option);
        painter->restore();
        return;
    }
    const QVariant value = index.data(DetailRole::Cell);
    if (value.metaType() != QMetaType::fromType<KZORWuBiWordViewCell>()) {
        RVQuestionListDelegate::paint(painter, option, index);
        return;
    }
    const auto cell = value.value<KZORWuBiWordViewCell>();
    painter->save();
    painter->setFont(option.font);
    const int marks = markLinesHeight(index, option.rect.width(), option.font);
    if (paintBackground(painter, option, index, {}, cell.selectionStyle)) {
        m_phraseRows->paintRow(
            *painter, option.rect.adjusted(0, 0, 0, -marks), cell, option.palette);
        if (marks > 0)
            paintMarks(*painter, option, index, marks);
    }
    painter->restore();
}
