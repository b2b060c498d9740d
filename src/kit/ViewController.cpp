// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/ViewController.h"

#include "kit/Accessibility.h"
#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/Translations.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QPropertyAnimation>
#include <QVBoxLayout>

#include <utility>

namespace kit {

namespace {

// Gives a screen its titles, bar actions, parent links and appearance states, and shows one screen
// over another in a sliding sheet. Presentations are recorded on the topmost parent, so any screen
// inside a container can ask about, start or end one. present() puts the new screen into a sheet
// and dismissPresented() takes it out again; both wrap the slide between
// beginAppearanceTransition() and endAppearanceTransition() and settle a running slide first.
// Containers link children with adoptChild() and pass appearance changes down through
// childForAppearance(), or through beginChildSwap() and endChildSwap() when the child changes.
constexpr int sheetDuration = 300;

// The sheet that holds a presented screen. It covers the window's content (the central widget
// of a main window, so the menu bar stays reachable) and follows its size.
class Sheet : public QWidget
{
public:
    // Adding `content` to the layout makes it a child of the sheet, so deleting the sheet deletes
    // the screen too, unless it has been given another parent by then.
    Sheet(QWidget *host, ViewController *content) : QWidget(host)
    {
        setObjectName(QStringLiteral("kit.sheet"));
        // Announced as a dialog named by the screen it holds.
        AccessibleTraits traits;
        traits.role = QAccessible::Dialog;
        // Computed at each request rather than stored, so it follows later title changes; the
        // guarded pointer gives an empty name once the screen is gone.
        traits.name = [content = QPointer<ViewController>(content)] {
            if (!content)
                return QString();
            // A stack of screens has no title of its own: the first titled screen in it names it.
            if (!content->title().isEmpty())
                return content->title();
            for (const ViewController *inner : content->findChildren<ViewController *>()) {
                if (!inner->title().isEmpty())
                    return inner->title();
            }
            return QString();
        };
        setAccessibleTraits(this, std::move(traits));
        // A screen that retitles itself (a picture viewer turning its page) renames the sheet.
        connect(content, &ViewController::titleChanged, this,
            [this] { notifyAccessibleNameChanged(this); });
        setAutoFillBackground(true);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(content);
        auto *mainWindow = qobject_cast<QMainWindow *>(host);
        // A main window without a central widget, or a host of another kind, is covered whole.
        m_area = mainWindow && mainWindow->centralWidget() ? mainWindow->centralWidget() : host;
        m_area->installEventFilter(this);
        place();

        // Escape closes the sheet, as the desktop closes a dialog.
        m_close = new QAction(this);
        translations::keepTranslated(m_close, [this] {
            m_close->setText(QCoreApplication::translate("kit::ViewController", "关闭"));
        });
        m_close->setShortcut(QKeySequence(Qt::Key_Escape));
        // Answers only while the keyboard is inside this sheet. Stacked sheets are siblings under
        // one host, so Escape in the upper one does not trigger the lower one's action.
        m_close->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        QPointer<ViewController> shown = content;
        connect(m_close, &QAction::triggered, this, [shown] {
            // dismiss() on a screen that presents another would take away that other screen, not
            // this sheet, so nothing is done then.
            if (shown && !shown->presentedViewController())
                shown->dismiss(true);
        });
        addAction(m_close);
    }

    // The area in the host's coordinates, which setGeometry() needs: a host covering itself starts
    // at 0,0, while a central widget keeps its offset, for example below a menu bar.
    QRect area() const { return m_area == parentWidget() ? m_area->rect() : m_area->geometry(); }
    void place() { setGeometry(area()); }
    void setSliding(bool sliding) { m_sliding = sliding; }

protected:
    bool event(QEvent *event) override
    {
        // Asked before a shortcut is looked up: an Escape command inside the sheet (a stack's
        // "返回") goes first, and two commands on one key would each refuse to run.
        if (event->type() == QEvent::ShortcutOverride) {
            const auto *key = static_cast<QKeyEvent *>(event);
            // Decided afresh at each plain Escape press, so the close command is enabled again
            // once the inner command is disabled or the keyboard has moved elsewhere.
            if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier)
                m_close->setEnabled(!escapeTakenInside());
        }
        return QWidget::event(event);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // During a slide the animation owns the position, and placing the sheet here would make it
        // jump; present() calls place() at the end to catch up with a resize missed meanwhile.
        if (watched == m_area && !m_sliding
            && (event->type() == QEvent::Resize || event->type() == QEvent::Move))
            place();
        return QWidget::eventFilter(watched, event);
    }

private:
    bool escapeTakenInside() const
    {
        const QKeySequence escape(Qt::Key_Escape);
        // Walks from the focused widget up to, but not including, the sheet; otherwise the sheet's
        // own close action would count as a rival and disable itself.
        for (QWidget *w = QApplication::focusWidget(); w && w != this; w = w->parentWidget()) {
            const auto actions = w->actions();
            for (const QAction *action : actions) {
                if (action->isEnabled() && action->shortcuts().contains(escape))
                    return true;
            }
        }
        return false;
    }

    // The widget whose place the sheet copies: the central widget, or the host itself.
    QPointer<QWidget> m_area;
    QAction *m_close = nullptr;
    // True while an animation moves the sheet; eventFilter() then leaves the geometry alone.
    bool m_sliding = false;
};

// The first control of `screen` that Tab reaches; the screen itself when it has none.
QWidget *firstFocusable(QWidget *screen)
{
    // The focus chain is a ring through the whole window, so the walk ends when it comes back to
    // `screen`, and widgets outside the screen have to be filtered out.
    for (QWidget *next = screen->nextInFocusChain(); next && next != screen;
         next = next->nextInFocusChain()) {
        if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(screen) && next->isEnabled()
            && screen->isAncestorOf(next))
            return next;
    }
    return screen;
}

// Whether the screen is shown or on its way in; one that is Disappearing already counts as gone.
bool isShowing(ViewController::Appearance appearance)
{
    return appearance == ViewController::Appearance::Appeared
        || appearance == ViewController::Appearance::Appearing;
}

} // namespace

ViewController::ViewController(QWidget *parent) : QWidget(parent) { }

// The presented screen dies with its sheet, and its own destructor then removes a sheet stacked
// above it.
ViewController::~ViewController()
{
    // The sheet may live in another widget (the window); it must not outlive its presenter.
    delete m_sheet.data();
}

QString ViewController::title() const
{
    return m_title;
}

void ViewController::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    emit titleChanged(title);
    // The tab shows the screen's title only when no separate tab title is set, see tabBarTitle().
    if (m_tabTitle.isEmpty())
        emit tabBarItemChanged();
}

QList<QAction *> ViewController::leftBarActions() const
{
    return m_leftActions;
}

void ViewController::setLeftBarActions(const QList<QAction *> &actions)
{
    m_leftActions = actions;
    emit navigationItemChanged();
}

QList<QAction *> ViewController::rightBarActions() const
{
    return m_rightActions;
}

void ViewController::setRightBarActions(const QList<QAction *> &actions)
{
    m_rightActions = actions;
    emit navigationItemChanged();
}

QString ViewController::backButtonTitle() const
{
    return m_backButtonTitle;
}

void ViewController::setBackButtonTitle(const QString &title)
{
    m_backButtonTitle = title;
    emit navigationItemChanged();
}

QString ViewController::tabBarTitle() const
{
    return m_tabTitle.isEmpty() ? m_title : m_tabTitle;
}

QIcon ViewController::tabBarIcon() const
{
    return m_tabIcon;
}

void ViewController::setTabBarItem(const QString &title, const QIcon &icon)
{
    m_tabTitle = title;
    m_tabIcon = icon;
    emit tabBarItemChanged();
}

bool ViewController::hidesBottomBarWhenPushed() const
{
    return m_hidesBottomBar;
}

// Emits no signal, so a change made while the screen is shown is not announced to its containers.
void ViewController::setHidesBottomBarWhenPushed(bool hides)
{
    m_hidesBottomBar = hides;
}

ViewController *ViewController::parentViewController() const
{
    return m_parentController;
}

NavigationController *ViewController::navigationController() const
{
    // Starts at the parent, so a navigation controller asked for its own gets the one around it,
    // not itself.
    for (ViewController *c = m_parentController; c; c = c->m_parentController) {
        if (auto *navigation = qobject_cast<NavigationController *>(c))
            return navigation;
    }
    return nullptr;
}

TabBarController *ViewController::tabBarController() const
{
    for (ViewController *c = m_parentController; c; c = c->m_parentController) {
        if (auto *tabs = qobject_cast<TabBarController *>(c))
            return tabs;
    }
    return nullptr;
}

// The topmost container, or the screen itself when it has no parent. It does not cross a sheet: a
// presented screen is the root of its own tree, tied to its presenter only by m_presenting.
ViewController *ViewController::windowRoot() const
{
    auto *root = const_cast<ViewController *>(this);
    while (root->m_parentController)
        root = root->m_parentController;
    return root;
}

ViewController *ViewController::presentingViewController() const
{
    return windowRoot()->m_presenting;
}

ViewController *ViewController::presentedViewController() const
{
    return windowRoot()->m_presented;
}

void ViewController::takeKeyboardFocus()
{
    // The member function, not QApplication's: it gives the child of this screen that last had the
    // focus, even if the keyboard is elsewhere now. A control since hidden or disabled is passed
    // over for the first one Tab reaches.
    QWidget *last = focusWidget();
    if (last == this
        || (last && isAncestorOf(last) && last->isVisibleTo(this) && last->isEnabled()))
        last->setFocus(Qt::OtherFocusReason);
    else
        firstFocusable(this)->setFocus(Qt::OtherFocusReason);
}

void ViewController::present(ViewController *controller, bool animated)
{
    // A screen that is already presented is refused, because it still belongs to another sheet.
    if (!controller || controller == this || controller->m_presenting)
        return;
    // Presenting from a covered screen stacks the sheet on the one already shown.
    ViewController *presenter = windowRoot();
    presenter->finishPresentationAnimation();
    while (presenter->m_presented) {
        presenter = presenter->m_presented;
        presenter->finishPresentationAnimation();
    }

    QWidget *host = presenter->window();
    // What to hide once the sheet lies over it: the presenter's own sheet, or else the presenter.
    // A presenter that is itself the window is left alone, since hiding it would hide the new
    // sheet with it.
    QPointer<QWidget> covered;
    if (presenter->m_presenting)
        covered = presenter->m_presenting->m_sheet;
    else if (presenter != host)
        covered = presenter;
    // Read before the transition begins, which turns the presenter to Disappearing.
    const bool showing = isShowing(presenter->m_appearance);

    controller->setParent(nullptr);
    auto *sheet = new Sheet(host, controller);
    presenter->m_presented = controller;
    presenter->m_sheet = sheet;
    controller->m_presenting = presenter;
    // Must come before the new screen takes the focus below; dismissPresented() gives the keyboard
    // back to this widget.
    if (QWidget *focus = QApplication::focusWidget(); focus && host->isAncestorOf(focus))
        presenter->m_coveredFocus = focus;

    if (showing) {
        presenter->beginAppearanceTransition(false, animated);
        controller->beginAppearanceTransition(true, animated);
    }
    sheet->show();
    sheet->raise();
    controller->setFocus(Qt::OtherFocusReason);

    QPointer<ViewController> from = presenter;
    QPointer<ViewController> to = controller;
    // Runs at once or after the slide. Guarded pointers are captured because either screen may be
    // deleted while the sheet is moving.
    auto done = [from, to, covered, showing] {
        if (covered)
            covered->hide();
        if (showing && from && to) {
            from->endAppearanceTransition();
            to->endAppearanceTransition();
        }
    };
    if (!animated || !showing || !host->isVisible()) {
        done();
        return;
    }
    auto *slide = new QPropertyAnimation(sheet, "pos", sheet);
    slide->setDuration(sheetDuration);
    // Slides up from the bottom edge: for an area at 0,30 of 800 by 600, from y = 629 (30 + 600 -
    // 1) to y = 30.
    slide->setStartValue(sheet->area().bottomLeft());
    slide->setEndValue(sheet->area().topLeft());
    slide->setEasingCurve(QEasingCurve::OutCubic);
    sheet->setSliding(true);
    connect(slide, &QPropertyAnimation::finished, sheet, [sheet, done] {
        sheet->setSliding(false);
        sheet->place();
        done();
    });
    presenter->m_sheetAnimation = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// Works from either side: a presenter takes away what it shows, and a presented screen asks its
// presenter to remove it. With sheets stacked, a screen in the middle removes the one above it.
// Without a presentation nothing happens.
void ViewController::dismiss(bool animated)
{
    ViewController *root = windowRoot();
    if (root->m_presented)
        root->dismissPresented(animated);
    else if (root->m_presenting)
        root->m_presenting->dismissPresented(animated);
}

void ViewController::dismissPresented(bool animated)
{
    // Settles this level and the ones above. If a dismissal was already sliding, its completion
    // clears m_presented here, and the check below then ends this second request.
    for (ViewController *p = this; p; p = p->m_presented)
        p->finishPresentationAnimation();
    QPointer<ViewController> presented = m_presented.data();
    if (!presented)
        return;
    // Sheets stacked above go away with this one.
    if (presented->m_presented)
        presented->dismissPresented(false);

    // Undoes the hiding done by present(), before the slide, so that the screen is visible behind
    // the leaving sheet.
    if (m_presenting && m_presenting->m_sheet)
        m_presenting->m_sheet->show();
    else if (this != window())
        show();
    // Read after the stacked sheets are gone. If A shows B and B shows C, dismissing from A first
    // brings B back without animation, so B counts as showing and can slide away itself.
    const bool showing = isShowing(presented->m_appearance);
    if (showing) {
        presented->beginAppearanceTransition(false, animated);
        beginAppearanceTransition(true, animated);
    }

    QPointer<ViewController> self = this;
    auto *sheet = static_cast<Sheet *>(m_sheet.data());
    auto done = [self, presented, sheet, showing] {
        if (showing && presented && self) {
            presented->endAppearanceTransition();
            self->endAppearanceTransition();
        }
        if (self) {
            self->m_presented = nullptr;
            self->m_sheet = nullptr;
            // Back where the keyboard was; when it was nowhere (a search opened from the menu
            // before anything had been clicked), into the screen that shows again, so that its
            // commands answer.
            if (self->m_coveredFocus)
                self->m_coveredFocus->setFocus(Qt::OtherFocusReason);
            else if (self->isVisible())
                self->takeKeyboardFocus();
        }
        if (presented)
            presented->m_presenting = nullptr;
        sheet->hide();
        // Deferred because this can run inside a signal of the sheet's own children, such as its
        // close action or the slide.
        sheet->deleteLater();
    };
    if (!animated || !showing || !sheet->isVisible()) {
        done();
        return;
    }
    auto *slide = new QPropertyAnimation(sheet, "pos", sheet);
    slide->setDuration(sheetDuration);
    slide->setStartValue(sheet->pos());
    slide->setEndValue(sheet->area().bottomLeft());
    slide->setEasingCurve(QEasingCurve::InCubic);
    sheet->setSliding(true);
    // The sheet is hidden when this slide ends, so unlike in present() it needs no final place().
    connect(slide, &QPropertyAnimation::finished, sheet, done);
    m_sheetAnimation = slide;
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void ViewController::finishPresentationAnimation()
{
    // Jumping to the end runs the completion at once, so the next request starts from a
    // settled state.
    if (m_sheetAnimation && m_sheetAnimation->state() == QAbstractAnimation::Running)
        m_sheetAnimation->setCurrentTime(m_sheetAnimation->totalDuration());
}

bool ViewController::isViewLoaded() const
{
    return m_loaded;
}

void ViewController::loadViewIfNeeded()
{
    if (m_loaded)
        return;
    // Set before the hook runs, so a nested call from viewDidLoad() does not load the view twice.
    m_loaded = true;
    viewDidLoad();
}

ViewController::Appearance ViewController::appearance() const
{
    return m_appearance;
}

// Announces a change that endAppearanceTransition() must complete. A repeated call in the same
// direction is ignored, while an opposite one turns the transition round: from Appearing straight
// to Disappearing, with no viewDidAppear() between. The container's hook runs before its child's.
void ViewController::beginAppearanceTransition(bool appearing, bool animated)
{
    loadViewIfNeeded();
    if (appearing == isShowing(m_appearance))
        return;
    m_appearance = appearing ? Appearance::Appearing : Appearance::Disappearing;
    m_transitionAnimated = animated;
    if (appearing)
        viewWillAppear(animated);
    else
        viewWillDisappear(animated);
    if (ViewController *child = childForAppearance())
        child->beginAppearanceTransition(appearing, animated);
}

// Completes the transition begun last, with the `animated` value given then. Without an open
// transition it returns before reaching the child, so an extra call is harmless.
void ViewController::endAppearanceTransition()
{
    if (m_appearance == Appearance::Appearing) {
        m_appearance = Appearance::Appeared;
        viewDidAppear(m_transitionAnimated);
    } else if (m_appearance == Appearance::Disappearing) {
        m_appearance = Appearance::Disappeared;
        viewDidDisappear(m_transitionAnimated);
    } else {
        return;
    }
    if (ViewController *child = childForAppearance())
        child->endAppearanceTransition();
}

void ViewController::viewDidLoad() { }
void ViewController::viewWillAppear(bool) { }
void ViewController::viewDidAppear(bool) { }
void ViewController::viewWillDisappear(bool) { }
void ViewController::viewDidDisappear(bool) { }

void ViewController::retranslate() { }

void ViewController::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A screen whose view is not loaded yet gets no retranslate() call.
    if (event->type() == QEvent::LanguageChange && m_loaded)
        retranslate();
}

// A plain screen forwards to nobody; a container overrides this to name the child that shares its
// appearance.
ViewController *ViewController::childForAppearance() const
{
    return nullptr;
}

// Sets only the controller link used by windowRoot() and the lookups above; the widget parent, and
// with it ownership, stays as it is.
void ViewController::adoptChild(ViewController *child)
{
    if (child)
        child->m_parentController = this;
}

void ViewController::releaseChild(ViewController *child)
{
    // A child that another container has adopted meanwhile keeps its new link.
    if (child && child->m_parentController == this)
        child->m_parentController = nullptr;
}

// Starts the appearance changes for replacing `from` by `to`, as far as the container's own state
// calls for them. True means the caller has to finish with endChildSwap(); false means that
// nothing is left for it to end. Either child may be null.
bool ViewController::beginChildSwap(ViewController *from, ViewController *to, bool animated)
{
    switch (m_appearance) {
    case Appearance::Appeared:
        if (from)
            from->beginAppearanceTransition(false, animated);
        if (to)
            to->beginAppearanceTransition(true, animated);
        return true;
    case Appearance::Appearing:
        // The new child finishes appearing together with this container.
        if (from) {
            // Closed at once, because the container's own endAppearanceTransition() will reach
            // only the child that childForAppearance() names by then.
            from->beginAppearanceTransition(false, animated);
            from->endAppearanceTransition();
        }
        if (to)
            to->beginAppearanceTransition(true, animated);
        return false;
    // `from` began to disappear with the container and is completed here for the same reason; `to`
    // gets no calls, as it will not be seen.
    case Appearance::Disappearing:
        if (from)
            from->endAppearanceTransition();
        return false;
    case Appearance::Disappeared:
        return false;
    }
    return false;
}

// Only for a swap where beginChildSwap() returned true; the old child is told that it is gone
// before the new one that it has appeared.
void ViewController::endChildSwap(ViewController *from, ViewController *to)
{
    if (from)
        from->endAppearanceTransition();
    if (to)
        to->endAppearanceTransition();
}

} // namespace kit
