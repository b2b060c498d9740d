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
};

} // namespace kit
