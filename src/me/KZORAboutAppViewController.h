// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"

#include <QDate>

#include <optional>

class QLabel;

/**
 * The about page: the program's icon, its name and the platform it runs on, its version, its
 * introduction, the rights line with the current year, and the sources of the data it ships.
 */
class KZORAboutAppViewController : public kit::ViewController
{
    Q_OBJECT

public:
    explicit KZORAboutAppViewController(QWidget *parent = nullptr);

    QLabel *logoImgView() const { return m_logo; }
    QLabel *appNameLbl() const { return m_name; }
    QLabel *versionLbl() const { return m_version; }
    QLabel *contentLbl() const { return m_content; }
    QLabel *copylightLbl() const { return m_rights; }
    /** The sources and licences of the data that ships with the program. */
    QLabel *creditsLbl() const { return m_credits; }
    /** The corner radius given to the logo when the screen loaded. */
    qreal logoCornerRadius() const { return m_logoRadius; }

    /** " for " and the system the program runs on: Linux, macOS, Windows. */
    static QString platformSuffix();
    /** The rights line for the year of `today`. */
    static QString rightsLine(const QDate &today);
    /** Takes `today` as the current date from now on (tests); nothing: the clock's. */
    static void setCurrentDateOverride(std::optional<QDate> today);

protected:
    void viewDidLoad() override;
    void changeEvent(QEvent *event) override;

private:
    void styleLabels();

    QLabel *m_logo = nullptr;
    QLabel *m_name = nullptr;
    QLabel *m_version = nullptr;
    QLabel *m_content = nullptr;
    QLabel *m_rights = nullptr;
    QLabel *m_credits = nullptr;
    qreal m_logoRadius = 0;
};
