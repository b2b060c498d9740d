// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

// The program comes in two pieces. The executable needs Qt Core only and answers `qelvo lookup`,
// `qelvo drill`, the help and the usage faults itself, so that these start without loading the
// GUI libraries; everything else (the window, `qelvo strokes`, `qelvo card`) lives in the GUI
// part, a module in the plugin folder (kit::Bundle::pluginDirectory()) that the executable
// loads and hands its arguments to.

/** The file name of the GUI part in the plugin folder. */
inline constexpr char guiPartFileName[] = "libqelvo_gui.so";

/** The name of the GUI part's entry point, of type GuiPartMain. */
inline constexpr char guiPartEntryName[] = "qelvoGuiMain";

/** Runs the program as `main` would, for every command but `lookup`; returns the exit status. */
using GuiPartMain = int (*)(int argc, char *argv[]);
