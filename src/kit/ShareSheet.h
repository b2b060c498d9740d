// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"

#include <QImage>
#include <QPointer>

class QLabel;
class QPushButton;

namespace kit {

/**
 * What a desktop user does with a shared picture: save it as a PNG file, copy it to the
 * clipboard, or open it in the system's image viewer. Each choice says in the sheet how it
 * went; a save that fails says why.
 *
 * presentShareSheet() shows it: on the tablet idiom (the desktop's) as a popover pointing at a
 * spot of the host, on the phone idiom presented modally by the host.
 */
class ShareSheet : public ViewController
{
    Q_OBJECT

public:
    /**
     * `suggestedName` is the file name the save dialog offers. With a `text` (a message with an
     * address, say) the sheet also offers to copy that text.
     */
    ShareSheet(const QImage &picture, const QString &suggestedName, QWidget *parent = nullptr,
        const QString &text = {});

    QImage picture() const { return m_picture; }
    QString suggestedName() const { return m_suggestedName; }

    QPushButton *saveButton() const { return m_save; }
    QPushButton *copyButton() const { return m_copy; }
    QPushButton *openButton() const { return m_open; }
    /** Copies the shared text; nullptr when the sheet shares a picture alone. */
    QPushButton *copyTextButton() const { return m_copyText; }
    QString text() const { return m_text; }
    /** The line that tells how the last choice went. */
    QLabel *feedbackLabel() const { return m_feedback; }

    /** Writes the picture to `path` as PNG, replacing the file only once it is whole. */
    bool saveTo(const QString &path, QString *error = nullptr) const;

    /** Closes the sheet, whichever way it is shown. */
    void close();

    /** The spot a popover points at: (host width − 44, 64) in the host's coordinates. */
    static QPoint popoverAnchor(const QWidget *host);

signals:
    /** A choice finished; `ok` false when it failed. */
    void finished(bool ok, const QString &message);

private:
    void save();
    void copy();
    void copyText();
    void openInViewer();
    void report(bool ok, const QString &message);

    QImage m_picture;
    QString m_suggestedName;
    QPushButton *m_save = nullptr;
    QPushButton *m_copy = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_copyText = nullptr;
    QString m_text;
    QLabel *m_feedback = nullptr;
};

/**
 * Shows a share sheet for `picture` from `host`; the sheet, owned by the host's window, or
 * nullptr when there is no host or no picture.
 */
ShareSheet *presentShareSheet(const QImage &picture, ViewController *host,
    const QString &suggestedName = {}, const QString &text = {});

} // namespace kit
