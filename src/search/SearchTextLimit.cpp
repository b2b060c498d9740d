// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "search/SearchTextLimit.h"

QValidator::State SearchTextLimit::validate(QString &input, int &) const
{
    if (input.size() <= maximumLength)
        return Acceptable;
    emit refused(input.size());
    return Invalid;
}

QString SearchTextLimit::refusalText(qsizetype length)
{
    return tr("放入后共 %1 字，超过搜索框的上限 %2 字，没有放入").arg(length).arg(maximumLength);
}
