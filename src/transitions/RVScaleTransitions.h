// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/Transition.h"
#include "kit/ViewController.h"
#include "transitions/RVScaleTransitionEndpoint.h"

#include <QPointer>

/** Opening a word: the tapped row flies under the bar while the detail fades in. */
class RVScalePushTransition : public kit::Animator
{
public:
    int duration() const override { return 300; }
    void animateTransition(kit::TransitionContext &context) override;
};

/** Closing a word: the detail's header row flies back to its row while the detail fades out. */
class RVScalePopTransition : public kit::Animator
{
public:
    int duration() const override { return 300; }
    void animateTransition(kit::TransitionContext &context) override;
};

/**
 * Base of the screens that open words with RVScalePushTransition: a screen of pages of word
 * lists, which records the page shown in selectTitleIndex.
 */
class RVBasePushTransitionVC : public kit::ViewController, public kit::NavigationControllerDelegate
{
    Q_OBJECT

public:
    explicit RVBasePushTransitionVC(QWidget *parent = nullptr);

    int selectTitleIndex() const { return m_selectTitleIndex; }
    void setSelectTitleIndex(int index) { m_selectTitleIndex = index; }

    /** The child screens in page order; the one at selectTitleIndex is the list shown. */
    virtual QList<kit::ViewController *> transitionChildScreens() const = 0;
    /** The list shown, when it can take part in a scale transition. */
    RVScaleTransitionEndpoint *shownList() const;

    std::unique_ptr<kit::Animator> animatorForOperation(kit::NavigationController *navigation,
        kit::NavigationOperation operation, kit::ViewController *from,
        kit::ViewController *to) override;

protected:
    void viewDidAppear(bool animated) override;

private:
    int m_selectTitleIndex = 0;
};

/**
 * Base of the word detail: closed with RVScalePopTransition, by the back button or Escape, or by
 * the user dragging it away from the left edge (mouse or touch); past 30 % of the width on
 * release the pop completes, otherwise the detail stays.
 */
class RVBasePopTransitionVC : public kit::ViewController,
                              public kit::NavigationControllerDelegate,
                              public RVScaleTransitionEndpoint
{
    Q_OBJECT

public:
    explicit RVBasePopTransitionVC(QWidget *parent = nullptr);

    /** Present only while an edge drag drives a pop. */
    kit::InteractiveTransition *percentDrivenTransition() const { return m_percentDriven; }

    std::unique_ptr<kit::Animator> animatorForOperation(kit::NavigationController *navigation,
        kit::NavigationOperation operation, kit::ViewController *from,
        kit::ViewController *to) override;
    kit::InteractiveTransition *interactionControllerFor(
        kit::NavigationController *navigation, kit::Animator *animator) override;

    /** Width of the strip along the left edge where a drag starts a pop. */
    static constexpr int edgeWidth = 24;

protected:
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class EdgePan { Idle, Pressed, Driving };
    void edgePanBegan();
    void edgePanChanged(qreal translation);
    void edgePanEnded(qreal translation);

    QPointer<kit::InteractiveTransition> m_percentDriven;
    EdgePan m_pan = EdgePan::Idle;
    QPointF m_panStart;
    bool m_watching = false;
};
