// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "learn/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QXmlStreamReader>

#include <optional>

namespace {

// Deep enough for any list we ship; a deeper file is refused rather than risking the stack.
constexpr int maximumDepth = 64;

class Reader
{
public:
    explicit Reader(QIODevice *device) : m_xml(device) { }

    QVariant root()
    {
        if (!nextElement() || m_xml.name() != QLatin1String("plist"))
            return {};
        if (!nextElement())
            return {};
        std::optional<QVariant> value = readValue(0);
        if (!value)
            return {};
        // After the value only the closing </plist> and the end of the document may follow.
        if (nextElement() || m_xml.hasError())
            return {};
        // Past </plist>, the XML reader itself refuses another element or text; read to the
        // end, so that a file with anything appended is not taken.
        while (!m_xml.atEnd())
            m_xml.readNext();
        if (m_xml.hasError())
            return {};
        return *value;
    }

private:
    // Moves to the next start element; false at an end element, the end or an error.
    bool nextElement()
    {
        while (!m_xml.atEnd()) {
            switch (m_xml.readNext()) {
            case QXmlStreamReader::StartElement:
                return true;
            case QXmlStreamReader::EndElement:
                return false;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace())
                    return fail();
                break;
            case QXmlStreamReader::Invalid:
                return false;
            default:
                break;
            }
        }
        return false;
    }

    bool fail()
    {
        m_xml.raiseError(QStringLiteral("unexpected content"));
        return false;
    }

    // Reads the value whose start element the reader stands on, up to its end element.
    std::optional<QVariant> readValue(int depth)
    {
        if (depth > maximumDepth) {
            fail();
            return std::nullopt;
        }
        const QStringView name = m_xml.name();
        if (name == QLatin1String("array"))
            return readArray(depth);
        if (name == QLatin1String("dict"))
            return readDict(depth);
        if (name == QLatin1String("true") || name == QLatin1String("false")) {
            const bool value = name == QLatin1String("true");
            if (nextElement() || m_xml.hasError())
                return fail(), std::nullopt;
            return QVariant(value);
        }
        const QString tag = name.toString();
        const QString text = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (m_xml.hasError())
            return std::nullopt;
        if (tag == QLatin1String("string"))
            return QVariant(text);
        if (tag == QLatin1String("integer")) {
            bool ok = false;
            const qlonglong value = text.trimmed().toLongLong(&ok);
            return ok ? std::optional<QVariant>(value) : failed();
        }
        if (tag == QLatin1String("real")) {
            bool ok = false;
            const double value = text.trimmed().toDouble(&ok);
            return ok ? std::optional<QVariant>(value) : failed();
        }
        if (tag == QLatin1String("date")) {
            QDateTime value = QDateTime::fromString(text.trimmed(), Qt::ISODate);
            if (!value.isValid())
                return failed();
            return QVariant(value.toUTC());
        }
        if (tag == QLatin1String("data")) {
            QByteArray compact = text.toLatin1();
            compact.replace(' ', "").replace('\n', "").replace('\t', "").replace('\r', "");
            auto decoded
                = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
            if (!decoded)
                return failed();
            return QVariant(*decoded);
        }
        return failed();
    }

    std::optional<QVariant> failed()
    {
        fail();
        return std::nullopt;
    }

    std::optional<QVariant> readArray(int depth)
    {
        QVariantList list;
        while (nextElement()) {
            std::optional<QVariant> value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            list.append(*value);
        }
        if (m_xml.hasError())
            return std::nullopt;
        return QVariant(list);
    }

    std::optional<QVariant> readDict(int depth)
    {
        QVariantMap map;
        while (nextElement()) {
            if (m_xml.name() != QLatin1String("key"))
                return failed();
            const QString key = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (m_xml.hasError() || !nextElement())
                return failed();
            std::optional<QVariant> value = readValue(depth + 1);
            if (!value)
                return std::nullopt;
            map.insert(key, *value);
        }
        if (m_xml.hasError())
            return std::nullopt;
        return QVariant(map);
    }

    QXmlStreamReader m_xml;
};

} // namespace

namespace PropertyList {

QVariant read(QIODevice *device)
{
    if (!device)
        return {};
    return Reader(device).root();
}

QVariant readFile(const QString &path)
{
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly))
        return {};
    return read(&file);
}

} // namespace PropertyList
