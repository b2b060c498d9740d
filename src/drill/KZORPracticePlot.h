// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include <QDate>
#include <QList>
#include <QWidget>

/** One day of practice as the plot shows it. */
struct KZORPracticeDay
{
    QDate date;
    int reviews = 0;
    int correct = 0;
};

/**
 * The practice of the last days as a plot: the reviews of each day as bars against the left
 * axis, the share of right answers as a line against the right axis (days without reviews
 * leave the line open), the dates under the bars.
 */
class KZORPracticePlot : public QWidget
{
    Q_OBJECT

public:
    explicit KZORPracticePlot(QWidget *parent = nullptr);

    /** How many days the plot spans, ending with its last day. */
    static constexpr int dayCount = 90;

    /**
     * Shows the days of `days` that fall in the dayCount days ending with `lastDay`; days not
     * listed had no reviews.
     */
    void setDays(const QList<KZORPracticeDay> &days, const QDate &lastDay);

    /** The reviews of each shown day, the first day first. */
    const QList<int> &reviewsPerDay() const { return m_reviews; }
    /** The area of the bars and the line, inside the axes. */
    QRectF plotArea() const;
    /** The texts written along the axes, in painting order. */
    QStringList axisLabels() const;
    /** The largest value of the left axis. */
    int reviewsScale() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString summaryText() const;

    QDate m_lastDay;
    QList<int> m_reviews;
    QList<int> m_correct;
};
