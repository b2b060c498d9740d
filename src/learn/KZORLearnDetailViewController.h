// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"
#include "store/KZORUserDefaults.h"

#include <QPointer>
#include <QTextEdit>
#include <QVariantMap>

class QAction;

/**
 * One learning article: its text, or its HTML page from the bundle in a web view, with a
 * share button that makes a share picture of it. The entry says which ("type" "text" or
 * "html"); any other type shows no body.
 */
class KZORLearnDetailViewController : public kit::ViewController
{
    Q_OBJECT

public:
    explicit KZORLearnDetailViewController(QWidget *parent = nullptr);

    /** The entry shown; set before the screen is first shown. */
    QVariantMap dataDict() const { return m_dataDict; }
    void setDataDict(const QVariantMap &entry) { m_dataDict = entry; }

    /** The text body; nullptr until a text article has loaded. */
    QTextEdit *textView() const { return m_textView; }
    /** The web view of an HTML article; nullptr until one has loaded (or without web views). */
    QWidget *webView() const { return m_webView; }
    /** The share button of the navigation bar. */
    QAction *shareItem() const { return m_shareItem; }

    /** The script that gives an HTML page the colours of `appearance`. */
    static QString pageColoursScript(KZORAppearance appearance, bool systemIsDark);

    /** The share picture of the article as it is shown now: header, body and footer. */
    QImage sharePicture() const;
    /** The whole text of the text body as one picture; null without a text body. */
    QImage textPicture() const;

    /** Shares the article as a picture, as the share button does. */
    void sharedPageViewWithItem();

signals:
    /** The HTML page was given its colours by `script`. */
    void pageColoursApplied(const QString &script);

protected:
    void viewDidLoad() override;
    void changeEvent(QEvent *event) override;

private slots:
    void applyPageColoursSlot() { applyPageColours(); }
    void openLinkSlot(const QUrl &url) { openLink(url); }

private:
    void setupView(bool refresh);
    void setupTextBody(bool refresh);
    void setupHtmlBody(bool refresh);
    void applyPageColours();
    void openLink(const QUrl &url);
    QString type() const;

    QVariantMap m_dataDict;
    QPointer<QTextEdit> m_textView;
    QPointer<QWidget> m_webView;
    QAction *m_shareItem = nullptr;
    bool m_wasDark = false;
};
