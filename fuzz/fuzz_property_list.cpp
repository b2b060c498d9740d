// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
//
// The learning property-list reader on arbitrary bytes. Whatever the bytes, the reader returns;
// a value read holds only the documented types and is no deeper than the reader's bound; bytes
// that are not even well-formed XML give the empty result; and reading the same bytes again
// gives the same value.
#include "FuzzSupport.h"

#include "learn/PropertyList.h"

#include <QBuffer>
#include <QDateTime>
#include <QXmlStreamReader>

namespace {

// One more than the reader's own bound, counting the root.
constexpr int deepest = 66;

int depthOf(const QVariant &value)
{
    int inner = 0;
    switch (value.typeId()) {
    case QMetaType::QVariantList:
        for (const QVariant &item : value.toList())
            inner = qMax(inner, depthOf(item));
        return inner + 1;
    case QMetaType::QVariantMap:
        for (const QVariant &item : value.toMap())
            inner = qMax(inner, depthOf(item));
        return inner + 1;
    case QMetaType::QString:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Bool:
    case QMetaType::QByteArray:
        return 1;
    case QMetaType::QDateTime:
        FUZZ_CHECK(value.toDateTime().timeSpec() == Qt::UTC);
        return 1;
    default:
        fuzz::fail("a value of an undocumented type", __FILE__, __LINE__);
    }
}

bool wellFormedXml(const QByteArray &bytes)
{
    QXmlStreamReader xml(bytes);
    while (!xml.atEnd())
        xml.readNext();
    return !xml.hasError();
}

QVariant readBytes(const QByteArray &bytes)
{
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    return PropertyList::read(&buffer);
}

// Equal as read, where a real that is not a number equals itself.
bool same(const QVariant &a, const QVariant &b)
{
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::QVariantList: {
        const QVariantList x = a.toList(), y = b.toList();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i)
            if (!same(x[i], y[i]))
                return false;
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap x = a.toMap(), y = b.toMap();
        if (x.keys() != y.keys())
            return false;
        for (auto it = x.begin(); it != x.end(); ++it)
            if (!same(it.value(), y.value(it.key())))
                return false;
        return true;
    }
    case QMetaType::Double: {
        const double x = a.toDouble(), y = b.toDouble();
        return x == y || (qIsNaN(x) && qIsNaN(y));
    }
    default:
        return a == b;
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    fuzz::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = fuzz::bytesOf(data, size);
    const QVariant value = readBytes(input);
    if (!value.isValid())
        return 0;
    FUZZ_CHECK(wellFormedXml(input));
    FUZZ_CHECK(depthOf(value) <= deepest);
    FUZZ_CHECK(same(readBytes(input), value));
    return 0;
}
