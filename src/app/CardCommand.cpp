// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/CardCommand.h"

#include "app/CardUsage.h"
#include "detail/KZORSearchDetailVC.h"
#include "detail/KZORShareFooterView.h"
#include "kit/Device.h"
#include "kit/ImageOutput.h"
#include "kit/Window.h"
#include "model/KZORModel.h"
#include "model/PhraseRule.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTreeView>

namespace {

// What the command says, each in one place.
QString unknownOption(const QString &option)
{
    return QCoreApplication::translate("CardCommand", "未知选项 %1").arg(option);
}
QString datasetMissing()
{
    return QCoreApplication::translate("CardCommand", "没能载入编码数据");
}
QString noCode(const QString &word, const QString &version)
{
    return QCoreApplication::translate("CardCommand", "“%1”在%2版中没有编码").arg(word, version);
}
QString noPhraseCode(const QString &word, const QString &version)
{
    return QCoreApplication::translate(
        "CardCommand", "“%1”里有%2版中没有编码的字，拼不出词组的编码")
        .arg(word, version);
}
QString notDrawn()
{
    return QCoreApplication::translate("CardCommand", "没能画出图片");
}

// The line of a message, after the command's name.
QString said(const QString &message)
{
    return QStringLiteral("qelvo card: ") + message + u'\n';
}

// How a refused or failed output ends the command: a name that asks for a format that cannot
// be written is a usage fault.
int outputFault(const kit::ImageOutput::Result &result, QTextStream &error)
{
    error << said(result.errorString);
    return result.status == kit::ImageOutput::Status::UnknownFormat ? 2 : 1;
}

} // namespace

int runCardCommand(const QStringList &arguments, QTextStream &output, QTextStream &error)
{
    bool is86 = true;
    QString word;
    QString path;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        if (!optionsEnded
            && (argument == QLatin1String("-h") || argument == QLatin1String("--help"))) {
            output << QString::fromUtf8(card::helpText());
            output.flush();
            return 0;
        }
        if (!optionsEnded && argument == QLatin1String("--98")) {
            is86 = false;
        } else if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument == QLatin1String("-o")) {
            if (i + 1 >= arguments.size() || !path.isEmpty()) {
                error << QString::fromUtf8(card::usageLine());
                return 2;
            }
            path = arguments.at(++i);
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            error << said(unknownOption(argument)) << QString::fromUtf8(card::usageLine());
            return 2;
        } else if (word.isEmpty()) {
            word = argument;
        } else {
            error << QString::fromUtf8(card::usageLine());
            return 2;
        }
    }
    if (word.isEmpty() || path.isEmpty()) {
        error << QString::fromUtf8(card::usageLine());
        return 2;
    }

    // Refused before the dataset is read and the picture drawn.
    const kit::ImageOutput destination(path);
    if (const kit::ImageOutput::Result checked = destination.check(); !checked.ok())
        return outputFault(checked, error);

    const KZORModel &model = KZORModel::shared();
    if (!model.isLoaded()) {
        error << said(datasetMissing());
        return 1;
    }
    const QString version = is86 ? QStringLiteral("86") : QStringLiteral("98");
    // A character's own record, or for a phrase the record with the code that types it (its
    // table's, else the one the phrase rule builds), as the detail of a word address gives it.
    const WordRecord typed = phrases::typedRecord(model, word, is86);
    const WordRecord *record = &typed;
    if (!record || record->codes().empty()) {
        error << said(noCode(word, version));
        return 1;
    }
    // A phrase with a character that has no code gets placeholders: no code to print.
    if (record->codes().front().contains(u'Z')) {
        error << said(noPhraseCode(word, version));
        return 1;
    }

    // The detail screen as the program shows it, in a window as wide as the footer, so the
    // picture is not cut at the right.
    const qreal width = kit::Device::mainScreenSize().width();
    kit::Window window;
    auto *detail = new KZORSearchDetailVC;
    detail->setTitle(word);
    detail->setIs86Word(is86);
    detail->setQuestionModle(*record);
    window.setRootViewController(detail);
    const QSize size(width > 0 ? qRound(width) : 800, 600);
    // A smallest size of its own keeps the layouts from giving the shown window one, which the
    // offscreen platform has no use for and would say so.
    window.setMinimumSize(size);
    window.resize(size);
    window.show();
    QCoreApplication::processEvents();
    const QImage picture = detailSharePicture(detail->tableView());
    if (picture.isNull()) {
        error << said(notDrawn());
        return 1;
    }

    if (const kit::ImageOutput::Result written = destination.write(picture); !written.ok())
        return outputFault(written, error);
    return 0;
}
