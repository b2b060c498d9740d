// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/Device.h"
#include "rows/RVCopyLabel.h"
#include "rows/TableHeaderView.h"

#include "support/PopupMenu.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QStyleHints>
#include <QVBoxLayout>
#include <QtTest/QtTest>

// Checks that RVCopyLabel copies its text through a one-item menu, opened by a long press or a
// right click, and that TableHeaderView picks its font sizes by device idiom. The copy tests put a
// marker text on the clipboard first, so that an untouched clipboard can be told from a written
// one. The data-driven tests take their cases from the matching _data() slots.
class TestCopyLabel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void copy_data();
    void copy();
    void copy_ofEmptyLabel_leavesClipboardEmpty();
    void makeHeader_data();
    void makeHeader();
};

void TestCopyLabel::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestCopyLabel::copy_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("text");
    QTest::addRow("long press, one character") << "long press"
                                               << "好";
    // The outer spaces show that the text is copied as it stands, without trimming.
    QTest::addRow("right click, phrase with spaces") << "right click"
                                                     << " 中国 人 ";
}

void TestCopyLabel::copy()
{
    QFETCH(QString, how);
    QFETCH(QString, text);
    QWidget cell;
    auto *layout = new QVBoxLayout(&cell);
    auto *label = new RVCopyLabel(text);
    layout->addWidget(label);
    cell.resize(240, 80);
    cell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cell));
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));

    const QPoint centre = label->rect().center();
    if (how == "long press") {
        QTest::mousePress(label, Qt::LeftButton, {}, centre);
        // Waits a little past the platform's hold time with the button still down; an interval of
        // 800 ms gives 950 ms.
        QTest::qWait(QGuiApplication::styleHints()->mousePressAndHoldInterval() + 150);
    } else {
        // Through the window, as the system delivers it, so that Qt makes the menu request.
        QTest::mouseClick(cell.windowHandle(), Qt::RightButton, {}, label->mapTo(&cell, centre));
    }
    QMenu *menu = openMenu();
    QVERIFY(menu);
    QVERIFY(label->hasFocus());
    // The only item: no cut, paste, select all or the system's own copy.
    QCOMPARE(menu->actions().size(), 1);
    QCOMPARE(menu->actions().first()->text(), QStringLiteral("Copy"));
    // Opening the menu alone must not copy; only triggering its item does.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
    menu->actions().first()->trigger();
    menu->close();
    // Only the long press left the button down, as mouseClick() has already released it in the
    // other case.
    if (how == "long press")
        QTest::mouseRelease(label, Qt::LeftButton, {}, centre);
    QCOMPARE(QGuiApplication::clipboard()->text(), text);
    // The label stays free of Qt's own text selection and its shortcuts, so the menu is what did
    // the copying.
    QVERIFY(label->textInteractionFlags() == Qt::NoTextInteraction);
}

void TestCopyLabel::copy_ofEmptyLabel_leavesClipboardEmpty()
{
    RVCopyLabel label;
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Calls the copy directly, without a menu. An empty label still writes to the clipboard:
    // "before" is replaced by an empty text, not kept.
    label.copyingWithSender();
    QCOMPARE(QGuiApplication::clipboard()->text(), QString());
}

void TestCopyLabel::makeHeader_data()
{
    QTest::addColumn<kit::InterfaceIdiom>("idiom");
    QTest::addColumn<int>("titleSize");
    QTest::addColumn<int>("subtitleSize");
    QTest::addRow("tablet") << kit::InterfaceIdiom::pad << 17 << 14;
    QTest::addRow("phone keeps its own fonts") << kit::InterfaceIdiom::phone << 15 << 12;
}

void TestCopyLabel::makeHeader()
{
    QFETCH(kit::InterfaceIdiom, idiom);
    QFETCH(int, titleSize);
    QFETCH(int, subtitleSize);
    // Must be set before makeHeader(), so that the header is built for the idiom under test.
    kit::Device::setInterfaceIdiomOverride(idiom);
    // No parent is passed, so the test owns the header and deletes it when it ends.
    std::unique_ptr<TableHeaderView> header(TableHeaderView::makeHeader(
        QStringLiteral("更多应用"), QStringLiteral("来自同一作者"), 40));
    // Reset before the first comparison, because a failing QCOMPARE returns at once and would
    // leave the override on for later tests.
    kit::Device::resetOverrides();

    QCOMPARE(header->height(), 40);
    QCOMPARE(header->titleLbl()->text(), QStringLiteral("更多应用"));
    QCOMPARE(header->subtitleLbl()->text(), QStringLiteral("来自同一作者"));
    QCOMPARE(header->titleLbl()->font().pixelSize(), titleSize);
    QCOMPARE(header->subtitleLbl()->font().pixelSize(), subtitleSize);

    // The content follows the header's size.
    header->resize(500, 64);
    header->show();
    QVERIFY(QTest::qWaitForWindowExposed(header.get()));
    // Polls, since the content may get its new size only once events have been handled.
    QTRY_COMPARE(header->contentView()->size(), QSize(500, 64));
    QVERIFY(header->titleLbl()->isVisible());
}

QTEST_MAIN(TestCopyLabel)
#include "tst_copylabel.moc"
