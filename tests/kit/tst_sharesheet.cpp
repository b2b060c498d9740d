// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/Device.h"
#include "kit/ShareSheet.h"
#include "kit/ViewController.h"
#include "kit/Window.h"

#include "support/ShownHost.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest/QtTest>

namespace {

// The image is known by two things, its unusual 120 by 300 size and one orange pixel at (5, 5) on
// green. The copy and save tests compare both, so a blank or recoloured result of the right size
// still fails. The colours are opaque, so the premultiplied format keeps them exactly.
QImage picture()
{
    QImage image(QSize(120, 300), QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(20, 140, 60));
    image.setPixelColor(5, 5, QColor(250, 82, 0));
    return image;
}

// The sheet's host, in a window large enough for its popover.
struct Shown : ShownHost
{
    // The width comes back in popover_anchoredRightTop, where the anchor is expected at x = 900 -
    // 44 = 856; change both together.
    Shown() : ShownHost({ 900, 640 }) { }
};

// Returns the first visible file dialog among the top-level widgets, or null while there is none,
// so a test can poll it until the dialog opens. Hidden dialogs are passed over.
QFileDialog *saveDialog()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    }
    return nullptr;
}

// Takes the file URLs handed to the system instead of starting a viewer.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    // Found at run time by the name "open" given to setUrlHandler, so it has to stay a slot with
    // that name and one QUrl argument.
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

// Each test that expects a sheet makes its own Shown on the stack, so no window carries over to
// the next. State shared by the whole process is handled apart: cleanup() resets the device
// overrides, and the tests that set a URL handler unset it after the click.
class TestShareSheet : public QObject
{
    Q_OBJECT

private slots:
    // Test mode moves the writable standard locations to separate test folders, away from the
    // user's own settings and data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    // Runs after every test, a failed one too; otherwise the phone idiom would stay on and later
    // tests would not get a popover.
    void cleanup() { kit::Device::resetOverrides(); }
    void popover_anchoredRightTop();
    void popover_clickOutsideCloses();
    void phone_presentedModally();
    void copy_putsPictureOnClipboard();
    void save_writesPngWithSuggestedName();
    void save_failureSaysWhy();
    void open_handsFileToSystem();
    void open_withoutViewerLeavesNoFile();
    void nothingToShare_showsNothing();
};

void TestShareSheet::popover_anchoredRightTop()
{
    Shown shown;
    kit::ShareSheet *sheet
        = kit::presentShareSheet(picture(), shown.host, QStringLiteral("好-86版.png"));
    QVERIFY(sheet);
    QTRY_VERIFY(sheet->isVisible());
    QCOMPARE(kit::ShareSheet::popoverAnchor(shown.host), QPoint(900 - 44, 64));
    // The panel hangs under the anchor, inside the window, and spans its x.
    const QRect panel(sheet->mapTo(&shown.window, QPoint(0, 0)), sheet->size());
    const QPoint anchor = shown.host->mapTo(&shown.window, QPoint(900 - 44, 64));
    // The gap under the anchor may be 1 to 12 pixels: with the anchor at y = 64 in the window, a
    // panel top from 65 to 76 passes.
    QVERIFY2(panel.top() > anchor.y() && panel.top() <= anchor.y() + 12,
        qPrintable(QStringLiteral("%1 vs %2").arg(panel.top()).arg(anchor.y())));
    QVERIFY(panel.left() < anchor.x() && panel.right() > anchor.x());
    QVERIFY(shown.window.rect().contains(panel));
    // The buttons are mapped to window coordinates because the panel rectangle is in them too.
    for (QPushButton *button : { sheet->saveButton(), sheet->copyButton(), sheet->openButton() }) {
        QVERIFY(button->isVisible());
        QVERIFY(panel.contains(QRect(button->mapTo(&shown.window, QPoint(0, 0)), button->size())));
    }
    // The panel ends under its last button: nothing is said yet, so no empty strip.
    auto *close = sheet->findChild<QPushButton *>(QStringLiteral("closeButton"));
    QVERIFY(close);
    QVERIFY(!sheet->feedbackLabel()->isVisible());
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: a button at y = 200
    // with height 40 has bottom() 239 and ends at 240. What is left below it must be just the
    // layout's bottom margin.
    QCOMPARE(sheet->height() - (close->geometry().bottom() + 1),
        sheet->layout()->contentsMargins().bottom());
}

void TestShareSheet::popover_clickOutsideCloses()
{
    Shown shown;
    // The QPointer turns null when the sheet is destroyed, so the waits below ask for deletion and
    // not merely for hiding.
    QPointer<kit::ShareSheet> sheet = kit::presentShareSheet(picture(), shown.host);
    QTRY_VERIFY(sheet && sheet->isVisible());
    QWidget *popover = sheet->parentWidget();
    // The click goes to the sheet's parent, which covers the area around the panel; the point is
    // far to the left of the anchor at x = 856.
    QTest::mouseClick(popover, Qt::LeftButton, {}, QPoint(20, 400));
    QTRY_VERIFY(!sheet);

    sheet = kit::presentShareSheet(picture(), shown.host);
    QTRY_VERIFY(sheet && sheet->isVisible());
    QTest::keyClick(sheet->parentWidget(), Qt::Key_Escape);
    QTRY_VERIFY(!sheet);
}

void TestShareSheet::phone_presentedModally()
{
    // Set before the sheet is presented, since the idiom decides between a popover and a modal
    // sheet.
    kit::Device::setInterfaceIdiomOverride(kit::InterfaceIdiom::phone);
    Shown shown;
    kit::ShareSheet *sheet = kit::presentShareSheet(picture(), shown.host);
    QVERIFY(sheet);
    QCOMPARE(shown.host->presentedViewController(), sheet);
    QTRY_VERIFY(sheet->isVisible());
    QTRY_COMPARE(sheet->appearance(), kit::ViewController::Appearance::Appeared);
    auto *close = sheet->findChild<QPushButton *>(QStringLiteral("closeButton"));
    QVERIFY(close && close->isVisible());
    QTest::mouseClick(close, Qt::LeftButton);
    // Only the host is asked after the click, because the sheet may already be deleted by then.
    QTRY_VERIFY(!shown.host->presentedViewController());
}

void TestShareSheet::copy_putsPictureOnClipboard()
{
    Shown shown;
    kit::ShareSheet *sheet = kit::presentShareSheet(picture(), shown.host);
    QTRY_VERIFY(sheet->isVisible());
    // Emptied first, so that a picture left by another program or an earlier run cannot pass for
    // the copy.
    QApplication::clipboard()->clear();
    QTest::mouseClick(sheet->copyButton(), Qt::LeftButton);
    const QImage copied = QApplication::clipboard()->image();
    QCOMPARE(copied.size(), picture().size());
    QCOMPARE(copied.pixelColor(5, 5), QColor(250, 82, 0));
    QVERIFY(sheet->feedbackLabel()->isVisible());
    QCOMPARE(sheet->feedbackLabel()->text(), QStringLiteral("图片已拷贝到剪贴板"));
    // The panel grows to hold what it says.
    QLabel *said = sheet->feedbackLabel();
    QTRY_VERIFY(sheet->rect().contains(QRect(said->pos(), said->size())) && said->height() > 0);
}

void TestShareSheet::save_writesPngWithSuggestedName()
{
    QTemporaryDir dir;
    Shown shown;
    kit::ShareSheet *sheet
        = kit::presentShareSheet(picture(), shown.host, QStringLiteral("好-98版.png"));
    QTRY_VERIFY(sheet->isVisible());
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QFileDialog *dialog = nullptr;
    // The assignment inside the condition is meant: the macro evaluates it again until a dialog
    // appears. The click above has already returned by now, so the sheet has to open the dialog
    // without blocking in a loop of its own.
    QTRY_VERIFY((dialog = saveDialog()));
    QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
    // The leading slash makes the whole file name match, while the starting folder is left open.
    QVERIFY(dialog->selectedFiles().value(0).endsWith(QStringLiteral("/好-98版.png")));
    const QString path = dir.filePath(QStringLiteral("好-98版.png"));
    dialog->setDirectory(dir.path());
    dialog->selectFile(path);
    QSignalSpy finished(sheet, &kit::ShareSheet::finished);
    // accept() is protected in QFileDialog, so it is called by name through the meta-object. The
    // spy is connected before it, or a signal sent during the call would be missed.
    QMetaObject::invokeMethod(dialog, "accept");
    QTRY_COMPARE(finished.size(), 1);
    QCOMPARE(finished.at(0).at(0).toBool(), true);
    QImage saved(path, "png");
    QCOMPARE(saved.size(), picture().size());
    QCOMPARE(saved.pixelColor(5, 5), QColor(250, 82, 0));
    QVERIFY(sheet->feedbackLabel()->text().contains(path));
}

void TestShareSheet::save_failureSaysWhy()
{
    QTemporaryDir dir;
    // An ordinary file used as a folder makes the save fail for every user, even root, whom
    // missing write permission would not stop.
    QFile plain(dir.filePath(QStringLiteral("plain")));
    QVERIFY(plain.open(QIODevice::WriteOnly));
    plain.close();
    Shown shown;
    kit::ShareSheet *sheet = kit::presentShareSheet(picture(), shown.host);
    QTRY_VERIFY(sheet->isVisible());
    QTest::mouseClick(sheet->saveButton(), Qt::LeftButton);
    QFileDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = saveDialog()));
    // A folder that is a file: no save can succeed there.
    emit dialog->fileSelected(dir.filePath(QStringLiteral("plain/picture.png")));
    // Only the signal was sent, so the dialog is still open. Rejecting it must leave the failure
    // message in place, as the text is read afterwards.
    dialog->reject();
    const QString text = sheet->feedbackLabel()->text();
    // The prefix has five characters, so a size above 6 asks for at least two more: the prefix
    // alone, without a reason, fails.
    QVERIFY2(text.startsWith(QStringLiteral("存储失败：")) && text.size() > 6, qPrintable(text));
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("plain/picture.png"))));
}

void TestShareSheet::open_handsFileToSystem()
{
    UrlCatcher catcher;
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "open");
    Shown shown;
    kit::ShareSheet *sheet = kit::presentShareSheet(picture(), shown.host);
    QTRY_VERIFY(sheet->isVisible());
    QTest::mouseClick(sheet->openButton(), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(catcher.urls.size(), 1);
    const QString path = catcher.urls.at(0).toLocalFile();
    QCOMPARE(QImage(path).size(), picture().size());
    // On success the sheet leaves the file for the viewer to read, so the test removes it itself.
    QFile::remove(path);
    QCOMPARE(sheet->feedbackLabel()->text(), QStringLiteral("已在看图程序中打开"));
}

void TestShareSheet::open_withoutViewerLeavesNoFile()
{
    // A handler that cannot take the file stands for a desktop without a picture viewer.
    UrlCatcher catcher;
    // UrlCatcher has no slot of this name, so Qt cannot call it and reports that the URL was not
    // opened.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "noSuchViewer");
    const QDir temporary(QDir::tempPath());
    const QStringList pattern { QStringLiteral("Qelvo-share-*.png") };
    // Files from earlier runs may be there already, so the list is compared with its state before
    // the click instead of with an empty one.
    const QStringList before = temporary.entryList(pattern, QDir::Files);
    Shown shown;
    kit::ShareSheet *sheet = kit::presentShareSheet(picture(), shown.host);
    QTRY_VERIFY(sheet->isVisible());
    // QtTest fails the test if this warning never comes, which also proves that the handler was
    // tried.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("noSuchViewer")));
    QTest::mouseClick(sheet->openButton(), Qt::LeftButton);
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(sheet->feedbackLabel()->text(), QStringLiteral("无法打开：没有可用的看图程序"));
    QCOMPARE(temporary.entryList(pattern, QDir::Files), before);
}

void TestShareSheet::nothingToShare_showsNothing()
{
    Shown shown;
    // A null picture and a missing host are each refused with a null result, and the last check
    // makes sure that no half-built sheet stays in the window.
    QVERIFY(!kit::presentShareSheet(QImage(), shown.host));
    QVERIFY(!kit::presentShareSheet(picture(), nullptr));
    QVERIFY(!shown.window.findChild<kit::ShareSheet *>());
}

QTEST_MAIN(TestShareSheet)
#include "tst_sharesheet.moc"
