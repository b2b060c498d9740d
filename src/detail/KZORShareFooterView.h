// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QLabel>
#include <QPointer>
#include <QWidget>

/**
 * The footer of every share picture: the application's QR code beside two lines of text, on
 * white. It is never shown; it exists to be drawn into a picture.
 */
class KZORShareFooterView : public QWidget
{
    Q_OBJECT

public:
    explicit KZORShareFooterView(QWidget *parent = nullptr);

    /** The root of the footer's layout, following the footer's size. */
    QWidget *contentView() const { return m_contentView; }
    /** The QR picture. */
    QLabel *shareImage() const { return m_shareImage; }
    /** The first line of text. */
    QLabel *shareTitle() const { return m_shareTitle; }
    /** The second line of text. */
    QLabel *shareSubTitle() const { return m_shareSubTitle; }

    /** The title's and subtitle's pixel sizes on the phone idiom. */
    static constexpr int phoneTitleSize = 15;
    static constexpr int phoneSubTitleSize = 12;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QPointer<QWidget> m_contentView;
    QPointer<QLabel> m_shareImage;
    QPointer<QLabel> m_shareTitle;
    QPointer<QLabel> m_shareSubTitle;
};

/**
 * A new footer (the caller owns it) as wide as the main screen and 0.35 times as high, on
 * white, showing `picture`, `title` and `subtitle`; on the tablet idiom the title is in the
 * 21-point and the subtitle in the 16-point system font.
 */
KZORShareFooterView *shareFooterView(
    const QImage &picture, const QString &title, const QString &subtitle);

/** The caption under the QR code: "长按识别二维码下载" and the application's name. */
QString shareQRCodeTitle();

/** The second line of every share footer. */
QString shareSubTitleText();

/** The picture "Qelvo-qrcode": the QR code of the store page address. */
QImage shareQRCodeImage();

/** The picture "App-share-Icon", which stands in for a body that cannot be drawn. */
QImage appShareIcon();

/**
 * The share picture of `table` (the whole of it, the rows out of sight too) under `header`
 * (none when null), with the share footer, drawn onto one canvas; the table's picture is
 * "App-share-Icon" when it cannot be drawn.
 */
QImage shareTablePicture(QWidget *table, const QImage &header);

/**
 * The share picture of a detail table: an empty header, the whole `table` and the footer; the
 * icon stands in for a table that gives no picture.
 */
QImage detailSharePicture(QWidget *table);
