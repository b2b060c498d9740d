// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/CardCommand.h"

#include "detail/KZORSearchDetailVC.h"
#include "detail/KZORShareFooterView.h"
#include "kit/Device.h"
#include "kit/ImageOutput.h"
#include "kit/Window.h"
#include "model/KZORModel.h"

#include <QCoreApplication>
#include <QTextStream>
#include <QTreeView>

namespace {

const char usage[] = "usage: qelvo card [-h] [--98] WORD -o FILE.png";

// How a refused or failed output ends the command: a name that asks for a format that cannot
// be written is a usage fault.
int outputFault(const kit::ImageOutput::Result &result, QTextStream &error)
{
    error << "qelvo card: " << result.errorString << '\n';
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
            output << usage
                   << "\nWrites the share picture of WORD's detail (86 version unless "
                      "--98) to FILE.png; the name's suffix picks the format (.png, .jpg, ...),\n"
                      "and - writes a PNG to the standard output.\n";
            output.flush();
            return 0;
        }
        if (!optionsEnded && argument == QLatin1String("--98")) {
            is86 = false;
        } else if (!optionsEnded && argument == QLatin1String("--")) {
            optionsEnded = true;
        } else if (!optionsEnded && argument == QLatin1String("-o")) {
            if (i + 1 >= arguments.size() || !path.isEmpty()) {
                error << usage << '\n';
                return 2;
            }
            path = arguments.at(++i);
        } else if (!optionsEnded && argument.startsWith(QLatin1Char('-')) && argument.size() > 1) {
            error << "qelvo card: unknown option " << argument << '\n' << usage << '\n';
            return 2;
        } else if (word.isEmpty()) {
            word = argument;
        } else {
            error << usage << '\n';
            return 2;
        }
    }
    if (word.isEmpty() || path.isEmpty()) {
        error << usage << '\n';
        return 2;
    }

    // Refused before the dataset is read and the picture drawn.
    const kit::ImageOutput destination(path);
    if (const kit::ImageOutput::Result checked = destination.check(); !checked.ok())
        return outputFault(checked, error);

    const KZORModel &model = KZORModel::shared();
    if (!model.isLoaded()) {
        error << "qelvo card: the code dataset could not be loaded\n";
        return 1;
    }
    const QString version = is86 ? QStringLiteral("86") : QStringLiteral("98");
    const WordRef record = model.record(word, is86);
    if (!record || record->codes().empty()) {
        error << "qelvo card: " << word << " has no codes in the " << version << " version\n";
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
    window.resize(width > 0 ? qRound(width) : 800, 600);
    window.show();
    QCoreApplication::processEvents();
    const QImage picture = detailSharePicture(detail->tableView());
    if (picture.isNull()) {
        error << "qelvo card: the picture could not be drawn\n";
        return 1;
    }

    if (const kit::ImageOutput::Result written = destination.write(picture); !written.ok())
        return outputFault(written, error);
    return 0;
}
