// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/ShareSheet.h"

#include "kit/Accessibility.h"
#include "kit/Device.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QImageWriter>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>

namespace kit {

namespace {

// Builds the panel of choices for a shared picture and shows it, either presented by the host or
// inside a backdrop laid over the host's window. The buttons lead to handlers that tell their
// outcome through report(), which fills the feedback line and emits finished(). Showing that line
// changes the sheet's layout, and the backdrop watches for this to fit the panel again. Saving and
// opening both write the picture through saveTo(). close() undoes whichever way the sheet was
// shown, and recognises the backdrop by its object name.
constexpr int arrowHeight = 10;
constexpr int arrowHalfWidth = 12;
constexpr int panelWidth = 300;
constexpr int windowMargin = 8;
constexpr int previewHeight = 180;

// A popover over the host's window: a clear backdrop that closes it on a click outside the
// panel, and the panel with an arrow whose tip is at the anchor.
class Popover : public QWidget
{
public:
    // Takes the sheet as its child, so deleting the popover deletes the sheet too. The geometry is
    // set before place(), which keeps the panel within the popover's own width.
    Popover(QWidget *window, ShareSheet *sheet, QPoint anchorInWindow)
        : QWidget(window), m_sheet(sheet), m_anchor(anchorInWindow)
    {
        setObjectName(QStringLiteral("sharePopover"));
        // A screen reader announces it as a dialog named by the sheet's title.
        AccessibleTraits traits;
        traits.role = QAccessible::Dialog;
        traits.name = [this] { return m_sheet ? m_sheet->title() : QString(); };
        setAccessibleTraits(this, std::move(traits));
        setGeometry(window->rect());
        sheet->setParent(this);
        window->installEventFilter(this);
        // The panel grows when the sheet shows what an action did.
        sheet->installEventFilter(this);
        place();
    }

    // One pixel wider than the sheet on each side, which leaves room for the outline that
    // paintEvent() draws around it. A press on that outline counts as inside.
    QRect panel() const { return m_sheet->geometry().adjusted(-1, -1, 1, 1); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A child widget does not follow its parent's size by itself, so the backdrop is stretched
        // again here. The anchor stays as it was given; only the panel's place is worked out anew.
        if (watched == parent() && event->type() == QEvent::Resize) {
            setGeometry(parentWidget()->rect());
            place();
        } else if (watched == m_sheet && event->type() == QEvent::LayoutRequest) {
            // The base class lets the event through, so the sheet still gets its own layout
            // request. The repaint is needed because the popover, not the sheet, draws the panel's
            // body.
            place();
            update();
        }
        return QWidget::eventFilter(watched, event);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // A press that the sheet's empty areas ignore travels up to this widget as well, so the
        // position decides: only one outside the panel closes.
        if (!panel().contains(event->position().toPoint()))
            m_sheet->close();
    }

    // Keys that the focused button does not use climb through the parents to here. Anything but
    // Escape goes on to the base class.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Escape)
            m_sheet->close();
        else
            QWidget::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the one-pixel pen on whole pixels, so the outline stays
        // sharp with antialiasing on.
        const QRectF body = QRectF(panel()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath path;
        path.addRoundedRect(body, 12, 12);
        QPainterPath arrow;
        // The tip follows the anchor but stays 28 pixels (16 + 12) from either side, so that the
        // arrow's base clears the rounded corners of radius 12. With the body from 691.5 to 992.5,
        // an anchor at 980 gives a tip at 964.5.
        const qreal tipX = std::clamp(qreal(m_anchor.x()), body.left() + 16 + arrowHalfWidth,
            body.right() - 16 - arrowHalfWidth);
        // The base lies one pixel inside the body, so the two shapes overlap and united() leaves a
        // single outline without a line across the arrow.
        arrow.moveTo(tipX - arrowHalfWidth, body.top() + 1);
        arrow.lineTo(tipX, m_anchor.y());
        arrow.lineTo(tipX + arrowHalfWidth, body.top() + 1);
        arrow.closeSubpath();
        path = path.united(arrow);
        QColor shadow = palette().color(QPalette::Shadow);
        shadow.setAlpha(60);
        painter.setPen(QPen(shadow, 1));
        painter.setBrush(palette().color(QPalette::Window));
        painter.drawPath(path);
    }

private:
    // Centres the panel under the anchor, then pushes it back inside the window's margins. In a
    // window 1000 wide with the anchor at 956, left starts at 806 and is cut to 692 (1000 - 8 -
    // 300). The left margin is applied last, so it wins when the window is too narrow for both.
    void place()
    {
        const QSize size(panelWidth, m_sheet->sizeHint().height());
        int left = m_anchor.x() - size.width() / 2;
        left = std::min(left, width() - windowMargin - size.width());
        left = std::max(left, windowMargin);
        m_sheet->setGeometry(QRect(QPoint(left, m_anchor.y() + arrowHeight), size));
    }

    ShareSheet *m_sheet;
    QPoint m_anchor;
};

// Falls back to the home folder when the system names no pictures folder or the named one does not
// exist.
QString fileDialogFolder()
{
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists())
        return pictures;
    return QDir::homePath();
}

} // namespace

ShareSheet::ShareSheet(
    const QImage &picture, const QString &suggestedName, QWidget *parent, const QString &text)
    : ViewController(parent), m_picture(picture),
      m_suggestedName(suggestedName.isEmpty() ? QStringLiteral("Qelvo.png") : suggestedName),
      m_text(text)
{
    setObjectName(QStringLiteral("shareSheet"));
    setTitle(tr("分享"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 14, 14, 14);
    layout->setSpacing(8);

    auto *preview = new QLabel(this);
    preview->setObjectName(QStringLiteral("sharePreview"));
    preview->setAlignment(Qt::AlignCenter);
    const qreal ratio = devicePixelRatioF();
    // Scaled in device pixels to fit the panel's width less its two 14-pixel margins. At a ratio
    // of 2 the bounds are 544 by 360, so a square picture becomes 360 by 360 and, once the ratio
    // is set on the pixmap, takes 180 by 180 on screen. Without that ratio it would be laid out at
    // twice the size.
    QPixmap shown
        = QPixmap::fromImage(m_picture.scaled(QSize(panelWidth - 28, previewHeight) * ratio,
            Qt::KeepAspectRatio, Qt::SmoothTransformation));
    shown.setDevicePixelRatio(ratio);
    preview->setPixmap(shown);
    preview->setFixedHeight(previewHeight);
    preview->setAccessibleName(tr("分享图片"));
    layout->addWidget(preview);

    auto makeButton = [this, layout](const QString &text, const char *name) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(QLatin1String(name));
        button->setCursor(Qt::PointingHandCursor);
        layout->addWidget(button);
        return button;
    };
    m_save = makeButton(tr("存储为 PNG 图片…"), "saveButton");
    m_copy = makeButton(tr("拷贝图片"), "copyButton");
    m_open = makeButton(tr("用看图程序打开"), "openButton");
    connect(m_save, &QPushButton::clicked, this, &ShareSheet::save);
    connect(m_copy, &QPushButton::clicked, this, &ShareSheet::copy);
    connect(m_open, &QPushButton::clicked, this, &ShareSheet::openInViewer);
    // Without a text there is no such button and m_copyText stays nullptr.
    if (!m_text.isEmpty()) {
        m_copyText = makeButton(tr("拷贝文字和链接"), "copyTextButton");
        connect(m_copyText, &QPushButton::clicked, this, &ShareSheet::copyText);
    }

    auto *done = makeButton(tr("关闭"), "closeButton");
    connect(done, &QPushButton::clicked, this, &ShareSheet::close);

    m_feedback = new QLabel(this);
    m_feedback->setObjectName(QStringLiteral("shareFeedback"));
    m_feedback->setWordWrap(true);
    m_feedback->setAlignment(Qt::AlignCenter);
    m_feedback->setMinimumHeight(m_feedback->fontMetrics().height() * 2);
    m_feedback->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Shown once there is something to say, so that no empty strip hangs under the buttons.
    m_feedback->hide();
    layout->addWidget(m_feedback);
}

QPoint ShareSheet::popoverAnchor(const QWidget *host)
{
    return host ? QPoint(host->width() - 44, 64) : QPoint();
}

// QSaveFile collects the bytes in a temporary file and commit() puts it in place, so a failure at
// any step leaves an existing file at the path as it was. The format is fixed to PNG whatever the
// path's suffix. `error` may be null and is set only on failure.
bool ShareSheet::saveTo(const QString &path, QString *error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QImageWriter writer(&file, "png");
    if (!writer.write(m_picture)) {
        if (error)
            *error = writer.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

// Returns as soon as the dialog is open; the writing happens when fileSelected arrives. Cancelling
// sends no such signal, so the feedback line stays unchanged and finished() is not emitted. The
// dialog deletes itself on closing.
void ShareSheet::save()
{
    auto *dialog = new QFileDialog(window(), tr("存储图片"), fileDialogFolder());
    dialog->setObjectName(QStringLiteral("shareSaveDialog"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setNameFilter(tr("PNG 图片 (*.png)"));
    dialog->setDefaultSuffix(QStringLiteral("png"));
    dialog->selectFile(m_suggestedName);
    QPointer<ShareSheet> self(this);
    connect(dialog, &QFileDialog::fileSelected, this, [self](const QString &path) {
        if (!self)
            return;
        QString error;
        if (self->saveTo(path, &error))
            self->report(true, tr("已存储到 ") + QDir::toNativeSeparators(path));
        else
            self->report(false, tr("存储失败：") + error);
    });
    dialog->open();
}

void ShareSheet::copy()
{
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->setImage(m_picture);
    report(true, tr("图片已拷贝到剪贴板"));
}

void ShareSheet::copyText()
{
    QApplication::clipboard()->setText(m_text);
    report(true, tr("文字已拷贝到剪贴板"));
}

void ShareSheet::openInViewer()
{
    // The viewer reads the file after we hand it over, so the file outlives this sheet; it lies
    // in the temporary folder, which the system empties.
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/Qelvo-share-XXXXXX.png"));
    file.setAutoRemove(false);
    QString error;
    // If open() fails, saveTo() is not called and `error` stays empty, so the message takes the
    // temporary file's own reason instead. Otherwise saveTo() writes to the unique name that
    // open() picked.
    if (!file.open() || !saveTo(file.fileName(), &error)) {
        report(false, tr("无法打开：") + (error.isEmpty() ? file.errorString() : error));
        return;
    }
    file.close();
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(file.fileName()))) {
        report(true, tr("已在看图程序中打开"));
    } else {
        // Nothing reads it: it goes now rather than staying behind in the temporary folder.
        file.remove();
        report(false, tr("无法打开：没有可用的看图程序"));
    }
}

// Showing the label makes the sheet taller, which a popover picks up through its event filter. The
// colour is set on success too, since an earlier failure may have left the text red.
void ShareSheet::report(bool ok, const QString &message)
{
    m_feedback->setText(message);
    m_feedback->show();
    QPalette palette = m_feedback->palette();
    palette.setColor(QPalette::WindowText,
        ok ? QApplication::palette().color(QPalette::WindowText) : QColor(200, 40, 30));
    m_feedback->setPalette(palette);
    emit finished(ok, message);
}

void ShareSheet::close()
{
    if (auto *popover = qobject_cast<QWidget *>(parent());
        popover && popover->objectName() == QLatin1String("sharePopover")) {
        popover->hide();
        // Deleted later, not at once, because the call may come from a click on one of the sheet's
        // own buttons or from the popover's event handlers, which still have to return. Hiding it
        // first makes it vanish immediately.
        popover->deleteLater();
        return;
    }
    // Covers the sheet presented by a host; one that is not presented at all is left alone.
    if (presentingViewController())
        dismiss(true);
}

ShareSheet *presentShareSheet(
    const QImage &picture, ViewController *host, const QString &suggestedName, const QString &text)
{
    if (!host || picture.isNull() || !host->window())
        return nullptr;
    // Made without a parent, since the owner depends on the branch taken below.
    auto *sheet = new ShareSheet(picture, suggestedName, nullptr, text);
    if (Device::interfaceIdiom() == InterfaceIdiom::phone) {
        host->present(sheet, true);
        return sheet;
    }
    QWidget *window = host->window();
    // The popover covers the whole window, so the host's spot is converted to window coordinates:
    // for a host 400 wide placed at x 600, 356 becomes 956.
    const QPoint anchor = host->mapTo(window, ShareSheet::popoverAnchor(host));
    auto *popover = new Popover(window, sheet, anchor);
    // The keyboard goes back where it was once the popover closes.
    if (QWidget *before = QApplication::focusWidget()) {
        // Has to be read before the save button takes the focus. As the connection's context,
        // `before` also ends the connection if it is destroyed first, so the lambda never touches
        // a deleted widget.
        QObject::connect(popover, &QObject::destroyed, before,
            [before] { before->setFocus(Qt::PopupFocusReason); });
    }
    popover->show();
    popover->raise();
    // The keyboard starts on the first choice, which a screen reader then announces.
    sheet->saveButton()->setFocus(Qt::PopupFocusReason);
    return sheet;
}

} // namespace kit
