// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "transitions/RVScaleTransitions.h"

#include "kit/NavigationController.h"
#include "kit/Window.h"

#include <QListWidget>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QtTest/QtTest>

namespace {

// A screen of rows standing in for a word list or a word detail.
class Rows : public QListWidget, public RVScaleTransitionEndpoint
{
public:
    // Two hundred rows are far more than the window can show, so the list can scroll. Scrolling
    // per pixel lets a row stop partly out of view; per item, the list would stop only at the
    // edges of rows.
    explicit Rows(QWidget *parent) : QListWidget(parent)
    {
        for (int i = 0; i < 200; ++i)
            addItem(QStringLiteral("row %1").arg(i));
        setUniformItemSizes(true);
        setVerticalScrollMode(ScrollPerPixel);
    }
    // The row that flies, or -1 for none. With -1 the rectangle is empty and hiding changes no
    // item.
    int selectedRow = -1;
    bool hidden = false;
    // Counts the calls that hide the row, as true adds 1 and false adds 0. Unlike `hidden`, it
    // still shows afterwards that a row was hidden and drawn again.
    int timesHidden = 0;

    // The viewport, because visualItemRect gives its rectangle in viewport coordinates.
    QWidget *transitionRowHost() const override { return viewport(); }
    QRect transitionRowRect() const override
    {
        return selectedRow < 0 ? QRect() : visualItemRect(item(selectedRow));
    }
    // Hides the row by making its text transparent. The item stays in the list, so the rows below
    // do not move and transitionRowRect still gives the right place.
    void setTransitionRowHidden(bool h) override
    {
        hidden = h;
        timesHidden += h;
        if (selectedRow >= 0)
            item(selectedRow)->setForeground(h ? Qt::transparent : palette().text());
    }
    // The interface asks for a widget that can be changed from a const method, hence the cast.
    QWidget *transitionTableView() const override { return const_cast<Rows *>(this); }
};

// A list screen that passes each endpoint call on to its rows, so a test sets the tapped row and
// reads the hidden state on `rows` directly.
class FakeList : public kit::ViewController, public RVScaleTransitionEndpoint
{
public:
    FakeList() : rows(new Rows(this)) { (new QVBoxLayout(this))->addWidget(rows); }
    Rows *rows;
    QWidget *transitionRowHost() const override { return rows->transitionRowHost(); }
    QRect transitionRowRect() const override { return rows->transitionRowRect(); }
    void setTransitionRowHidden(bool h) override { rows->setTransitionRowHidden(h); }
    QWidget *transitionTableView() const override { return rows; }
};

// The screen a push starts from. The tapped row is not its own but belongs to the list inside it,
// which it offers through transitionChildScreens.
class FakeHome : public RVBasePushTransitionVC
{
public:
    FakeHome() : list(new FakeList)
    {
        list->setParent(this);
        (new QVBoxLayout(this))->addWidget(list);
    }
    FakeList *list;
    QList<kit::ViewController *> transitionChildScreens() const override { return { list }; }
};

// The screen a push leads to and a pop starts from. Row 0 plays the header, so it always has a row
// to fly.
class FakeDetail : public RVBasePopTransitionVC
{
public:
    FakeDetail() : rows(new Rows(this))
    {
        rows->selectedRow = 0;
        (new QVBoxLayout(this))->addWidget(rows);
    }
    Rows *rows;
    QWidget *transitionRowHost() const override { return rows->transitionRowHost(); }
    QRect transitionRowRect() const override { return rows->transitionRowRect(); }
    void setTransitionRowHidden(bool h) override { rows->setTransitionRowHidden(h); }
    QWidget *transitionTableView() const override { return rows; }
};

} // namespace

// Drives real pushes and pops in a shown window and checks which rows are hidden during the flight
// and after it. init builds a new window, navigation stack and home screen for each test, and
// cleanup destroys the window. The tests that go back begin with openDetail, which returns only
// when the push is over; the push tests set the tapped row and push by themselves.
class TestScaleTransitions : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup() { m_window.reset(); }
    void push_fliesTappedRowUnderTheBar();
    void pop_byBackButtonFliesHeaderBack();
    void edgeDrag_popsOnlyPastThirtyPercent_data();
    void edgeDrag_popsOnlyPastThirtyPercent();
    void push_withoutTappedRow_slidesAsUsual();

private:
    void openDetail();

    std::unique_ptr<kit::Window> m_window;
    kit::NavigationController *m_navigation = nullptr;
    FakeHome *m_home = nullptr;
    // Becomes null when the detail is destroyed, which a pop may bring about, so a test can ask
    // whether it still exists.
    QPointer<FakeDetail> m_detail;
};

void TestScaleTransitions::init()
{
    m_window = std::make_unique<kit::Window>();
    m_home = new FakeHome;
    m_navigation = new kit::NavigationController(m_home);
    m_window->setRootViewController(m_navigation);
    m_window->resize(600, 800);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    // The delegate may be set only after the window is exposed, hence the wait. The cast gives
    // both sides of the comparison the same pointer type.
    QTRY_COMPARE(
        m_navigation->delegate(), static_cast<kit::NavigationControllerDelegate *>(m_home));
}

// Taps row 5 and pushes a detail, then waits for three things: the detail on top, the animation
// over, and the delegate handed from the home screen to the detail. A pop begun sooner could meet
// the wrong delegate.
void TestScaleTransitions::openDetail()
{
    m_home->list->rows->selectedRow = 5;
    m_detail = new FakeDetail;
    m_navigation->pushViewController(m_detail, true);
    QTRY_COMPARE(m_navigation->topViewController(), m_detail.data());
    QTRY_VERIFY(!m_navigation->isTransitioning());
    QTRY_COMPARE(m_navigation->delegate(),
        static_cast<kit::NavigationControllerDelegate *>(m_detail.data()));
}

void TestScaleTransitions::push_fliesTappedRowUnderTheBar()
{
    // A row half scrolled out of view at the top.
    Rows *rows = m_home->list->rows;
    QScrollBar *bar = rows->verticalScrollBar();
    // The top of the item is relative to the viewport, so adding it to the scroll value brings the
    // row to the upper edge, and 5 more pushes it beyond. With rows 20 high and no scrolling yet,
    // the bar goes to 200 + 5 = 205 and the top of the row ends at -5.
    bar->setValue(bar->value() + rows->visualItemRect(rows->item(10)).top() + 5);
    rows->selectedRow = 10;
    const QRect rowRect = rows->transitionRowRect();
    QVERIFY(rowRect.top() < 0);

    m_detail = new FakeDetail;
    m_navigation->pushViewController(m_detail, true);
    // Checked without returning to the event loop: the push must have started its transition by
    // the time the call returns.
    QVERIFY(m_navigation->isTransitioning());
    // The flying row: the one snapshot of the row's size, starting over the row.
    QWidget *container = nullptr;
    for (QWidget *w : m_navigation->findChildren<QWidget *>())
        if (auto *s = qobject_cast<kit::SnapshotView *>(w); s && s->size() == rowRect.size())
            container = s;
    QVERIFY(container);
    // The snapshot and the row have different parents, so both positions are converted to the
    // coordinates of the navigation controller before they are compared.
    const QPoint expectedStart = rows->viewport()->mapTo(m_navigation, rowRect.topLeft());
    QCOMPARE(container->parentWidget()->mapTo(m_navigation, container->pos()), expectedStart);
    QVERIFY(rows->hidden);

    QPointer<QWidget> snapshot = container;
    QTRY_VERIFY(!m_navigation->isTransitioning());
    QCOMPARE(m_navigation->topViewController(), m_detail.data());
    QVERIFY(!rows->hidden);
    QVERIFY(m_detail->rows->isVisible());
}

void TestScaleTransitions::pop_byBackButtonFliesHeaderBack()
{
    openDetail();
    m_navigation->popViewController(true);
    QVERIFY(m_navigation->isTransitioning());
    // Both ends are hidden during the flight, the row in the list and the header in the detail.
    // Afterwards only the list is checked, because the detail may be gone.
    QVERIFY(m_home->list->rows->hidden);
    QVERIFY(m_detail->rows->hidden);
    QTRY_VERIFY(!m_navigation->isTransitioning());
    QCOMPARE(m_navigation->topViewController(), m_home);
    QVERIFY(!m_home->list->rows->hidden);
}

// The border itself does not count: 30 % of the width stays and 31 % pops. The negative fraction
// releases the mouse to the left of where it was pressed. The names are printf formats, so a
// percent sign is written twice.
void TestScaleTransitions::edgeDrag_popsOnlyPastThirtyPercent_data()
{
    QTest::addColumn<qreal>("fraction");
    QTest::addColumn<bool>("pops");
    QTest::addRow("30 %% stays") << 0.30 << false;
    QTest::addRow("31 %% pops") << 0.31 << true;
    QTest::addRow("back past the edge stays") << -0.1 << false;
}

void TestScaleTransitions::edgeDrag_popsOnlyPastThirtyPercent()
{
    QFETCH(qreal, fraction);
    QFETCH(bool, pops);
    openDetail();
    QWidget *target = m_detail->rows->viewport();
    const int width = m_detail->width();
    // The press has to be 4 pixels from the left edge of the detail, but the event goes to the
    // viewport of the rows, so the point is converted to that widget's coordinates.
    const QPoint start = target->mapFrom(m_detail, QPoint(4, 300));
    QTest::mousePress(target, Qt::LeftButton, {}, start);
    // A first step right starts the drag; then it goes to the fraction asked.
    QTest::mouseMove(target, start + QPoint(20, 0));
    QVERIFY(m_navigation->isTransitioning());
    QVERIFY(m_detail->percentDrivenTransition());
    // The distance is measured from the press. For a detail 600 wide, 0.30 gives 180 pixels, 0.31
    // gives 186 and -0.1 gives -60.
    const QPoint end = start + QPoint(qRound(fraction * width), 0);
    QTest::mouseMove(target, end);
    QTest::mouseRelease(target, Qt::LeftButton, {}, end);
    // The detail may be destroyed at once only when the drag pops it.
    QVERIFY(!m_detail.isNull() || pops);
    QTRY_VERIFY(!m_navigation->isTransitioning());

    QCOMPARE(m_navigation->topViewController() == m_home, pops);
    QCOMPARE(m_navigation->viewControllers().size(), pops ? 1 : 2);
    // Both rows are drawn again either way.
    QVERIFY(!m_home->list->rows->hidden);
    // After a drag that did not pop, the detail must be as openDetail left it: header drawn, no
    // transition tied to the mouse, and still the delegate. These checks use m_detail, which may
    // be null after a pop.
    if (!pops) {
        QVERIFY(!m_detail->rows->hidden);
        QVERIFY(!m_detail->percentDrivenTransition());
        QCOMPARE(m_navigation->delegate(),
            static_cast<kit::NavigationControllerDelegate *>(m_detail.data()));
    }
}

void TestScaleTransitions::push_withoutTappedRow_slidesAsUsual()
{
    m_home->list->rows->selectedRow = -1;
    auto *detail = new FakeDetail;
    m_navigation->pushViewController(detail, true);
    QTRY_COMPARE(m_navigation->topViewController(), detail);
    // The count is used because `hidden` would be false again by now even if the row had been
    // hidden on the way.
    QCOMPARE(m_home->list->rows->timesHidden, 0);
}

QTEST_MAIN(TestScaleTransitions)
#include "tst_scaletransitions.moc"
