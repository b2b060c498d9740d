// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "browse/KZORWordListViewController.h"

#include "browse/RVQuestionListModel.h"
#include "kit/BarPainting.h"
#include "kit/FirstFrame.h"
#include "kit/NavigationController.h"
#include "kit/Translations.h"
#include "model/KZORModel.h"
#include "rows/RVBarIcons.h"
#include "rows/RVQuestionListDelegate.h"
#include "rows/RVQuestionListView.h"
#include "rows/RVRefreshControl.h"
#include "services/ScreenNavigator.h"
#include "store/KZORConstants.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Diameter of the painted disc. The widget is 10 pixels larger each way, because the shadow and
// the focus ring are painted outside the disc and would be clipped at its edge.
constexpr int shuffleButtonSide = 52;
constexpr int shuffleButtonMargin = 22;

// A round button in the theme colour floating over the list, for those without a finger to
// pull with or a key to press.
class ShuffleButton : public QAbstractButton
{
public:
    void retranslate()
    {
        setToolTip(QCoreApplication::translate("KZORWordListViewController", "随机排序 (F5)"));
        setAccessibleName(QCoreApplication::translate("KZORWordListViewController", "随机排序"));
    }

    explicit ShuffleButton(QWidget *parent) : QAbstractButton(parent)
    {
        setObjectName(QStringLiteral("shuffleButton"));
        setFixedSize(shuffleButtonSide + 10, shuffleButtonSide + 10);
        setCursor(Qt::PointingHandCursor);
        // Tab focus only, so a click on the button does not take the keyboard away from the list.
        setFocusPolicy(Qt::TabFocus);
        // Hover repaints the button as the pointer enters and leaves; paintEvent picks the lighter
        // fill from underMouse().
        setAttribute(Qt::WA_Hover);
        retranslate();
    }

protected:
    void changeEvent(QEvent *event) override
    {
        QAbstractButton::changeEvent(event);
        if (event->type() == QEvent::LanguageChange)
            retranslate();
    }

    // Reached with Tab, it answers Return and Enter as well as Space, as a push button does.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            event->accept();
            // Goes through a visible press and release and ends in clicked(), so the keys take the
            // same path as the mouse.
            animateClick();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // With 4 pixels above the disc, 6 below and 5 at each side, there is room for the ring,
        // which reaches 4 pixels out, and for the shadow, which reaches 4.5 down.
        const QRectF circle(5, 4, shuffleButtonSide, shuffleButtonSide);
        // A soft shadow under the disc.
        for (int i = 3; i >= 1; --i) {
            painter.setPen(Qt::NoPen);
            // The widest ellipse comes first and is the faintest: alpha 14 at i = 3, then 28, then
            // 42. They overlap, so the shadow darkens towards the disc.
            painter.setBrush(QColor(0, 0, 0, 14 * (4 - i)));
            painter.drawEllipse(circle.translated(0, 1.5).adjusted(-i, -i, i, i));
        }
        QColor fill = themeColor();
        if (isDown())
            fill = fill.darker(120);
        else if (underMouse())
            fill = fill.lighter(110);
        painter.setBrush(fill);
        painter.drawEllipse(circle);
        // The keyboard's ring, in the text colour around the disc: a ring in the theme colour
        // would vanish into the disc's own edge.
        if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            painter.setPen(QPen(palette().color(QPalette::Text), 2));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(circle.adjusted(-3, -3, 3, 3));
        }
        const QPixmap icon = kit::tintedIcon(
            RVBarIcons::shuffleIcon(), QSize(26, 26), Qt::white, devicePixelRatioF());
        // 13 is half the icon's 26 logical pixels, which centres it on the disc at any device
        // pixel ratio.
        painter.drawPixmap(circle.center() - QPointF(13, 13), icon);
    }
};

} // namespace

KZORWordListViewController::KZORWordListViewController(const QString &title, QWidget *parent)
    : kit::ViewController(parent), m_refreshControl(new RVRefreshControl(this)),
      m_shuffleAction(new QAction(RVBarIcons::shuffleIcon(), QString(), this)),
      m_shuffleButton(new ShuffleButton(this))
{
    setTitle(title);
    // The title was set before titleChanged is connected below, so the first value has to be
    // worked out here.
    m_is86 = is86();
    connect(this, &kit::ViewController::titleChanged, this, [this] {
        m_is86 = is86();
        if (m_tableView)
            reloadData();
    });

    m_shuffleAction->setObjectName(QStringLiteral("shuffleAction"));
    kit::translations::keepTranslated(
        m_shuffleAction, [this] { m_shuffleAction->setText(tr("随机排序")); });
    m_shuffleAction->setShortcuts({ QKeySequence::Refresh, QKeySequence(Qt::CTRL | Qt::Key_R) });
    // Every list of both home screens has the action; only the one on screen may take the key.
    m_shuffleAction->setShortcutContext(Qt::WindowShortcut);
    // Stays off until viewDidAppear. If two lists in one window had it enabled, Qt would find the
    // key ambiguous and trigger neither action.
    m_shuffleAction->setEnabled(false);
    addAction(m_shuffleAction);
    connect(m_shuffleAction, &QAction::triggered, this,
        &KZORWordListViewController::randomRefreshWithSender);
    connect(m_shuffleButton, &QAbstractButton::clicked, this,
        &KZORWordListViewController::randomRefreshWithSender);
    m_shuffleButton->hide();
}

KZORWordListViewController::~KZORWordListViewController() = default;

// The version is read from the title alone: one containing "86" is an 86 list, and any other
// counts as 98.
bool KZORWordListViewController::is86() const
{
    return title().contains(QStringLiteral("86"));
}

// Looks the title up among the default lists first and the tag lists second, so a name found in
// both gives the default list. An unknown title prints a message and gives an empty list.
WordList KZORWordListViewController::rows() const
{
    const KZORModel &model = KZORModel::shared();
    const QString name = title();
    if (model.defaultArray().contains(name))
        return model.defaultDict().value(name);
    if (model.tagsArray().contains(name))
        return model.tagsDict().value(name);
    KZORModel::printMessage(QStringLiteral("no featch title"));
    return {};
}

RVQuestionListViewCell KZORWordListViewController::makeCell(
    const WordRecord &record, bool is86, bool withPictures)
{
    return makeQuestionListCell(record, is86, withPictures);
}

// Builds the list on first use. m_tableView is set only after the model and the delegate exist, so
// a non-null m_tableView means that reloadData() may use both.
RVQuestionListView *KZORWordListViewController::tableView()
{
    if (m_tableView)
        return m_tableView;
    auto *view = new RVQuestionListView(this);
    m_model = new RVQuestionListModel(
        [this](const WordRecord &record, bool withPictures) {
            // m_is86 is read when a cell is made, not when the model is, so a changed title takes
            // effect without a new model.
            return makeCell(record, m_is86, withPictures);
        },
        view);
    m_delegate = new RVQuestionListDelegate(view);
    // A screen reader names the list by its category.
    view->setUpWordList(title(), m_model, m_delegate);
    view->setRefreshControl(m_refreshControl);
    connect(m_refreshControl, &RVRefreshControl::valueChanged, this,
        &KZORWordListViewController::randomRefreshWithSender);
    connect(view, &RVQuestionListView::rowOpened, this, &KZORWordListViewController::didSelectRow);

    m_tableView = view;
    // At launch the rows wait for the first frame, which the launch picture fills; reading the
    // dataset for them would only hold that frame up.
    kit::FirstFrame::whenPainted(this, [this] { reloadData(); });
    return view;
}

void KZORWordListViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tableView());
    m_shuffleButton->show();
    // The button was created in the constructor, before the list, so without this the list would
    // lie on top of it.
    m_shuffleButton->raise();
    // Tab reaches the button after the rows it shuffles.
    QWidget::setTabOrder(tableView(), m_shuffleButton);
    placeShuffleButton();
}

void KZORWordListViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    m_shuffleAction->setEnabled(true);
}

void KZORWordListViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    m_shuffleAction->setEnabled(false);
}

void KZORWordListViewController::resizeEvent(QResizeEvent *event)
{
    kit::ViewController::resizeEvent(event);
    placeShuffleButton();
}

// The margin is measured from the disc, not the widget, hence the + 5 for the space around it. In
// a list 400 wide the button goes to 400 - 62 - 22 + 5 = 321, and the disc spans 326 to 378, 22
// from the edge.
void KZORWordListViewController::placeShuffleButton()
{
    m_shuffleButton->move(width() - m_shuffleButton->width() - shuffleButtonMargin + 5,
        height() - m_shuffleButton->height() - shuffleButtonMargin + 5);
}

// Needs the list to be built, since it uses the model and delegate unchecked. The opened and
// hidden rows are forgotten first: after a shuffle the same position holds another word.
void KZORWordListViewController::reloadData()
{
    m_selectedIndex = QPersistentModelIndex();
    m_delegate->setHiddenIndex({});
    m_model->setWords(rows());
}

// Pulling the list, the button and the shortcut all end here. The shuffle happens in the shared
// model under this title, and reloadData() then fetches the rows again. Before the list is built,
// only the shared model is touched.
void KZORWordListViewController::randomRefreshWithSender()
{
    KZORModel::shared().shuffleList(title());
    m_refreshControl->endRefreshing();
    if (m_tableView) {
        reloadData();
        m_tableView->scrollToTop();
    }
}

void KZORWordListViewController::didSelectRow(int row)
{
    const WordRef record = m_model ? m_model->record(row) : nullptr;
    kit::NavigationController *navigation = navigationController();
    if (!record || !navigation)
        return;
    // A second tap while the first word flies in, or a click that both clicks and activates,
    // would open the word twice: only a list on top of the stack opens a word.
    const kit::ViewController *top = navigation->topViewController();
    // The list may be the top screen itself or lie inside it, as a page of a home screen does;
    // both count as on top.
    if (navigation->isTransitioning() || !top || (top != this && !top->isAncestorOf(this)))
        return;
    // Kept before the push, because the transition asks for this row's rectangle and hides the row
    // through m_selectedIndex.
    m_selectedIndex = m_model->index(row);
    m_selectedCell = makeCell(*record, m_is86);

    ScreenNavigator *navigator = ScreenNavigator::installed();
    if (!navigator)
        return;
    navigation->pushViewController(navigator->listWordScreen(*record, m_is86), true);
}

// Gives -1 until a row is opened, and again after reloadData().
int KZORWordListViewController::selectedRow() const
{
    return m_selectedIndex.isValid() ? m_selectedIndex.row() : -1;
}

QRect KZORWordListViewController::selectedCellRect() const
{
    if (!m_tableView || !m_selectedIndex.isValid())
        return {};
    // visualRect() counts from the viewport; adding the viewport's position gives coordinates in
    // the list view, the widget transitionRowHost() returns. A row at (0, 144) in a viewport at
    // (1, 1) becomes (1, 145).
    const QRect area = m_tableView->visualRect(m_selectedIndex);
    return area.isNull() ? QRect() : area.translated(m_tableView->viewport()->pos());
}

QPixmap KZORWordListViewController::grabSelectedCell() const
{
    if (!m_tableView)
        return {};
    return m_delegate->renderRow(m_tableView, m_selectedIndex);
}

// The delegate holds one hidden index, so passing an invalid one shows the row again.
void KZORWordListViewController::setSelectedCellHidden(bool hidden)
{
    if (m_delegate)
        m_delegate->setHiddenIndex(hidden ? QModelIndex(m_selectedIndex) : QModelIndex());
}

QWidget *KZORWordListViewController::transitionRowHost() const
{
    return m_tableView;
}

QRect KZORWordListViewController::transitionRowRect() const
{
    return selectedCellRect();
}

void KZORWordListViewController::setTransitionRowHidden(bool hidden)
{
    setSelectedCellHidden(hidden);
}

// Null until tableView() has first been called, as is transitionRowHost().
QWidget *KZORWordListViewController::transitionTableView() const
{
    return m_tableView;
}
