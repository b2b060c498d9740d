// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"

class QAbstractButton;
class QLabel;
class QListView;
class KZORVersionDifferenceModel;

/**
 * The list of the characters whose full code differs between the 86 and the 98 version, in
 * frequency order, with both codes on each row. A row opens the character's detail in the
 * default version (by click or tap, or Return); a switch above the list narrows it to the most
 * used characters. The list is worked out when the screen first loads.
 */
class KZORVersionDifferenceViewController : public kit::ViewController
{
    Q_OBJECT

public:
    explicit KZORVersionDifferenceViewController(QWidget *parent = nullptr);

    /** The screen's title, also the text of the row that opens it. */
    static QString screenTitle();

    /** The parts, made on load. */
    QListView *tableView() const { return m_tableView; }
    KZORVersionDifferenceModel *listModel() const { return m_model; }
    /** Checked: only the most used characters are listed. */
    QAbstractButton *commonSwitch() const { return m_commonSwitch; }
    /** How many characters the list holds now. */
    QLabel *countLbl() const { return m_countLbl; }

    /** Opens the detail of the row's character. */
    void openRow(const QModelIndex &index);

protected:
    void viewDidLoad() override;

private:
    void updateCount();

    QListView *m_tableView = nullptr;
    KZORVersionDifferenceModel *m_model = nullptr;
    QAbstractButton *m_commonSwitch = nullptr;
    QLabel *m_countLbl = nullptr;
};
