// Qelvo: learn and look up Wubi codes.
#include "search/KZORSearchResults.h"

#include "browse/BrowseRoles.h"
#include "browse/RVQuestionListViewCell.h"
#include "detail/KZORWordDetailDelegate.h"
#include "detail/KZORWordDetailParts.h"
#include "detail/KZORWuBiWordViewCell.h"

#include <QGuiApplication>
#include <QPainter>

namespace {

// The badge of a phrase row is taller than a word-list row's word.
constexpr qreal phraseWordHeight = 120;

} // namespace

void KZORSearchResultModel::setResults(const QList<WordRecord> &rows, bool singleWord, bool is86)
{
    beginResetModel();
    m_rows = rows;
    m_singleWord = singleWord;
    m_is86 = is86;
    endResetModel();
}

int KZORSearchResultModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

Qt::ItemFlags KZORSearchResultModel::flags(const QModelIndex &index) const
{
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

QVariant KZORSearchResultModel::cell(const WordRecord &record, bool withPictures) const
{
    if (m_singleWord)
        return QVariant::fromValue(makeQuestionListCell(record, m_is86, withPictures));
    // A phrase row shows the first of the record's codes: the built code of a phrase, or a
    // single character's first code.
    const WordCodes codes = record.codes();
    KZORWuBiWordViewCell phrase = KZORWordDetailParts::makeCodeRow(
        record.word(), codes.empty() ? QString() : codes.front(), m_is86, phraseWordHeight);
    // The tile is square: a longer phrase starts from a smaller type, so that the shrinking to
    // fit shows it whole rather than cut.
    const qsizetype length = qMax<qsizetype>(1, record.wordView().size());
    QFont tileFont = QGuiApplication::font();
    tileFont.setWeight(QFont::Bold);
    tileFont.setPixelSize(qBound(10, int(84 / length), 56));
    phrase.num1Lbl.font = tileFont;
    if (!withPictures) {
        for (int i = 0; i < 4; ++i)
            phrase.image(i).image = QImage();
    }
    return QVariant::fromValue(phrase);
}

QVariant KZORSearchResultModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const WordRecord &record = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
    case DetailRole::CopyText:
        return record.word();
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

QSize KZORSearchResultDelegate::sizeHint(
    const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QVariant layout = index.data(BrowseRole::CellLayout);
    if (layout.metaType() != QMetaType::fromType<KZORWuBiWordViewCell>())
        return RVQuestionListDelegate::sizeHint(option, index);
    const auto cell = layout.value<KZORWuBiWordViewCell>();
    return { option.rect.width(), qRound(cell.wordHeightConstraint) + 2 * phraseRowPadding };
}

void KZORSearchResultDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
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
