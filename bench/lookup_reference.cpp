// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
// The reference of bench_lookup: the tightest plausible batch look-up of the 86 version, built
// on nothing of the program. It parses the dataset with simdjson, keeps one text row per
// character in a hash map, reads all of standard input, looks each code point of each line up
// and writes the rows in one buffer: the word, a tab, the codes upper-cased and separated by
// spaces. Usage: bench_lookup_reference DATASET < lines
#include <simdjson.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <unordered_map>

#include <unistd.h>

namespace {

// Where one character's row lies in the text of all rows.
struct Row
{
    std::uint32_t offset;
    std::uint32_t length;
};

// The code point that the UTF-8 sequence at `*p` encodes, moving `*p` past it; `end` bounds
// the text. The benchmark's input is valid UTF-8, which is all this needs to handle.
char32_t nextCodePoint(const unsigned char **p, const unsigned char *end)
{
    const unsigned char lead = *(*p)++;
    int more = lead < 0x80 ? 0 : lead < 0xE0 ? 1 : lead < 0xF0 ? 2 : 3;
    char32_t c = more == 0 ? lead : lead & (0x3F >> more);
    for (; more > 0 && *p < end; --more)
        c = c << 6 | (*(*p)++ & 0x3F);
    return c;
}

bool writeAll(int fd, const std::string &text)
{
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n <= 0)
            return false;
        done += std::size_t(n);
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fputs("usage: bench_lookup_reference DATASET < lines\n", stderr);
        return 2;
    }
    simdjson::padded_string json;
    simdjson::dom::parser parser;
    simdjson::dom::object version;
    if (simdjson::padded_string::load(argv[1]).get(json) || parser.parse(json)["86"].get(version)) {
        std::fputs("bench_lookup_reference: cannot read the dataset\n", stderr);
        return 1;
    }

    std::string rows;
    rows.reserve(json.size());
    std::unordered_map<char32_t, Row> index;
    index.reserve(version.size() * 2);
    for (const auto [word, codes] : version) {
        const auto *p = reinterpret_cast<const unsigned char *>(word.data());
        const auto *end = p + word.size();
        if (word.empty())
            continue;
        const char32_t c = nextCodePoint(&p, end);
        simdjson::dom::array list;
        if (p != end || codes.get_array().get(list))
            continue; // a phrase (never one code point of a line), or not a list of codes
        const Row row { std::uint32_t(rows.size()), 0 };
        rows += word;
        rows += '\t';
        bool first = true;
        for (const simdjson::dom::element code : list) {
            std::string_view letters;
            if (code.get_string().get(letters))
                continue;
            if (!first)
                rows += ' ';
            for (const char letter : letters)
                rows += letter >= 'a' && letter <= 'z' ? char(letter - 'a' + 'A') : letter;
            first = false;
        }
        rows += '\n';
        index.emplace(c, Row { row.offset, std::uint32_t(rows.size() - row.offset) });
    }

    std::string input;
    char piece[65536];
    for (ssize_t n; (n = ::read(STDIN_FILENO, piece, sizeof piece)) > 0;)
        input.append(piece, std::size_t(n));

    std::string output;
    output.reserve(input.size() * 4);
    const auto *p = reinterpret_cast<const unsigned char *>(input.data());
    const auto *const end = p + input.size();
    while (p < end) {
        if (*p == '\n' || (*p == '\r' && p + 1 < end && p[1] == '\n')) {
            ++p;
            continue;
        }
        const auto *const start = p;
        const char32_t c = nextCodePoint(&p, end);
        if (const auto found = index.find(c); found != index.end()) {
            output.append(rows, found->second.offset, found->second.length);
        } else {
            output.append(reinterpret_cast<const char *>(start), std::size_t(p - start));
            output += "\t\n";
        }
    }
    return writeAll(STDOUT_FILENO, output) ? 0 : 1;
}
