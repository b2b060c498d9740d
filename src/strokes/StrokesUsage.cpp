// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "strokes/StrokesUsage.h"

#include "kit/Translations.h"

#include <QCoreApplication>

#include <QStringBuilder>

namespace strokes {

// The synopsis is kept untranslated and in one place: usageLine() wraps it and helpText() starts
// with that line, so an option changed here changes in both.
QByteArray usageSynopsis()
{
    return QByteArrayLiteral("qelvo strokes [-h] CHARACTER -o FILE.png [--size PIXELS] [--dark]");
}

QByteArray usageLine()
{
    return kit::translations::usageLine(usageSynopsis());
}

QByteArray helpText()
{
    // The Chinese source text is also the lookup key: without a matching translation, translate()
    // returns it as it stands, so editing it orphans existing translations. The size limits and
    // default are spelled out, not computed.
    return usageLine()
        + QCoreApplication::translate("strokes::StrokesUsage",
            "\n"
            "把 CHARACTER "
            "笔顺的每一步写成一条从左到右的画格：第一格一笔，最后一格全部笔画，每格新添的\n"
            "一笔为蓝色。不需要显示器。\n"
            "\n"
            "  -o FILE.png     图片写到哪个文件；后缀决定格式（.png、.jpg……），- 把 PNG "
            "写到标准输出\n"
            "  --size PIXELS   每格的边长，32 到 1024（默认 160）\n"
            "  --dark          深色外观\n"
            "  -h, --help      打印这段帮助\n"
            "\n"
            "退出状态：图片写出时为 0；这个字没有笔顺数据或图片无法写出时为 "
            "1（并说明原因）；用法错误，\n"
            "例如多于一个字时为 2（并打印用法）。\n")
              .toUtf8();
}

} // namespace strokes
