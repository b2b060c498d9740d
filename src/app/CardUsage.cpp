// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "app/CardUsage.h"

#include <QStringBuilder>

namespace card {

QByteArray usageSynopsis()
{
    return QByteArrayLiteral("qelvo card [-h] [--98] [--] WORD -o FILE.png");
}

QByteArray usageLine()
{
    return QByteArrayLiteral("usage: ") + usageSynopsis() + '\n';
}

QByteArray helpText()
{
    return usageLine()
        + QByteArrayLiteral(
            "\n"
            "Writes the share picture of WORD's detail to FILE.png: the word with its code badges\n"
            "and facts, one row per code with its keys, and the footer with the QR code of the\n"
            "download page. WORD is a character or a phrase: a phrase of the version's table\n"
            "has the table's code, any other the one the phrase rule builds from its\n"
            "characters' codes. Needs no display.\n"
            "\n"
            "  --98        use the 98 version (default: 86)\n"
            "  -o FILE     where to write the picture; its suffix picks the format (.png, .jpg,\n"
            "              ...), and - writes a PNG to the standard output\n"
            "  -h, --help  print this help\n"
            "  --          end of options: a WORD that begins with - follows it\n"
            "\n"
            "Exit status: 0 when the picture is written; 1 when WORD has no code in the version,\n"
            "the dataset cannot be loaded or the file cannot be written (with a message); 2 for a\n"
            "missing or unknown argument (with the usage line).\n");
}

} // namespace card
