// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "kit/NavigationBar.h"

#include "kit/Accessibility.h"
#include "kit/BarPainting.h"
#include "kit/ViewController.h"

#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWidgetAction>

#include <algorithm>
#include <utility>

namespace kit {

namespace {

// Shows the top screen's title between rows of buttons made from its actions, with a back button
// named after the previous screen. showItems() drops the old items, builds new ones, then colours
// and places them by hand, as the bar has no layout. Each button mirrors its action and triggers
// it when clicked, and a change to the action leads to a new layout. Widgets borrowed from widget
// actions are returned when the items are cleared, while the bar's own items are deleted.
constexpr int barHeight = 48;
constexpr int buttonHeight = 36;
constexpr int margin = 8;
constexpr int spacing = 4;
constexpr int padding = 10;
constexpr int iconExtent = 22;
constexpr int chevronWidth = 12;
constexpr int fixedSpace = 12;

// The buttons paint their text themselves, so a mnemonic mark would show up literally: "&Save"
// becomes "Save".
QString plainText(const QAction *action)
{
    QString text = action->text();
    text.remove(QLatin1Char('&'));
    return text;
}

// A flat bar button drawn in the bar's tint, with hover, pressed and keyboard-focus feedback.
class BarButton : public QAbstractButton
{
public:
    BarButton(QWidget *parent, bool back) : QAbstractButton(parent), m_back(back)
    {
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setAccessibleTraits(this, accessibleTraits(false));
    }

    // Meant to be called once for a button, since each call adds connections. The back button gets
    // no action, so the code below has to cope with none.
    void setAction(QAction *action)
    {
        m_action = action;
        connect(action, &QAction::changed, this, &BarButton::sync);
        connect(this, &QAbstractButton::clicked, action, &QAction::trigger);
        if (action->isCheckable()) {
            setAccessibleTraits(this, accessibleTraits(true));
            // The first traits were set before the action was known. A checkable action needs the
            // check box traits, and each toggle is announced because screen readers would not
            // notice it otherwise.
            connect(
                action, &QAction::toggled, this, [this] { notifyAccessibleStateChanged(this); });
        }
        sync();
    }

    void setTint(const QColor &tint)
    {
        QPalette palette = this->palette();
        palette.setColor(QPalette::ButtonText, tint);
        setPalette(palette);
        update();
    }

    // Has to add up the same widths paintEvent() uses, or text would be cut or gaps appear. An
    // icon alone takes 20 + 22 + 2 = 44 pixels; a text 40 wide after the chevron takes 20 + 18 +
    // 42 = 80. Anything narrower than the button height is widened to a square.
    QSize sizeHint() const override
    {
        int width = 2 * padding;
        if (m_back)
            width += chevronWidth + (text().isEmpty() ? 0 : 6);
        if (!icon().isNull())
            width += iconExtent + (text().isEmpty() ? 0 : 6);
        // A pixel to spare: the measured advance is rounded, and the painted text must not be
        // elided for want of a fraction.
        width += fontMetrics().horizontalAdvance(text()) + 2;
        return { qMax(width, buttonHeight), buttonHeight };
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // Return presses a bar button as Space does.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && isEnabled()) {
            click();
            return;
        }
        QAbstractButton::keyPressEvent(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QColor tint = palette().color(QPalette::ButtonText);
        if (!isEnabled())
            tint.setAlphaF(0.4f);
        const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
        // Pressing gives the stronger wash, hovering the weaker one, and a disabled button
        // neither.
        if (isEnabled() && (isDown() || testAttribute(Qt::WA_UnderMouse))) {
            QColor wash = tint;
            wash.setAlphaF(isDown() ? 0.28f : 0.15f);
            painter.setPen(Qt::NoPen);
            painter.setBrush(wash);
            painter.drawRoundedRect(frame, 6, 6);
        }
        // The window carries this attribute once focus has moved by keyboard, so pointer users see
        // no ring.
        if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            painter.setPen(QPen(tint, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(frame, 6, 6);
        }

        // `x` moves right past each part drawn, leaving the text whatever remains before the right
        // padding.
        int x = padding;
        const int middle = height() / 2;
        if (m_back) {
            QPainterPath chevron;
            chevron.moveTo(x + chevronWidth - 3, middle - 8);
            chevron.lineTo(x + 2, middle);
            chevron.lineTo(x + chevronWidth - 3, middle + 8);
            painter.setPen(QPen(tint, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            painter.drawPath(chevron);
            x += chevronWidth + 6;
        }
        if (!icon().isNull()) {
            // The back button has no action and counts as off.
            const bool on = m_action && m_action->isChecked();
            const QPixmap picture
                = tintedIcon(icon(), QSize(iconExtent, iconExtent), tint, devicePixelRatioF(), on);
            painter.drawPixmap(x, middle - iconExtent / 2, picture);
            x += iconExtent + 6;
        }
        if (!text().isEmpty()) {
            painter.setPen(tint);
            const QRect area(x, 0, width() - x - padding, height());
            painter.drawText(area, Qt::AlignVCenter | Qt::AlignLeft,
                fontMetrics().elidedText(text(), Qt::ElideRight, area.width()));
        }
    }

private:
    // Its action clicks; an item whose action can be switched on says whether it is, as a
    // check box, the role whose state screen readers speak (Qt has no toggle button role).
    AccessibleTraits accessibleTraits(bool checkable)
    {
        AccessibleTraits traits;
        traits.role = checkable ? QAccessible::CheckBox : QAccessible::Button;
        traits.press = [this] { click(); };
        if (checkable)
            traits.checked = [this] { return m_action && m_action->isChecked(); };
        return traits;
    }

    // Copies the action's state to the button, once at the start and again on each change. It also
    // sets the visibility, which shows a new button in a bar that is already on screen.
    void sync()
    {
        if (!m_action)
            return;
        setText(plainText(m_action));
        setIcon(m_action->icon());
        setToolTip(m_action->toolTip());
        // A button with only an icon is read out by its tooltip, as it would otherwise have no
        // name.
        setAccessibleName(
            plainText(m_action).isEmpty() ? m_action->toolTip() : plainText(m_action));

        setEnabled(m_action->isEnabled());
        setVisible(m_action->isVisible());
        updateGeometry();
        update();
    }

    bool m_back;
    // Becomes null if the action is deleted first, since the button may outlive it for a while.
    QPointer<QAction> m_action;
};

} // namespace

// The top screen's title. It is given all the room between the items and measures its text only
// when it paints or is asked where it draws: bars are laid out long before most of them are
// first seen, and measuring is what loads the title's font.
class NavigationBarTitle : public QWidget
{
public:
    explicit NavigationBarTitle(QWidget *bar) : QWidget(bar)
    {
        AccessibleTraits traits;
        traits.role = QAccessible::StaticText;
        setAccessibleTraits(this, std::move(traits));
    }

    QString text() const { return m_text; }
    // No new layout is needed: the title's room depends on the items beside it, not on its text.
    void setText(const QString &text)
    {
        if (text == m_text)
            return;
        m_text = text;
        setAccessibleName(text);
        update();
    }

    // In the bar's coordinates. The text is centred on the whole bar and shifted only as far as
    // its room demands. In a bar 400 wide with room from 60 to 260, a text 100 wide sits centred
    // at 150, while one 150 wide would start at 125 and is moved to 110 to end at 260.
    QRect textRect() const
    {
        const int wanted = fontMetrics().horizontalAdvance(m_text) + 4;
        const int textWidth = qMin(wanted, width());
        const int low = x();
        const int high = x() + width();
        const int left
            = qBound(low, (parentWidget()->width() - textWidth) / 2, qMax(low, high - textWidth));
        return { left, y(), textWidth, height() };
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_text.isEmpty())
            return;
        // textRect() speaks in the bar's coordinates, the painter in this widget's own.
        const QRect area = textRect().translated(-pos());
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(
            area, Qt::AlignCenter, fontMetrics().elidedText(m_text, Qt::ElideRight, area.width()));
    }

private:
    QString m_text;
};

namespace {

// A plain widget has no valid size hint. The spaces made for separators are such widgets, so their
// fixed size is read from the minimum size.
QSize itemSize(const QWidget *item)
{
    const QSize hint = item->sizeHint();
    return hint.isValid() ? hint : item->minimumSize();
}

} // namespace

NavigationBar::NavigationBar(QWidget *parent)
    : QWidget(parent), m_appearance(BarAppearance::navigationBar()),
      m_title(new NavigationBarTitle(this)), m_back(new BarButton(this, true))
{
    setObjectName(QStringLiteral("kit.navigationBar"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_title->setFont(scaledFont(font(), 1.3, QFont::DemiBold));
    m_back->setFont(scaledFont(font(), 1.2));
    // Hidden explicitly, so that relayout() passes over it until showItems() has a previous
    // screen.
    m_back->hide();
    connect(m_back, &QAbstractButton::clicked, this, &NavigationBar::backClicked);
    applyColors();
}

QColor NavigationBar::tintColor() const
{
    return m_appearance.tintColor.isValid() ? m_appearance.tintColor
                                            : palette().color(QPalette::Highlight);
}

QColor NavigationBar::barTintColor() const
{
    return m_appearance.barTintColor.isValid() ? m_appearance.barTintColor
                                               : palette().color(QPalette::Window);
}

QColor NavigationBar::titleColor() const
{
    // The palette's text colour may be dark, so the black style brings its own white.
    return m_appearance.barStyle == BarStyle::Black ? QColor(Qt::white)
                                                    : palette().color(QPalette::WindowText);
}

BarStyle NavigationBar::barStyle() const
{
    return m_appearance.barStyle;
}

QString NavigationBar::title() const
{
    return m_title->text();
}

QRect NavigationBar::titleRect() const
{
    return m_title->textRect();
}

QAbstractButton *NavigationBar::backButton() const
{
    return m_back;
}

// Null for an action not shown, and also for separators and widget actions, which get no button of
// their own.
QAbstractButton *NavigationBar::buttonForAction(QAction *action) const
{
    return m_buttons.value(action);
}

QString NavigationBar::fallbackBackTitle()
{
    return tr("返回");
}

void NavigationBar::showItems(const ViewController *top, const ViewController *previous)
{
    // The old items go first, so borrowed widgets are back with their actions before makeItems()
    // asks for widgets again.
    clearItems();
    m_title->setText(top ? top->title() : QString());
    if (previous) {
        // The previous screen's own back text comes first, then its title, then the general word,
        // so a visible back button is given a text to show.
        m_backTitle = previous->backButtonTitle();
        if (m_backTitle.isEmpty())
            m_backTitle = previous->title();
        if (m_backTitle.isEmpty())
            m_backTitle = fallbackBackTitle();
    }
    m_back->setVisible(previous != nullptr);
    if (top) {
        m_left = makeItems(top->leftBarActions());
        m_right = makeItems(top->rightBarActions());
    }
    // New buttons have no tint until this runs, and placing them needs the back button's
    // visibility settled above.
    applyColors();
    relayout();
}

void NavigationBar::clearItems()
{
    // Buttons go later; until then their actions must not show them again.
    for (auto it = m_buttons.cbegin(); it != m_buttons.cend(); ++it)
        disconnect(it.key(), nullptr, it.value(), nullptr);
    // Deletion is deferred because a click on one of these buttons may have led here, and the
    // button must survive until its click has returned. Hiding takes effect at once.
    for (QWidget *item : std::as_const(m_left) + m_right) {
        if (!isBorrowed(item))
            item->deleteLater();
        item->hide();
    }
    // Custom widgets belong to their actions: hand them back.
    for (const auto &[action, widget] : std::as_const(m_borrowed)) {
        // Either may have been deleted while it was on loan.
        if (action && widget)
            action->releaseWidget(widget);
    }
    m_borrowed.clear();
    m_left.clear();
    m_right.clear();
    m_buttons.clear();
}

bool NavigationBar::isBorrowed(const QWidget *item) const
{
    return std::any_of(m_borrowed.cbegin(), m_borrowed.cend(),
        [item](const auto &entry) { return entry.second == item; });
}

// Returns the widgets in the order of the actions, skipping null actions and widget actions that
// supply no widget. Children added to a visible bar stay hidden until shown, so each branch sets
// the visibility itself.
QList<QWidget *> NavigationBar::makeItems(const QList<QAction *> &actions)
{
    QList<QWidget *> items;
    for (QAction *action : actions) {
        if (!action)
            continue;
        if (action->isSeparator()) {
            auto *space = new QWidget(this);
            space->setFixedSize(fixedSpace, fixedSpace);
            space->show();
            items.append(space);
        } else if (auto *widgetAction = qobject_cast<QWidgetAction *>(action)) {
            if (QWidget *widget = widgetAction->requestWidget(this)) {
                widget->setVisible(action->isVisible());
                m_borrowed.append({ widgetAction, widget });
                items.append(widget);
            }
        } else {
            auto *button = new BarButton(this, false);
            button->setFont(scaledFont(font(), 1.2));
            button->setAction(action);
            m_buttons.insert(action, button);
            // Tied to the button, so that they end with the items shown.
            connect(action, &QObject::destroyed, button, [this, action, button] {
                // By now the pointer serves only as a key. Removing it keeps clearItems() from
                // touching a deleted action; the hidden button stays in its row until then, and
                // relayout() skips it.
                m_buttons.remove(action);
                button->hide();
                relayout();
            });
            // Connected after setAction() has connected sync(), and Qt calls slots in that order,
            // so the button has its new text and visibility before it is measured.
            connect(action, &QAction::changed, button, [this] { relayout(); });
            items.append(button);
        }
    }
    return items;
}

void NavigationBar::applyColors()
{
    const QColor tint = tintColor();
    // The casts hold because the back button and every entry of m_buttons are created as BarButton
    // in this file.
    static_cast<BarButton *>(m_back)->setTint(tint);
    for (QAbstractButton *button : std::as_const(m_buttons))
        static_cast<BarButton *>(button)->setTint(tint);
    QPalette titlePalette = m_title->palette();
    titlePalette.setColor(QPalette::WindowText, titleColor());
    m_title->setPalette(titlePalette);
    update();
}

// Places everything by hand from both edges inwards, and has to run after any change of size, text
// or visibility. It tests isHidden() rather than isVisible(), so it also works before the bar
// itself is shown.
void NavigationBar::relayout()
{
    const int h = height();
    if (!m_back->isHidden()) {
        // Like a phone bar, a long previous title gives way to the short fallback.
        m_back->setText(m_backTitle);
        if (m_back->sizeHint().width() > width() / 3)
            m_back->setText(fallbackBackTitle());
        // Said in full even when the bar shows the short fallback.
        m_back->setAccessibleName(m_backTitle == fallbackBackTitle()
                ? m_backTitle
                : QStringLiteral("%1 %2").arg(fallbackBackTitle(), m_backTitle));
    }

    // The back button comes first when it is shown. With a width of 80 it takes 8 to 88, and the
    // next item starts at 92. An item 36 high in a bar 48 high sits at 6.
    int left = margin;
    QList<QWidget *> leftItems { m_back };
    leftItems += m_left;
    for (QWidget *item : std::as_const(leftItems)) {
        if (item->isHidden())
            continue;
        const QSize size = itemSize(item);
        item->setGeometry(left, (h - size.height()) / 2, size.width(), size.height());
        left += size.width() + spacing;
    }
    int right = width() - margin;
    // Filled from the edge inwards, so the first right action ends up outermost. In a bar 400
    // wide, an item 44 wide starts at 348 and the next one ends at 344.
    for (QWidget *item : std::as_const(m_right)) {
        if (item->isHidden())
            continue;
        const QSize size = itemSize(item);
        right -= size.width();
        item->setGeometry(right, (h - size.height()) / 2, size.width(), size.height());
        right -= spacing;
    }

    // The title takes the room between the items and finds its place in it when it paints.
    const int low = left + spacing;
    const int high = right - spacing;
    // When the items meet or overlap, the title's width becomes 0 instead of negative.
    m_title->setGeometry(low, 0, qMax(0, high - low), h);
}

QSize NavigationBar::sizeHint() const
{
    return { 320, barHeight };
}

QSize NavigationBar::minimumSizeHint() const
{
    // No minimum width, so a crowded bar never keeps its window from shrinking.
    return { 0, barHeight };
}

bool NavigationBar::event(QEvent *event)
{
    // Qt posts this to a parent without a layout when a visible child's size hint changes, which
    // is how borrowed widgets that grow or shrink get placed anew.
    if (event->type() == QEvent::LayoutRequest)
        relayout();
    return QWidget::event(event);
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), barTintColor());
    // A custom bar colour gets a line of its own darker shade, the default one the palette's.
    const QColor hairline = m_appearance.barTintColor.isValid() ? barTintColor().darker(115)
                                                                : palette().color(QPalette::Mid);
    painter.fillRect(QRect(0, height() - 1, width(), 1), hairline);
}

void NavigationBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

void NavigationBar::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Colours not set in the appearance come from the palette. applyColors() changes only the
    // children's palettes, so it does not lead back here.
    if (event->type() == QEvent::PaletteChange)
        applyColors();
    // The short back title is ours, in the interface's language.
    if (event->type() == QEvent::LanguageChange && !m_back->isHidden())
        relayout();
}

} // namespace kit
