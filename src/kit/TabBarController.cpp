// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/TabBarController.h"

#include "kit/Accessibility.h"
#include "kit/BarAppearance.h"
#include "kit/BarPainting.h"
#include "kit/NavigationController.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QStackedWidget>
#include <QVBoxLayout>

#include <cmath>
#include <utility>

namespace kit {

namespace {

// Shows one of several screens at a time above a bar of tabs, and keeps pages, buttons and
// keyboard commands in step through one index. A click on another tab travels from the button
// group through TabBar's signal to the controller, a keyboard command through canPerform() and
// selectTab(); both end in setSelectedIndex(), which swaps the page and announces the new index.
// Button, command and controller at the same position belong together, so setViewControllers()
// rebuilds the first two whenever the list changes. The bar's visibility depends on the screen
// shown inside the selected tab.
constexpr int minimumBarHeight = 50;
constexpr int iconExtent = 24;
constexpr int minimumTabWidth = 120;

// The slot behind lastTabKeyCommand(): empty until the first tab command, then never cleared.
QKeySequence &lastTabCommandSlot()
{
    // One slot for the whole process, shared by all controllers. It is handed out by reference
    // because selectTab() assigns through it.
    static QKeySequence slot;
    return slot;
}

// The position a tab command names, from its shortcut ("Ctrl+2" is 2; "Ctrl+1, Ctrl+2" for a
// twelfth tab is 12); 0 when the shortcut names none.
int tabPosition(const QKeySequence &shortcut)
{
    QString digits;
    for (int i = 0; i < shortcut.count(); ++i) {
        const QKeyCombination key = shortcut[i];
        // The modifiers must be exactly Ctrl: "Ctrl+Shift+2" names no tab, and one unsuitable
        // chord rejects the whole sequence.
        if (key.keyboardModifiers() != Qt::ControlModifier || key.key() < Qt::Key_0
            || key.key() > Qt::Key_9)
            return 0;
        digits += QChar(u'0' + (key.key() - Qt::Key_0));
    }
    bool ok = false;
    const int position = digits.toInt(&ok);
    // An empty shortcut leaves no digits, so the conversion fails; "Ctrl+0" converts to 0. Both
    // give 0, which callers take as no tab.
    return ok && position > 0 ? position : 0;
}

// One tab of the bar, painted entirely here. It takes its colours and height from the bar, which
// is also its parent and so outlives it.
class TabButton : public QAbstractButton
{
public:
    TabButton(TabBar *bar) : QAbstractButton(bar), m_bar(bar)
    {
        setCheckable(true);
        setAttribute(Qt::WA_Hover);
        // Focus comes by the Tab key only, so a mouse click does not take the keyboard away from
        // the page.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        // A page tab, selected while checked; its action clicks, so that the page follows.
        AccessibleTraits traits;
        traits.role = QAccessible::PageTab;
        traits.selected = [this] { return isChecked(); };
        traits.press = [this] { click(); };
        setAccessibleTraits(this, std::move(traits));
    }

    QSize sizeHint() const override
    {
        // 32 leaves 16 pixels on each side. A title 60 wide with an icon asks for 60 + 32 + 24 + 8
        // = 124; without the icon it would be 92, raised to the minimum of 120.
        int width = fontMetrics().horizontalAdvance(text()) + 32;
        if (!icon().isNull())
            width += iconExtent + 8;
        return { qMax(width, minimumTabWidth), m_bar->sizeHint().height() };
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Return opens the focused tab as Space does; the arrows move along the bar.
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            // Returning without the base class leaves the event accepted, so Return does not
            // travel on to a parent widget.
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor color = isChecked() ? m_bar->selectedTintColor() : m_bar->unselectedColor();
        const QRectF frame = QRectF(rect()).adjusted(4, 4, -4, -4);
        // The wash is painted first, so that the focus ring, icon and title lie on top of it. A
        // pressed tab gets twice the opacity of a hovered one.
        if (isDown() || testAttribute(Qt::WA_UnderMouse)) {
            QColor wash = palette().color(QPalette::WindowText);
            wash.setAlphaF(isDown() ? 0.12f : 0.06f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(wash);
            painter.drawRoundedRect(frame, 8, 8);
        }
        // Qt sets this window attribute once the user moves focus by keyboard, so the ring stays
        // away while only the mouse is used.
        if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            painter.setPen(QPen(m_bar->selectedTintColor(), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(frame, 8, 8);
        }

        // Icon beside the title, the pair centred, as tablet tab bars lay them out.
        // Rounded up: a width rounded down would cut the title's last letter ("Le…").
        const int textWidth
            = qMin(int(std::ceil(QFontMetricsF(font()).horizontalAdvance(text()))), width() - 16);
        const bool hasIcon = !icon().isNull();
        const int contentWidth = textWidth + (hasIcon ? iconExtent + 8 : 0);
        // In a tab 120 wide with a title of 60 and an icon, the content is 92 wide: the icon
        // starts at 14 and the title at 46.
        int x = (width() - contentWidth) / 2;
        if (hasIcon) {
            painter.drawPixmap(x, (height() - iconExtent) / 2,
                tintedIcon(icon(), QSize(iconExtent, iconExtent), color, devicePixelRatioF(),
                    isChecked()));
            x += iconExtent + 8;
        }
        painter.setPen(color);
        // Elision acts only when the title was capped above at the tab's width less 16.
        painter.drawText(QRect(x, 0, textWidth, height()), Qt::AlignVCenter | Qt::AlignLeft,
            fontMetrics().elidedText(text(), Qt::ElideRight, textWidth));
    }

private:
    TabBar *m_bar;
};

} // namespace

// The title font is read once, here; buttons made later by setItems() use this stored copy.
TabBar::TabBar(QWidget *parent)
    : QWidget(parent), m_group(new QButtonGroup(this)),
      m_titleFont(BarAppearance::tabBarItem().titleFont.value_or(font()))
{
    setObjectName(QStringLiteral("kit.tabBar"));
    AccessibleTraits traits;
    traits.role = QAccessible::PageTabList;
    traits.name = [] { return tr("标签栏"); };
    setAccessibleTraits(this, std::move(traits));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(8, 0, 8, 0);
    layout->setSpacing(4);
    // Two stretches with the buttons inserted between them keep the row centred.
    layout->addStretch();
    layout->addStretch();
    m_group->setExclusive(true);
    // idClicked comes from clicks, not from setChecked(), so setCurrentIndex() can check a button
    // without being reported back as a user's choice.
    connect(m_group, &QButtonGroup::idClicked, this, &TabBar::tabClicked);
}

int TabBar::count() const
{
    return int(m_buttons.size());
}

QAbstractButton *TabBar::button(int index) const
{
    // value() returns nullptr for an index outside the list, which setCurrentIndex() and setItem()
    // rely on.
    return m_buttons.value(index);
}

int TabBar::currentIndex() const
{
    // The group's ids are the positions given in setItems(); the result is -1 when no button is
    // checked.
    return m_group->checkedId();
}

void TabBar::setCurrentIndex(int index)
{
    QAbstractButton *before = m_group->checkedButton();
    // The group is exclusive, so checking one button unchecks the former. An index without a
    // button, such as -1, leaves the checked state as it was.
    if (QAbstractButton *selected = button(index))
        selected->setChecked(true);
    for (QAbstractButton *other : std::as_const(m_buttons))
        other->update();
    QAbstractButton *after = m_group->checkedButton();
    // Compared by button, so selecting the tab that is already checked sends no accessibility
    // notice.
    if (after != before) {
        notifyAccessibleStateChanged(before);
        notifyAccessibleStateChanged(after);
    }
}

QColor TabBar::selectedTintColor() const
{
    // An invalid colour means "follow the palette", so passing QColor() to the setter brings the
    // highlight colour back.
    return m_selectedTint.isValid() ? m_selectedTint : palette().color(QPalette::Highlight);
}

void TabBar::setSelectedTintColor(const QColor &color)
{
    m_selectedTint = color;
    for (QAbstractButton *button : std::as_const(m_buttons))
        button->update();
}

QColor TabBar::unselectedColor() const
{
    QColor color = palette().color(QPalette::WindowText);
    color.setAlphaF(0.6f);
    return color;
}

QFont TabBar::titleFont() const
{
    return m_titleFont;
}

// Replaces all the buttons, and with them the checked state: the caller must call
// setCurrentIndex() afterwards, as setViewControllers() does. Deleted buttons leave the layout and
// the group by themselves.
void TabBar::setItems(const QStringList &titles, const QList<QIcon> &icons)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    auto *row = static_cast<QHBoxLayout *>(layout());
    for (int i = 0; i < titles.size(); ++i) {
        auto *button = new TabButton(this);
        button->setFont(m_titleFont);
        m_group->addButton(button, i);
        // Layout position 0 is the leading stretch, so three tabs occupy 1 to 3 and the trailing
        // stretch ends up at 4.
        row->insertWidget(i + 1, button);
        m_buttons.append(button);
        // Must follow the append, because setItem() finds the button through m_buttons. A list of
        // icons shorter than the titles gives null icons for the rest.
        setItem(i, titles.at(i), icons.value(i));
    }
    equalizeWidths();
}

void TabBar::equalizeWidths()
{
    // Equal widths, so the selection does not seem to shift the row; a title that changes (the
    // interface's language) widens them all.
    int width = 0;
    // Hints of 120, 124 and 140 give every tab a minimum of 140. The hints depend on title and
    // icon, not on the minimum set before, so the tabs can also become narrower again.
    for (QAbstractButton *button : std::as_const(m_buttons))
        width = qMax(width, button->sizeHint().width());
    for (QAbstractButton *button : std::as_const(m_buttons))
        button->setMinimumWidth(width);
}

void TabBar::setItem(int index, const QString &title, const QIcon &icon)
{
    if (QAbstractButton *item = button(index)) {
        item->setText(title);
        item->setIcon(icon);
        item->setAccessibleName(title);
        item->updateGeometry();
        equalizeWidths();
    }
}

QSize TabBar::sizeHint() const
{
    const int height = qMax(minimumBarHeight, QFontMetrics(m_titleFont).height() + 22);
    return { 320, height };
}

void TabBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.fillRect(QRect(0, 0, width(), 1), palette().color(QPalette::Mid));
}

TabBarController::TabBarController(QWidget *parent)
    : ViewController(parent), m_pages(new QStackedWidget(this)), m_tabBar(new TabBar(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The stretch factor gives the pages all the height that the bar, fixed to its hint, does not
    // use.
    layout->addWidget(m_pages, 1);
    layout->addWidget(m_tabBar);
    connect(m_tabBar, &TabBar::tabClicked, this, &TabBarController::tabClicked);
}

QList<ViewController *> TabBarController::viewControllers() const
{
    return m_controllers;
}

// Takes over the controllers given and deletes those no longer listed, so callers must not keep
// using a controller they leave out. Controllers in both lists keep their page and connections.
void TabBarController::setViewControllers(const QList<ViewController *> &controllers)
{
    // Null entries, the controller itself and repeats are dropped, so positions can differ from
    // those passed in: [a, null, b, a] becomes [a, b].
    QList<ViewController *> list;
    for (ViewController *controller : controllers) {
        if (controller && controller != this && !list.contains(controller))
            list.append(controller);
    }
    // Read before m_controllers is replaced, since the lookup applies m_selected to that list.
    ViewController *oldSelected = selectedViewController();
    const QList<ViewController *> old = m_controllers;
    m_controllers = list;

    QStringList titles;
    QList<QIcon> icons;
    for (ViewController *controller : std::as_const(list)) {
        titles.append(controller->tabBarTitle());
        icons.append(controller->tabBarIcon());
        // Only newcomers are adopted and connected; connecting a controller that stays would make
        // each change of its item run refreshItem() twice.
        if (old.contains(controller))
            continue;
        adoptChild(controller);
        m_pages->addWidget(controller);
        connect(controller, &ViewController::tabBarItemChanged, this,
            [this, controller] { refreshItem(controller); });
        // Moves inside a tab that is not selected are ignored, as they must not show or hide the
        // bar over another page. The screen from the signal is passed on, so the bar is judged by
        // it and not by the current top.
        if (auto *navigation = qobject_cast<NavigationController *>(controller)) {
            auto follow = [this, navigation](ViewController *shown) {
                if (navigation == selectedViewController())
                    updateTabBarVisibility(shown);
            };
            connect(navigation, &NavigationController::willShowViewController, this, follow);
            connect(navigation, &NavigationController::didShowViewController, this, follow);
        }
    }
    m_tabBar->setItems(titles, icons);
    rebuildTabCommands();

    // The selection is kept by position, not by controller. With index 1 selected, a new list of
    // two keeps 1, whichever controller is there; a list of one falls back to 0, and an empty list
    // gives -1.
    int index = m_selected >= 0 && m_selected < list.size() ? m_selected : 0;
    if (list.isEmpty())
        index = -1;
    ViewController *selected = index >= 0 ? list.at(index) : nullptr;
    const bool indexChanged = index != m_selected;
    m_selected = index;
    // Page and index can change separately. Going from [a, b] with b selected to [b] moves the
    // index from 1 to 0 without a swap; putting another controller at the same index swaps without
    // a signal.
    if (selected != oldSelected) {
        const bool end = beginChildSwap(oldSelected, selected, false);
        if (selected)
            m_pages->setCurrentWidget(selected);
        if (end)
            endChildSwap(oldSelected, selected);
    }
    m_tabBar->setCurrentIndex(index);
    updateTabBarVisibility();

    // Done after the swap, so the screen that leaves is still alive and in the stack while it is
    // replaced. Its signals are cut first, and deleteLater() lets code of its own that may still
    // be running finish.
    for (ViewController *controller : old) {
        if (list.contains(controller))
            continue;
        disconnect(controller, nullptr, this, nullptr);
        m_pages->removeWidget(controller);
        releaseChild(controller);
        controller->deleteLater();
    }
    if (indexChanged)
        emit selectedIndexChanged(index);
}

int TabBarController::selectedIndex() const
{
    return m_selected;
}

void TabBarController::setSelectedIndex(int index)
{
    // An invalid or unchanged index switches nothing and emits nothing; the bar is only set back
    // to the real selection.
    if (index < 0 || index >= m_controllers.size() || index == m_selected) {
        m_tabBar->setCurrentIndex(m_selected);
        return;
    }
    ViewController *from = selectedViewController();
    ViewController *to = m_controllers.at(index);
    // Read before the swap: hiding the old screen moves the keyboard on by itself.
    QWidget *focus = QApplication::focusWidget();
    const bool focusOnBar = focus && m_tabBar->isAncestorOf(focus);
    // No focus at all counts as being here, so the new page may take the keyboard; focus in a
    // widget elsewhere is left alone.
    const bool focusHere = !focus || focus == this || isAncestorOf(focus);
    const bool end = beginChildSwap(from, to, false);
    m_pages->setCurrentWidget(to);
    // Must precede updateTabBarVisibility(), which finds the selected controller through
    // m_selected.
    m_selected = index;
    m_tabBar->setCurrentIndex(index);
    updateTabBarVisibility();
    if (end)
        endChildSwap(from, to);
    // The bar may just have been hidden for the new page. Focus that was on it then falls to the
    // second branch, since the bar lies inside this widget and focusHere is true as well.
    if (isVisible() && focusOnBar && m_tabBar->isVisible())
        m_tabBar->button(index)->setFocus(Qt::OtherFocusReason);
    else if (isVisible() && focusHere)
        to->takeKeyboardFocus();
    // Emitted last, so listeners find page, bar and index already in agreement.
    emit selectedIndexChanged(index);
}

void TabBarController::takeKeyboardFocus()
{
    if (ViewController *selected = selectedViewController())
        selected->takeKeyboardFocus();
    else
        ViewController::takeKeyboardFocus();
}

ViewController *TabBarController::selectedViewController() const
{
    // Gives nullptr while m_selected is -1, that is, with no tabs.
    return m_controllers.value(m_selected);
}

TabBar *TabBarController::tabBar() const
{
    return m_tabBar;
}

QColor TabBarController::selectedTintColor() const
{
    return m_tabBar->selectedTintColor();
}

void TabBarController::setSelectedTintColor(const QColor &color)
{
    m_tabBar->setSelectedTintColor(color);
}

ViewController *TabBarController::childForAppearance() const
{
    return selectedViewController();
}

void TabBarController::refreshItem(ViewController *controller)
{
    const int index = int(m_controllers.indexOf(controller));
    if (index >= 0) {
        // The commands carry the tab titles as their text, so they are rebuilt along with the
        // button.
        m_tabBar->setItem(index, controller->tabBarTitle(), controller->tabBarIcon());
        rebuildTabCommands();
    }
}

void TabBarController::rebuildTabCommands()
{
    // Made anew from the tabs as they are now, so that no command outlives its tab.
    qDeleteAll(m_tabCommands);
    m_tabCommands.clear();
    for (int i = 0; i < m_controllers.size(); ++i) {
        const QString position = QString::number(i + 1);
        QString title = m_controllers.at(i)->tabBarTitle();
        if (title.isEmpty())
            title = QStringLiteral("Tab ") + position;
        auto *command = new QAction(title, this);
        QStringList keys;
        // One chord for each digit: the third tab gets "Ctrl+3", the twelfth "Ctrl+1, Ctrl+2", the
        // form tabPosition() reads back.
        for (QChar digit : position)
            keys.append(QStringLiteral("Ctrl+") + digit);
        command->setShortcut(QKeySequence::fromString(keys.join(QStringLiteral(", "))));
        // The shortcut works only while the focus is in this widget or its children, and needs the
        // addAction() below to be attached to the widget at all.
        command->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(command, &QAction::triggered, this, [this, command] {
            if (canPerform(command))
                selectTab(command);
        });
        addAction(command);
        m_tabCommands.append(command);
    }
}

QList<QAction *> TabBarController::tabCommands() const
{
    return m_tabCommands;
}

QKeySequence TabBarController::lastTabKeyCommand()
{
    return lastTabCommandSlot();
}

void TabBarController::selectTab(QAction *command)
{
    if (!command)
        return;
    // Recorded before the switch, so listeners to selectedIndexChanged already see the new
    // command. It is recorded even when the position turns out to have no tab.
    lastTabCommandSlot() = command->shortcut();
    const int position = tabPosition(command->shortcut());
    // Commands count from 1 and indexes from 0: "Ctrl+2" selects index 1.
    if (position > 0 && position <= m_controllers.size())
        setSelectedIndex(position - 1);
}

bool TabBarController::canPerform(QAction *command) const
{
    // Commands that are not this controller's own, and null, are not restricted here.
    if (!command || !m_tabCommands.contains(command))
        return true;
    const QKeySequence &last = lastTabCommandSlot();
    // A repeat of the last command is refused only while its tab is still the selected one:
    // after a click has moved elsewhere, the same keys must take the user back.
    if (last.isEmpty() || command->shortcut() != last)
        return true;
    // After "Ctrl+2" the selected index is 1, and 2 - 1 equals it, so a repeat is refused. Once a
    // click has selected index 0, the same keys are allowed again.
    return tabPosition(last) - 1 != m_selected;
}

void TabBarController::showSearch()
{
    emit searchRequested();
}

void TabBarController::searchCommandWithSender(QObject *)
{
    emit searchRequested();
}

void TabBarController::tabClicked(int index)
{
    // The selected tab clicked again goes back to its first screen.
    if (index == m_selected) {
        m_tabBar->setCurrentIndex(m_selected);
        if (auto *navigation = qobject_cast<NavigationController *>(selectedViewController()))
            navigation->popToRootViewController(true);
        return;
    }
    setSelectedIndex(index);
}

void TabBarController::updateTabBarVisibility(ViewController *shownTop)
{
    auto *navigation = qobject_cast<NavigationController *>(selectedViewController());
    // Without a screen passed in, the top of the selected navigation controller decides.
    ViewController *top
        = shownTop ? shownTop : (navigation ? navigation->topViewController() : nullptr);
    // The bar is hidden only for a screen inside a navigation controller that asks for it; a plain
    // page, or no page, keeps it visible.
    m_tabBar->setVisible(!(navigation && top && top->hidesBottomBarWhenPushed()));
    // Lay out now: a transition about to start snapshots the screens at their final size.
    layout()->activate();
}

} // namespace kit
