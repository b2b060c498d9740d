// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"

class KZORPracticePlot;
class QLabel;
class QVBoxLayout;

/**
 * The practice of one version at a glance: the reviews and the share of right answers of each
 * of the last 90 days as a plot, and under it how many characters of each code level are
 * known. Follows the schedule while it is shown.
 */
class KZORPracticeStatsViewController : public kit::ViewController
{
    Q_OBJECT

public:
    explicit KZORPracticeStatsViewController(bool is86, QWidget *parent = nullptr);

    KZORPracticePlot *plot() const { return m_plot; }
    /** One line per level deck: "一级简码  已掌握 N / M". */
    QList<QLabel *> knownLabels() const { return m_known; }

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void refresh();

    bool m_is86;
    KZORPracticePlot *m_plot = nullptr;
    QLabel *m_totals = nullptr;
    QVBoxLayout *m_knownLayout = nullptr;
    QList<QLabel *> m_known;
};
