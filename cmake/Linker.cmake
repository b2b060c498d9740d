# SPDX-License-Identifier: GPL-3.0-or-later
# Links with LLVM's lld when the machine has it: it takes half the processor time of the GNU
# linker on our test programs with their debug information, and a build links some hundred of
# them. QELVO_LLD=OFF links with the compiler's default linker.
option(QELVO_LLD "Link with lld when it is installed" ON)
if(QELVO_LLD)
    include(CheckLinkerFlag)
    check_linker_flag(CXX "-fuse-ld=lld" QELVO_HAVE_LLD)
    if(QELVO_HAVE_LLD)
        add_link_options("-fuse-ld=lld")
    endif()
endif()
