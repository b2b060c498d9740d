// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/CardUsage.h"

#include "kit/Translations.h"

#include <QCoreApplication>
#include <QStringBuilder>

namespace card {

QByteArray usageSynopsis()
{
    return QByteArrayLiteral("qelvo card [-h] [--98] [--] WORD -o FILE.png");
}

QByteArray usageLine()
{
    return kit::translations::usageLine(usageSynopsis());
}

QByteArray helpText()
{
    return usageLine()
        + QCoreApplication::translate("card::CardUsage",
            "\n"
            "把 WORD 详情页的分享图片写到 "
            "FILE.png：字与它的编码标签和资料，每个编码一行及其按键，\n"
            "还有带下载页二维码的页脚。WORD "
            "是一个字或一个词组，词组的编码由其中各字的编码按词组规则\n"
            "组成。不需要显示器。\n"
            "\n"
            "  --98        用98版（默认86版）\n"
            "  -o FILE     图片写到哪里；后缀决定格式（.png、.jpg……），- 把 PNG 写到标准输出\n"
            "  -h, --help  打印这段帮助\n"
            "  --          选项到此为止：以 - 开头的 WORD 放在它后面\n"
            "\n"
            "退出状态：图片写出时为 0；WORD "
            "在这个版本中没有编码、编码数据无法载入或文件无法写出时为 1\n"
            "（并说明原因）；参数缺少或未知时为 2（并打印用法）。\n")
              .toUtf8();
}

} // namespace card
