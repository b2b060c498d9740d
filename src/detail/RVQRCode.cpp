// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/RVQRCode.h"

#include <QPainter>

#include <qrencode.h>

#include <memory>

namespace RVQRCode {

namespace {

constexpr int quietZone = 4;

struct FreeCode
{
    void operator()(QRcode *code) const { QRcode_free(code); }
};

} // namespace

QImage image(const QString &text, int modulePixels)
{
    if (text.isEmpty() || modulePixels <= 0)
        return {};
    const QByteArray bytes = text.toUtf8();
    // Version 0 lets the encoder pick the smallest symbol that holds the text.
    const std::unique_ptr<QRcode, FreeCode> code(
        QRcode_encodeString8bit(bytes.constData(), 0, QR_ECLEVEL_M));
    if (!code || code->width <= 0)
        return {};
    const int modules = code->width;
    const int side = (modules + 2 * quietZone) * modulePixels;
    QImage picture(side, side, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    for (int y = 0; y < modules; ++y) {
        for (int x = 0; x < modules; ++x) {
            // The lowest bit of each module byte tells dark from light.
            if (code->data[y * modules + x] & 1)
                painter.fillRect((x + quietZone) * modulePixels, (y + quietZone) * modulePixels,
                    modulePixels, modulePixels, Qt::black);
        }
    }
    return picture;
}

} // namespace RVQRCode
