// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"

#include <QMap>
#include <QPointer>

#include "kit/AlertController.h"

class QScrollArea;
class KZORSettingsList;
class KZORSettingsRow;
namespace kit::translations {
enum class Choice;
} // namespace kit::translations

/**
 * The me tab: a grouped list of fourteen rows in three sections, for the favourites, the
 * default Wubi version, the appearance, the language, rating and reviewing the program, sharing it,
 * feedback by review or mail, the licence, the source, the author's site, further reading and the
 * about page. The list is built when the tab is first shown and read again whenever it comes into
 * view, so the version and appearance rows always show the stored choice.
 */
class KZORMeViewController : public kit::ViewController
{
    Q_OBJECT

public:
    explicit KZORMeViewController(QWidget *parent = nullptr);

    /**
     * The rows of each section ("0", "1", "2"): "title:subtitle" parts joined by ",", with the
     * display name in place.
     */
    const QMap<QString, QString> &titles() const { return m_titles; }
    /** Number of sections and of the rows in one, as the row texts give them. */
    int numberOfSections() const;
    int numberOfRows(int section) const;

    /** The list, made on first use. */
    QScrollArea *tableView();
    /** The row shown for `row` of `section`; nullptr before the list is made. */
    KZORSettingsRow *cell(int section, int row) const;
    /** Fills every row again from the row texts and the stored choices. */
    void reloadData();

    /** The version alert while it is shown. */
    kit::AlertController *versionAlert() const { return m_versionAlert; }
    /** The language alert while it is shown. */
    kit::AlertController *languageAlert() const { return m_languageAlert; }

public slots:
    /** What a tap on `row` of `section` does. */
    void didSelectRow(int section, int row);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void retranslate() override;

private:
    void push(kit::ViewController *screen);
    static QMap<QString, QString> rowTexts();
    static QString languageName(kit::translations::Choice choice);
    void showVersionAlert();
    void showLanguageAlert();
    void shareApplication();
    void openFurtherReading();

    QMap<QString, QString> m_titles;
    QScrollArea *m_tableView = nullptr;
    KZORSettingsList *m_list = nullptr;
    QPointer<kit::AlertController> m_versionAlert;
    QPointer<kit::AlertController> m_languageAlert;
};
