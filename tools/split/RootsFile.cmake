# SPDX-License-Identifier: GPL-3.0-or-later
# Writes the root drill's file, Qelvo_roots.txt, from the two root tables: one root a line,
# the version (86 or 98) before the table's own fields. Run with -DROOTS86=... -DROOTS98=...
# -DOUTPUT=... -P RootsFile.cmake.
set(_text "# Qelvo's roots of the 86 and 98 versions of Wubi, from its own root tables, one a line, \
fields separated by tabs: version, key, root, kind (key-name, character, root, stroke), strokes \
(h s p d z), other forms.\n")
foreach(_version 86 98)
    file(STRINGS "${ROOTS${_version}}" _lines ENCODING UTF-8)
    foreach(_line IN LISTS _lines)
        if(_line MATCHES "^#" OR _line STREQUAL "")
            continue()
        endif()
        string(APPEND _text "${_version}\t${_line}\n")
    endforeach()
endforeach()
file(WRITE "${OUTPUT}.part" "${_text}")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
