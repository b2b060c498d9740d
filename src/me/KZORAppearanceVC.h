// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"

#include <QStringList>

class KZORSettingsList;
class KZORSettingsRow;

/**
 * The choice of appearance: follow the system, always light or always dark. A choice takes
 * effect at once in every window of the program and is stored for the next start; the
 * checkmark stands on the stored choice.
 */
class KZORAppearanceVC : public kit::ViewController
{
    Q_OBJECT

public:
    explicit KZORAppearanceVC(QWidget *parent = nullptr);

    /** The choices' labels, in row order. */
    const QStringList &language() const { return m_language; }
    /** The row of `row`; nullptr before the screen has loaded. */
    KZORSettingsRow *cell(int row) const;
    void reloadData();

public slots:
    void didSelectRow(int row);

protected:
    void viewDidLoad() override;

private:
    QStringList m_language;
    KZORSettingsList *m_list = nullptr;
};
