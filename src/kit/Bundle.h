// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QString>

namespace kit {

/**
 * The folder of read-only resources that ships with the program.
 *
 * Looked up in this order: the folder named by the environment variable QELVO_BUNDLE_DIR
 * (tests use it to hand the program a missing or broken resource), then the resource folder
 * beside the program's own (share/qelvo under the prefix, in the build tree and installed).
 */
class Bundle
{
public:
    /** The resource folder in use; it need not exist. */
    static QString resourceDirectory();

    /** Full path of the resource `name.extension`, or an empty string when there is none. */
    static QString pathForResource(const QString &name, const QString &extension);

    /**
     * The folder of the program's parts that are loaded when first needed (the window, the web
     * views): the one named by QELVO_PLUGIN_DIR, else `plugins/` beside the executable's folder.
     * Needs Qt Core only, and works before any application object exists.
     */
    static QString pluginDirectory();
};

} // namespace kit
