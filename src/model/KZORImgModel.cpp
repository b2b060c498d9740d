// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "model/KZORImgModel.h"

#include "kit/Bundle.h"

#include <QImageReader>
#include <QtDebug>

KZORImgModel &KZORImgModel::shared()
{
    // Deliberately never deleted: cells may still hold its pictures while the process exits.
    static KZORImgModel *const instance = new KZORImgModel;
    return *instance;
}

const QHash<QString, QImage> &KZORImgModel::image86Dict() const
{
    if (!m_image86Dict)
        m_image86Dict = cutKeyboard(true);
    return *m_image86Dict;
}

const QHash<QString, QImage> &KZORImgModel::image98Dict() const
{
    if (!m_image98Dict)
        m_image98Dict = cutKeyboard(false);
    return *m_image98Dict;
}

QString KZORImgModel::describeRowKeys(const WordRecord &record)
{
    const WordCodes codes = record.codes();
    return codes.empty() ? QString() : describeKeys(codes.front());
}

QString KZORImgModel::describeKeys(const QString &code)
{
    static const QString letters = QStringLiteral("GFDSAHJKLMTREWQYUIOPNBVCX");
    static const QString roots
        = QStringLiteral("王土大木工目日口田山禾白月人金言立水火之已子女又纟");
    QStringList keys;
    for (const QChar letter : code.toUpper().left(4)) {
        const qsizetype at = letters.indexOf(letter);
        keys.append(at < 0 ? QString(letter) : QStringLiteral("%1 %2").arg(letter, roots.at(at)));
    }
    return keys.join(QChar(0xFF0C));
}

QImage KZORImgModel::image(const QString &letter, bool is86) const
{
    return (is86 ? image86Dict() : image98Dict()).value(letter);
}

QHash<QString, QImage> KZORImgModel::cutKeyboard(bool is86)
{
    const QString name
        = is86 ? QStringLiteral("Qelvo-86-keyboard") : QStringLiteral("Qelvo-98-keyboard");
    const QString path = kit::Bundle::pathForResource(name, QStringLiteral("ppm"));
    if (path.isEmpty()) {
        qWarning().noquote() << "no keyboard picture" << name;
        return {};
    }
    QImageReader reader(path);
    // The key rectangles are in the bitmap's own pixels, so nothing may turn or scale it.
    reader.setAutoTransform(false);
    const QImage keyboard = reader.read();
    if (keyboard.isNull()) {
        qWarning().noquote() << "keyboard picture unreadable:" << path << reader.errorString();
        return {};
    }

    QHash<QString, QImage> keys;
    keys.reserve(int(keyOrigins.size()));
    for (const KeyOrigin &key : keyOrigins) {
        const QChar letter(char16_t(key.letter));
        const QRect rect = keyRect(letter, is86);
        // QImage::copy() would pad a rectangle that sticks out; such a key has no picture.
        if (!keyboard.rect().contains(rect))
            continue;
        QImage cut = keyboard.copy(rect);
        cut.setDevicePixelRatio(1.0);
        keys.insert(QString(letter), cut);
    }
    return keys;
}
