// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/FirstFrame.h"

#include <QPainter>
#include <QTest>
#include <QWidget>

#include <memory>

using kit::FirstFrame;

namespace {

// A window that counts what it paints, so the test knows the frame came before the work.
class CountingWindow : public QWidget
{
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

} // namespace

class TestFirstFrame : public QObject
{
    Q_OBJECT

private slots:
    // The order matters: before watch() nothing waits; once the first frame is painted,
    // nothing waits again.
    void withoutWatchingWorkRunsAtOnce();
    void workWaitsForTheFirstPaint();
    void workOfAGoneContextNeverRuns();
};

void TestFirstFrame::withoutWatchingWorkRunsAtOnce()
{
    QObject context;
    bool ran = false;
    FirstFrame::whenPainted(&context, [&] { ran = true; });
    QVERIFY(ran);
    QVERIFY(!FirstFrame::isPending());
}

void TestFirstFrame::workWaitsForTheFirstPaint()
{
    FirstFrame::watch();
    QVERIFY(FirstFrame::isPending());
    QObject context;
    CountingWindow window;
    int paintsWhenRun = -1;
    FirstFrame::whenPainted(&context, [&] { paintsWhenRun = window.paints; });
    QCoreApplication::processEvents();
    QCOMPARE(paintsWhenRun, -1); // nothing painted yet

    window.resize(200, 100);
    window.show();
    QTRY_VERIFY(paintsWhenRun != -1);
    QVERIFY(paintsWhenRun >= 1);
    QVERIFY(!FirstFrame::isPending());

    // After the first frame, work runs at once.
    bool ranAtOnce = false;
    FirstFrame::whenPainted(&context, [&] { ranAtOnce = true; });
    QVERIFY(ranAtOnce);
}

void TestFirstFrame::workOfAGoneContextNeverRuns()
{
    FirstFrame::watch();
    bool ran = false;
    bool kept = false;
    auto gone = std::make_unique<QObject>();
    QObject context;
    FirstFrame::whenPainted(gone.get(), [&] { ran = true; });
    FirstFrame::whenPainted(&context, [&] { kept = true; });
    gone.reset();
    CountingWindow window;
    window.resize(200, 100);
    window.show();
    QTRY_VERIFY(kept);
    QVERIFY(!ran);
}

QTEST_MAIN(TestFirstFrame)
#include "tst_firstframe.moc"
