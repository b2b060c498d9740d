// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QImage>
#include <QString>

/** QR codes, drawn by libqrencode. */
namespace RVQRCode {

/**
 * `text` as a QR code, black modules on white with the standard four-module quiet zone, each
 * module `modulePixels` square. Null when the text cannot be encoded (empty or too long).
 */
QImage image(const QString &text, int modulePixels = 8);

} // namespace RVQRCode
