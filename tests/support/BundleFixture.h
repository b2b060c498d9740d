// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest/QTest>

/**
 * A resource folder of the test's own: while it lives, kit::Bundle looks for resources in a
 * fresh temporary folder instead of the build's.
 */
class BundleFixture
{
public:
    BundleFixture()
    {
        QVERIFY(m_dir.isValid());
        m_previous = qgetenv("QELVO_BUNDLE_DIR");
        qputenv("QELVO_BUNDLE_DIR", QFile::encodeName(m_dir.path()));
    }
    ~BundleFixture()
    {
        if (m_previous.isNull())
            qunsetenv("QELVO_BUNDLE_DIR");
        else
            qputenv("QELVO_BUNDLE_DIR", m_previous);
    }

    QString path(const QString &fileName) const { return m_dir.filePath(fileName); }

    /** Writes a resource file into the folder. */
    void write(const QString &fileName, const QByteArray &content) const
    {
        QFile file(path(fileName));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
};
