// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "search/KZORSearchViewController.h"

#include "detail/KZORShareFooterView.h"
#include "detail/RVSharePicture.h"
#include "kit/BarPainting.h"
#include "kit/NavigationBar.h"
#include "kit/NavigationController.h"
#include "kit/ShareSheet.h"
#include "rows/RVBarIcons.h"
#include "rows/RVQuestionListView.h"
#include "search/KZORSearchResults.h"
#include "search/SearchTextLimit.h"
#include "services/ScreenNavigator.h"
#include "store/KZORConstants.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLoggingCategory>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

#include <limits>
#include <memory>
#include <utility>

// Off unless asked for (QT_LOGGING_RULES="qelvo.search.debug=true"): when the search shows.
Q_LOGGING_CATEGORY(lcSearchScreen, "qelvo.search", QtWarningMsg)

namespace {

// Runs a modal search screen: an edit in the field goes through refreshSearch() to the matcher,
// whose reloadRequested signal brings the rows back into the table model through showResults().
// Mode and version are held twice, as flags in the matcher and as the texts of two bar actions,
// and the switches decide which way to go by comparing those texts with the four title functions
// here. The two titles of a pair must therefore stay different from each other in every
// translation. The widgets and the model exist only once viewDidLoad() has run, so code that can
// run earlier tests their pointers. A one-shot flag, m_focusOnAppear, gives the field the keyboard
// on the first appearance, and a row that opens pushes a detail on the surrounding navigation
// controller.
QString singleWordTitle()
{
    return QCoreApplication::translate("KZORSearchViewController", "单字");
}

QString phraseTitle()
{
    return QCoreApplication::translate("KZORSearchViewController", "词组");
}

QString v86Title()
{
    return QCoreApplication::translate("KZORSearchViewController", "86版");
}

QString v98Title()
{
    return QCoreApplication::translate("KZORSearchViewController", "98版");
}

} // namespace

KZORSearchViewController::KZORSearchViewController(QWidget *parent)
    : kit::ViewController(parent), m_optionItem(new QAction(singleWordTitle(), this)),
      m_versionItem(new QAction(v86Title(), this)),
      m_shareItem(new QAction(RVBarIcons::shareIcon(),
          QCoreApplication::translate("KZORSearchViewController", "分享"), this)),
      m_cancelItem(
          new QAction(QCoreApplication::translate("KZORSearchViewController", "取消"), this))
{
    setTitle(QCoreApplication::translate("KZORSearchViewController", "查询"));
    m_optionItem->setObjectName(QStringLiteral("optionItem"));
    m_versionItem->setObjectName(QStringLiteral("versionItem"));
    m_shareItem->setObjectName(QStringLiteral("shareItem"));
    m_cancelItem->setObjectName(QStringLiteral("cancelItem"));
    // Set explicitly because QAction falls back to its text for a tooltip, and this text changes
    // with each switch, while the tooltip has to name both choices and the shortcut.
    m_optionItem->setToolTip(
        QCoreApplication::translate("KZORSearchViewController", "单字或词组 (Ctrl+T)"));
    m_versionItem->setToolTip(
        QCoreApplication::translate("KZORSearchViewController", "86版或98版 (Ctrl+8, Ctrl+9)"));
    m_shareItem->setToolTip(QCoreApplication::translate("KZORSearchViewController", "分享"));
    // The lambda passes the item itself, since the handler reads the current mode from the item's
    // text and writes the new one back to it.
    connect(m_optionItem, &QAction::triggered, this, [this] { clickedOptionItem(m_optionItem); });
    connect(
        m_versionItem, &QAction::triggered, this, [this] { clickedVersionItem(m_versionItem); });
    connect(m_shareItem, &QAction::triggered, this, &KZORSearchViewController::clickedShareItem);
    connect(m_cancelItem, &QAction::triggered, this, &KZORSearchViewController::clickedCancelItem);
    setLeftBarActions({ m_cancelItem });
    // Right to left: share at the edge, then the version and the mode.
    setRightBarActions({ m_shareItem, m_versionItem, m_optionItem });

    connect(addKeyCommand(QStringLiteral("Dismiss"), QKeySequence(Qt::Key_Escape)),
        &QAction::triggered, this, &KZORSearchViewController::backCommand);
    connect(addKeyCommand(QCoreApplication::translate("KZORSearchViewController", "v86版"),
                QKeySequence(Qt::CTRL | Qt::Key_8)),
        &QAction::triggered, this, &KZORSearchViewController::v86Command);
    connect(addKeyCommand(QCoreApplication::translate("KZORSearchViewController", "v98版"),
                QKeySequence(Qt::CTRL | Qt::Key_9)),
        &QAction::triggered, this, &KZORSearchViewController::v98Command);
    connect(addKeyCommand(QCoreApplication::translate("KZORSearchViewController", "单词或词组"),
                QKeySequence(Qt::CTRL | Qt::Key_T)),
        &QAction::triggered, this, &KZORSearchViewController::wordCommand);

    // The model is filled along this path only. Switching, typing and pressing Return just ask the
    // matcher, so a search reaches the rows when the matcher emits this signal.
    connect(&m_matcher, &KZORSearchMatcher::reloadRequested, this,
        &KZORSearchViewController::showResults);
}

KZORSearchViewController::~KZORSearchViewController() = default;

// Returns the search already open over the presenter, ignoring `is86`, or builds a new one. The
// version is set before present(), so the screen comes up with the right title and searches the
// right version from the first key press.
KZORSearchViewController *KZORSearchViewController::presentFrom(
    kit::ViewController *presenter, bool is86)
{
    if (!presenter)
        return nullptr;
    if (KZORSearchViewController *open = openOver(presenter)) {
        open->focusSearchBar();
        return open;
    }
    auto *search = new KZORSearchViewController;
    search->setIs86Word(is86);
    auto *navigation = new kit::NavigationController(search);
    navigation->setNavigationBarHidden(true);
    presenter->present(navigation, true);
    return search;
}

// Walks up the chain of presented controllers and returns the first search that is the root of a
// navigation controller. Looking at the root rather than the top finds the search even while a
// detail lies over it.
KZORSearchViewController *KZORSearchViewController::openOver(kit::ViewController *presenter)
{
    if (!presenter)
        return nullptr;
    for (kit::ViewController *shown = presenter->presentedViewController(); shown;
         shown = shown->presentedViewController()) {
        if (const auto *navigation = qobject_cast<kit::NavigationController *>(shown)) {
            if (auto *search
                = qobject_cast<KZORSearchViewController *>(navigation->rootViewController()))
                return search;
        }
        // Ends the walk at a controller that reports itself as presented, which would otherwise
        // keep the loop on the same element forever.
        if (shown->presentedViewController() == shown)
            break;
    }
    return nullptr;
}

void KZORSearchViewController::focusSearchBar()
{
    // The field is created in viewDidLoad(), so the view has to be loaded before the field is used
    // below.
    loadViewIfNeeded();
    if (kit::NavigationController *navigation = navigationController()) {
        // At once rather than sliding away: the sheet would hand the keyboard back to what
        // had it under the sheet once it was gone.
        if (navigation->presentedViewController())
            navigation->dismiss(false);
        navigation->popToRootViewController(true);
    }
    m_searchBar->setFocus(Qt::ShortcutFocusReason);
    m_searchBar->selectAll();
    qCDebug(lcSearchScreen).noquote() << QStringLiteral("search brought forward, %1, %2")
                                             .arg(m_versionItem->text(), m_optionItem->text());
}

// The shortcut works while the focus is on this screen or one of its child widgets, and for that
// the action must be added to the widget as well as created. The order of the calls is the order
// keyCommands() returns.
QAction *KZORSearchViewController::addKeyCommand(const QString &title, const QKeySequence &key)
{
    auto *command = new QAction(title, this);
    command->setShortcut(key);
    command->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(command);
    m_keyCommands.append(command);
    return command;
}

QList<QAction *> KZORSearchViewController::keyCommands() const
{
    return m_keyCommands;
}

// Updates the matcher and the bar title together but starts no search here. clickedVersionItem()
// is the path that also searches the field's text again.
void KZORSearchViewController::setIs86Word(bool is86)
{
    m_matcher.setIs86Word(is86);
    m_versionItem->setText(is86 ? v86Title() : v98Title());
}

void KZORSearchViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_naviBar = new kit::NavigationBar(this);
    m_naviBar->setObjectName(QStringLiteral("naviBar"));
    m_naviBar->showItems(this, nullptr);
    // The bar shows a snapshot of this screen's items, so it is filled again each time they
    // change.
    connect(this, &kit::ViewController::navigationItemChanged, m_naviBar,
        [this] { m_naviBar->showItems(this, nullptr); });
    layout->addWidget(m_naviBar);

    // The field sits on a strip of the window colour between the bar and the rows.
    auto *strip = new QWidget(this);
    strip->setObjectName(QStringLiteral("searchStrip"));
    strip->setBackgroundRole(QPalette::Window);
    strip->setAutoFillBackground(true);
    auto *stripLayout = new QVBoxLayout(strip);
    stripLayout->setContentsMargins(12, 8, 12, 8);
    m_searchBar = new QLineEdit(strip);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setPlaceholderText(
        QCoreApplication::translate("KZORSearchViewController", "输入汉字或词组"));
    m_searchBar->setClearButtonEnabled(true);
    m_searchGlass = m_searchBar->addAction(QIcon(), QLineEdit::LeadingPosition);
    tintSearchGlass();
    m_searchBar->setAccessibleName(QCoreApplication::translate("KZORSearchViewController", "搜索"));
    // The field's buttons are read out by their actions' texts: the glass takes the keyboard to
    // the field, the clear button empties it.
    m_searchGlass->setText(QCoreApplication::translate("KZORSearchViewController", "搜索"));
    connect(m_searchGlass, &QAction::triggered, m_searchBar,
        [this] { m_searchBar->setFocus(Qt::OtherFocusReason); });
    // setClearButtonEnabled() has added its own action to the field by now, without a text. The
    // glass got its text above and is skipped by pointer too, so only actions still lacking a text
    // are named. Run before the clear button is enabled, the loop would not find it.
    for (QAction *action : m_searchBar->findChildren<QAction *>()) {
        if (action != m_searchGlass && action->text().isEmpty())
            action->setText(QCoreApplication::translate("KZORSearchViewController", "清除"));
    }
    QFont fieldFont = m_searchBar->font();
    fieldFont.setPixelSize(18);
    m_searchBar->setFont(fieldFont);
    m_searchBar->setMinimumHeight(40);
    // The tint: the cursor's selection and the focus frame in the theme colour; every other
    // colour follows the appearance.
    QPalette tint = m_searchBar->palette();
    tint.setColor(QPalette::Highlight, themeColor());
    m_searchBar->setPalette(tint);
    stripLayout->addWidget(m_searchBar);
    // Qt's field would cut a long paste to its own maximum without a word; the search takes a
    // stated length, refuses anything longer whole, and says so under the field until the
    // next edit.
    auto *limit = new SearchTextLimit(m_searchBar);
    // QLineEdit cuts input at its maximum length, 32767 by default, before a validator sees it.
    // With the maximum lifted, the validator gets the whole paste and can refuse it with its true
    // length.
    m_searchBar->setMaxLength(std::numeric_limits<int>::max());
    m_searchBar->setValidator(limit);
    m_refusalLabel = new QLabel(strip);
    m_refusalLabel->setObjectName(QStringLiteral("searchRefusal"));
    m_refusalLabel->setWordWrap(true);
    QFont noticeFont = m_refusalLabel->font();
    noticeFont.setPixelSize(14);
    m_refusalLabel->setFont(noticeFont);
    QPalette warning = m_refusalLabel->palette();
    warning.setColor(QPalette::WindowText, themeColor());
    m_refusalLabel->setPalette(warning);
    m_refusalLabel->hide();
    stripLayout->addWidget(m_refusalLabel);
    connect(limit, &SearchTextLimit::refused, m_refusalLabel, [this](qsizetype length) {
        m_refusalLabel->setText(SearchTextLimit::refusalText(length));
        m_refusalLabel->show();
    });
    connect(m_searchBar, &QLineEdit::textChanged, m_refusalLabel, &QWidget::hide);
    layout->addWidget(strip);
    connect(m_searchBar, &QLineEdit::textChanged, this, &KZORSearchViewController::refreshSearch);
    connect(m_searchBar, &QLineEdit::returnPressed, this, [this] {
        refreshSearch(m_searchBar->text());
        resignSearchBar();
    });

    m_tableView = new RVQuestionListView(this);
    // The table view is the parent of both the model and the delegate, so they are destroyed with
    // it.
    m_model = new KZORSearchResultModel(m_tableView);
    m_delegate = new KZORSearchResultDelegate(m_tableView);
    m_tableView->setUpWordList(
        QCoreApplication::translate("KZORSearchViewController", "查询结果"), m_model, m_delegate);
    // The grouped background of the touch toolkit's secondary colour, which is the window's.
    m_tableView->viewport()->setBackgroundRole(QPalette::Window);
    connect(
        m_tableView, &RVQuestionListView::rowOpened, this, &KZORSearchViewController::didSelectRow);
    // Scrolling the rows (wheel or scroll bar; a drag presses on them first) is done with
    // typing for now.
    m_tableView->viewport()->installEventFilter(this);
    // actionTriggered comes from slider actions such as dragging or paging, not from setValue(),
    // so a scroll position set by code does not take the keyboard from the field.
    connect(m_tableView->verticalScrollBar(), &QScrollBar::actionTriggered, this,
        [this] { resignSearchBar(); });
    layout->addWidget(m_tableView, 1);

    m_versionItem->setText(is86Word() ? v86Title() : v98Title());
    // Asks for the field to be focused on the first appearance. It is set once per loaded view, so
    // coming back from a detail leaves the focus alone.
    m_focusOnAppear = true;
}

void KZORSearchViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // A detail pushed from here showed the bar; this screen draws its own.
    if (kit::NavigationController *navigation = navigationController())
        navigation->setNavigationBarHidden(true, animated);
    if (m_focusOnAppear) {
        // The presentation gives its sheet the focus once this returns; the field takes it
        // from there, so typing can start while the sheet still slides in.
        QTimer::singleShot(0, m_searchBar, [this] {
            // Tested again because the flag may have been cleared since the timer was set, by
            // viewDidAppear() or by resignSearchBar(); focusing then would pull the keyboard back
            // from the rows. The field is the timer's context object, so nothing runs if it is
            // destroyed first.
            if (m_focusOnAppear)
                m_searchBar->setFocus(Qt::OtherFocusReason);
        });
    }
}

void KZORSearchViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    qCDebug(lcSearchScreen).noquote()
        << QStringLiteral("search shown%1, %2, %3")
               .arg(presentingViewController() ? QStringLiteral(" modally") : QString(),
                   m_versionItem->text(), m_optionItem->text());
    // Reads and clears the flag in one step. This second request covers the case where the focus
    // moved elsewhere while the sheet was sliding in.
    if (std::exchange(m_focusOnAppear, false))
        m_searchBar->setFocus(Qt::OtherFocusReason);
}

void KZORSearchViewController::changeEvent(QEvent *event)
{
    kit::ViewController::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        tintSearchGlass();
}

// Called when the field is built and on each palette change. A palette change may arrive before
// the view is loaded, hence the test for the glass.
void KZORSearchViewController::tintSearchGlass()
{
    // The glass in the field's placeholder colour, so that it reads in either appearance.
    if (!m_searchGlass)
        return;
    const QColor ink = m_searchBar->palette().color(QPalette::PlaceholderText);
    QColor opaque = ink;
    // Raises a faint placeholder colour to an alpha of at least 170 and leaves stronger ones
    // alone: 128 becomes 170, 255 stays 255.
    opaque.setAlpha(qMax(ink.alpha(), 170));
    m_searchGlass->setIcon(QIcon(
        kit::tintedIcon(RVBarIcons::searchIcon(), QSize(18, 18), opaque, devicePixelRatioF())));
}

// Only observes the wheel: the event goes on to the base class, so the rows still scroll.
bool KZORSearchViewController::eventFilter(QObject *watched, QEvent *event)
{
    if (m_tableView && watched == m_tableView->viewport() && event->type() == QEvent::Wheel)
        resignSearchBar();
    return kit::ViewController::eventFilter(watched, event);
}

// Does nothing unless the field has the focus, so it can be called on every wheel step or scroll
// action without moving a selection the user has made.
void KZORSearchViewController::resignSearchBar()
{
    if (!m_searchBar || !m_searchBar->hasFocus())
        return;
    // Cancels a focus request still waiting from viewWillAppear(), which would otherwise take the
    // keyboard straight back.
    m_focusOnAppear = false;
    if (m_model->rowCount() > 0 && !m_tableView->currentIndex().isValid()) {
        // The first row that opens: over a code's block, its first word rather than its title.
        int first = 0;
        // Stops at the first row that opens, or at the last row if none before it does. With a
        // title in row 0 and a word in row 1, `first` becomes 1. With three rows that open nothing
        // it ends at 2, the test below fails for that row, and row 0 is selected instead.
        while (first + 1 < m_model->rowCount() && !m_model->opensDetail(first))
            ++first;
        m_tableView->setCurrentIndex(m_model->index(m_model->opensDetail(first) ? first : 0, 0));
    }
    m_tableView->setFocus(Qt::OtherFocusReason);
}

void KZORSearchViewController::refreshSearch(const QString &text)
{
    m_matcher.refreshSearch(text);
}

// Hands the model the rows together with the mode and version they belong to, plus the field's
// current text, from which the model decides whether to put a code block on top. A reload before
// the view is loaded is dropped, as there is no model yet.
void KZORSearchViewController::showResults()
{
    if (!m_model)
        return;
    m_model->setResults(m_matcher.searchArray(), m_matcher.isSingleWord(), m_matcher.is86Word(),
        m_searchBar ? m_searchBar->text() : QString());
}

void KZORSearchViewController::clickedCancelItem()
{
    dismiss(true);
}

void KZORSearchViewController::backCommand()
{
    dismiss(true);
}

// The item's text is the state being left: "单字" switches to phrase mode, and any other text, or no
// item, switches to single-character mode. The matcher is changed before the search is repeated,
// so the new rows come from the new mode.
void KZORSearchViewController::clickedOptionItem(QAction *item)
{
    const bool toPhrase = item && item->text() == singleWordTitle();
    m_matcher.setSingleWord(!toPhrase);
    if (item)
        item->setText(toPhrase ? phraseTitle() : singleWordTitle());
    refreshSearch(m_searchBar ? m_searchBar->text() : QString());
}

void KZORSearchViewController::wordCommand()
{
    clickedOptionItem(m_optionItem);
}

// Works like clickedOptionItem(): "86版" leads to 98, and any other text or a null item leads to
// 86.
void KZORSearchViewController::clickedVersionItem(QAction *item)
{
    const bool to98 = item && item->text() == v86Title();
    m_matcher.setIs86Word(!to98);
    if (item)
        item->setText(to98 ? v98Title() : v86Title());
    refreshSearch(m_searchBar ? m_searchBar->text() : QString());
}

// Chooses 86 whatever is in force, where a click on the item would toggle. The bar item gets its
// final title directly, and a temporary action titled "98版" is passed to the switch, which reads
// it as leaving 98, sets the matcher to 86 and searches again. Passing m_versionItem itself would
// flip the version to 98.
void KZORSearchViewController::v86Command()
{
    m_versionItem->setText(v86Title());
    QAction fresh(v98Title());
    clickedVersionItem(&fresh);
}

// The mirror of v86Command(): the temporary action says "86版", so the switch always lands on 98,
// even when 98 is already in force.
void KZORSearchViewController::v98Command()
{
    m_versionItem->setText(v98Title());
    QAction fresh(v86Title());
    clickedVersionItem(&fresh);
}

void KZORSearchViewController::didSelectRow(int row)
{
    kit::NavigationController *navigation = navigationController();
    if (!m_model || !navigation || row < 0 || row >= m_model->rowCount())
        return;
    // The block of the words a code types: "更多…" unfolds it, a word opens.
    if (m_model->rowKind(row) == KZORSearchResultModel::RowKind::More) {
        m_model->showAllCodes();
        return;
    }
    if (!m_model->opensDetail(row))
        return;
    // A word of the code block carries its own record and is not in results(). Past this point the
    // row is a result, so resultIndex() gives a valid place, which differs from `row` when a block
    // lies above: under a block of five rows, row 5 is result 0.
    if (WordRef record = m_model->codeRecord(row)) {
        openDetail(*record);
        return;
    }
    // A click that also activates, or a second click while the detail slides in, would open
    // the word twice: only a search on top of its stack opens one.
    if (navigation->isTransitioning() || navigation->topViewController() != this)
        return;
    openDetail(m_model->results().at(m_model->resultIndex(row)));
}

// Repeats the stack test because the code rows, and callers from outside, come here without
// passing the one in didSelectRow(). Everything that can fail is tested before the bar is shown,
// so the bar does not appear without a detail under it.
void KZORSearchViewController::openDetail(const WordRecord &record)
{
    kit::NavigationController *navigation = navigationController();
    if (!navigation || navigation->isTransitioning() || navigation->topViewController() != this)
        return;
    ScreenNavigator *navigator = ScreenNavigator::installed();
    if (!navigator)
        return;
    // The detail relies on the navigation controller's bar, which this screen keeps hidden;
    // viewWillAppear() hides it again on the way back.
    navigation->setNavigationBarHidden(false, true);
    navigation->pushViewController(navigator->wordScreen(record, is86Word()), true);
}

void KZORSearchViewController::clickedShareItem()
{
    if (!m_searchBar)
        return;
    // Moves the focus to the rows before the field is captured, so the picture shows the field as
    // it looks without the keyboard.
    resignSearchBar();
    const QImage picture = shareTablePicture(m_tableView, RVSharePicture::screenshot(m_searchBar));
    // The version in force becomes part of the file name, for example "Qelvo-86版.png" when the
    // titles are untranslated.
    const QString name = QStringLiteral("Qelvo-") + (is86Word() ? v86Title() : v98Title())
        + QStringLiteral(".png");
    kit::presentShareSheet(picture, this, name);
}
