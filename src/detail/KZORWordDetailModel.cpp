// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/KZORWordDetailModel.h"

#include "model/KZORImgModel.h"
#include "rows/DetailRoles.h"

namespace {

// The code shown after the row's "编码：".
QString rowCode(const QString &codeText)
{
    // Takes what follows the last full-width colon: "编码：GGLL" gives "GGLL". Without a colon
    // lastIndexOf returns -1, and the whole text is kept.
    return codeText.mid(codeText.lastIndexOf(QChar(0xFF1A)) + 1).trimmed();
}

} // namespace

void KZORWordDetailModel::setContent(const RVListTitleViewCell &header,
    const QList<KZORWuBiWordViewCell> &rows, const QString &copyText)
{
    // Header, rows and copy text change inside one reset, so a view never sees the new header over
    // the old rows. The reset also invalidates indexes held from before.
    beginResetModel();
    m_header = header;
    m_rows = rows;
    m_copyText = copyText;
    endResetModel();
}

void KZORWordDetailModel::clear()
{
    beginResetModel();
    // An empty optional is what makes rowCount report no section.
    m_header.reset();
    m_rows.clear();
    m_copyText.clear();
    endResetModel();
}

QModelIndex KZORWordDetailModel::sectionIndex() const
{
    // Relies on index() returning an invalid index while there is no header.
    return index(0, 0);
}

QModelIndex KZORWordDetailModel::index(int row, int column, const QModelIndex &parent) const
{
    if (column != 0 || row < 0)
        return {};
    if (!parent.isValid())
        return m_header && row == 0 ? createIndex(0, 0, quintptr(0)) : QModelIndex();
    // The id 0 admits the section alone as a parent, so the tree stops at two levels.
    if (parent.internalId() == 0 && parent.model() == this && row < m_rows.size())
        return createIndex(row, 0, rowId);
    return {};
}

QModelIndex KZORWordDetailModel::parent(const QModelIndex &child) const
{
    // There is a single section, so a row's parent needs no stored pointer: it is row 0 with id 0.
    if (child.isValid() && child.internalId() == rowId)
        return createIndex(0, 0, quintptr(0));
    return {};
}

int KZORWordDetailModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return m_header ? 1 : 0;
    // A code row carries id 1 and falls through to zero children.
    if (parent.column() == 0 && parent.internalId() == 0)
        return int(m_rows.size());
    return 0;
}

int KZORWordDetailModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() && parent.internalId() == rowId ? 0 : 1;
}

QVariant KZORWordDetailModel::data(const QModelIndex &index, int role) const
{
    // Checks the model and the row and column ranges too, so the at() calls below stay within
    // m_rows.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const bool isHeader = index.internalId() == 0;
    if (isHeader && !m_header)
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return isHeader ? m_header->wordLbl.text : m_rows.at(index.row()).num2Lbl.text;
    case Qt::AccessibleTextRole: {
        if (!isHeader)
            return m_rows.at(index.row()).num2Lbl.text;
        // Reads the word, the shown badges and the version as one phrase; trimming drops the
        // spaces that pad the labels.
        QStringList parts { m_header->wordLbl.text };
        for (int i = 0; i < 4; ++i) {
            if (!m_header->badge(i).hidden)
                parts.append(m_header->badge(i).text.trimmed());
        }
        parts.append(m_header->versionLbl.text.trimmed());
        return parts.join(QLatin1Char(' '));
    }
    case Qt::AccessibleDescriptionRole:
        // The row's label is cut off first, so only the code's keys are described.
        return isHeader ? QVariant()
                        : KZORImgModel::describeKeys(rowCode(m_rows.at(index.row()).num2Lbl.text));
    case DetailRole::Cell:
        return isHeader ? QVariant::fromValue(*m_header)
                        : QVariant::fromValue(m_rows.at(index.row()));
    case DetailRole::CopyText:
        // A code row gives an empty text, which showCopyMenu takes as nothing to copy.
        return isHeader ? m_copyText : QString();
    default:
        return {};
    }
}

Qt::ItemFlags KZORWordDetailModel::flags(const QModelIndex &index) const
{
    // Rows are not selectable: a tap only deselects.
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled;
    // Tells the view that a row has nothing to expand.
    if (index.internalId() == rowId)
        flags |= Qt::ItemNeverHasChildren;
    return flags;
}
