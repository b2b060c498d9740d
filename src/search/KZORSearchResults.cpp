// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "search/KZORSearchResults.h"

#include "detail/KZORWordDetailDelegate.h"
#include "detail/KZORWordDetailParts.h"
#include "detail/KZORWuBiWordViewCell.h"
#include "rows/BrowseRoles.h"
#include "rows/RVQuestionListViewCell.h"

#include "kit/Accessibility.h"
#include "kit/ItemViewFocus.h"
#include "model/KZORImgModel.h"
#include "store/KZORConstants.h"

#include <QGuiApplication>
#include <QPainter>

namespace {

// The badge of a phrase row is taller than a word-list row's word.
constexpr qreal phraseWordHeight = 120;

// What a screen reader says of a phrase row, which shows the phrase's first code alone.
QString spokenPhrase(const WordRecord &record)
{
    const WordCodes codes = record.codes();
    return codes.empty() ? record.word() : record.word() + u' ' + codes.front().toUpper();
}

} // namespace

KZORSearchResultModel::KZORSearchResultModel(QObject *parent)
    : QAbstractListModel(parent), m_codes(KZORModel::shared())
{ }

void KZORSearchResultModel::setResults(
    const QList<WordRecord> &rows, bool singleWord, bool is86, const QString &text)
{
    beginResetModel();
    m_rows = rows;
    m_singleWord = singleWord;
    m_is86 = is86;
    m_codes.setQuery(text, is86);
    endResetModel();
}

void KZORSearchResultModel::showAllCodes()
{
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
    switch (role) {
    case Qt::DisplayRole:
    case DetailRole::CopyText:
        return record.word();
    case Qt::AccessibleTextRole:
        return m_singleWord ? record.spokenText() : spokenPhrase(record);
    case Qt::AccessibleDescriptionRole:
        return KZORImgModel::describeRowKeys(record);
    case DetailRole::Cell:
        return cell(record, true);
    case BrowseRole::CellLayout:
        return cell(record, false);
    default:
        return {};
    }
}

KZORSearchResultDelegate::KZORSearchResultDelegate(QObject *parent)
    : RVQuestionListDelegate(parent), m_phraseRows(new KZORWordDetailDelegate(this))
{ }

namespace {

bool isTextRow(const QModelIndex &index)
{
    const auto kind
        = KZORSearchResultModel::RowKind(index.data(KZORSearchResultModel::RowKindRole).toInt());
    return kind == KZORSearchResultModel::RowKind::CodeTitle
        || kind == KZORSearchResultModel::RowKind::More;
}

} // namespace

QSize KZORSearchResultDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (isTextRow(index))
        return { option.rect.width(), codeBlockRowHeight };
    const QVariant layout = index.data(BrowseRole::CellLayout);
    if (layout.metaType() != QMetaType::fromType<KZORWuBiWordViewCell>())
        return RVQuestionListDelegate::sizeHint(option, index);
    const auto cell = layout.value<KZORWuBiWordViewCell>();
    return { option.rect.width(), qRound(cell.wordHeightConstraint) + 2 * phraseRowPadding };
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
    if (paintBackground(painter, option, index, {}, cell.selectionStyle))
        m_phraseRows->paintRow(*painter, option.rect, cell, option.palette);
    painter->restore();
}
