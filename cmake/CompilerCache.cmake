# SPDX-License-Identifier: GPL-3.0-or-later
# Compiles through ccache when the machine has it, in every build tree of the project (the
# presets and the fuzz targets alike); QELVO_CCACHE=OFF builds without it.
#
# The cache is ccache's own (its default folder under the user's home, or CCACHE_DIR). Settings
# that every build of ours needs for hits are handed to each call rather than written into the
# user's configuration:
#   - base_dir, the top of this checkout: ccache rewrites paths under it relative to the build
#     folder, so a clone in another folder hits what this one stored;
#   - sloppiness pch_defines,time_macros, without which ccache compiles every source that uses
#     the precompiled Qt headers itself, and include_file_mtime,include_file_ctime, as the
#     precompiled header is written moments before the sources that use it are compiled;
#   - depend mode, which takes a source's headers from the compiler's own dependency file instead
#     of running the preprocessor once more for every miss (most of a cold build), and the inode
#     cache, so a header read by many sources (the precompiled one is some hundred megabytes) is
#     hashed once while it stays unchanged.
# The debug information names the sources relative to the top (-fdebug-prefix-map), so it does
# not differ between two clones either; a debugger started at the top finds them.
option(QELVO_CCACHE "Compile through ccache when it is installed" ON)
get_filename_component(_qelvo_top "${CMAKE_CURRENT_LIST_DIR}/.." REALPATH)
set(_qelvo_plain_ccache OFF)
if(CMAKE_CXX_COMPILER_LAUNCHER MATCHES "(^|/)ccache$")
    # A plain `-DCMAKE_CXX_COMPILER_LAUNCHER=ccache` gets the settings below too.
    set(_qelvo_plain_ccache ON)
endif()
if(QELVO_CCACHE AND (NOT CMAKE_CXX_COMPILER_LAUNCHER OR _qelvo_plain_ccache))
    find_program(QELVO_CCACHE_PROGRAM ccache)
    if(QELVO_CCACHE_PROGRAM)
        set(CMAKE_CXX_COMPILER_LAUNCHER
            "${CMAKE_COMMAND}" -E env "CCACHE_BASEDIR=${_qelvo_top}"
            "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
            CCACHE_DEPEND=1 CCACHE_INODECACHE=1
            "${QELVO_CCACHE_PROGRAM}")
        add_compile_options("-fdebug-prefix-map=${_qelvo_top}=.")
    endif()
endif()
