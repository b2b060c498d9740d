// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "favorites/KZORFavoritesTableView.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {

// How far a press must move before it counts as a swipe, and how much more it must go across
// than down.
constexpr qreal swipeThreshold = 10;
// A press moved 12 left and 5 down is a swipe, as 12 is more than 10; one moved 12 left and 7 down
// is not yet one, as 12 is less than 14.
constexpr qreal acrossOverDown = 2;
constexpr int revealDuration = 180;
constexpr int fadeDuration = 250;
// Trackpad scrolling sideways: how far two fingers go to uncover the button, and the pause
// that ends one gesture.
constexpr qreal wheelThreshold = 40;
constexpr int wheelPauseMs = 250;

} // namespace

QString KZORFavoritesTableView::deleteConfirmationTitle()
{
    return tr("取消收藏");
}

// The button is a child of the viewport, so it shares the coordinates visualRect() gives and can
// lie over a row.
KZORFavoritesTableView::KZORFavoritesTableView(QWidget *parent)
    : RVQuestionListView(parent), m_deleteButton(new QPushButton(viewport())),
      m_wheelPause(new QTimer(this))
{
    m_deleteButton->setObjectName(QStringLiteral("deleteConfirmationButton"));
    m_deleteButton->setText(deleteConfirmationTitle());
    m_deleteButton->setAccessibleName(deleteConfirmationTitle());
    m_deleteButton->setCursor(Qt::PointingHandCursor);
    m_deleteButton->setFocusPolicy(Qt::StrongFocus);
    m_deleteButton->setStyleSheet(QStringLiteral(
        "QPushButton { background: #ff3b30; color: white; border: none; font-size: 16px; }"
        "QPushButton:pressed { background: #d0302a; }"
        "QPushButton:focus { border: 2px solid white; }"));
    m_deleteButton->hide();
    // While the button has the focus its keys go to it and not to the list, so eventFilter() looks
    // at them first.
    m_deleteButton->installEventFilter(this);
    connect(m_deleteButton, &QPushButton::clicked, this, &KZORFavoritesTableView::confirm);

    m_wheelPause->setSingleShot(true);
    m_wheelPause->setInterval(wheelPauseMs);
    // Drops an unfinished sum, so that two short sideways movements with a pause between them do
    // not add up to one gesture.
    connect(m_wheelPause, &QTimer::timeout, this, [this] { m_wheelSum = 0; });
}

void KZORFavoritesTableView::revealDeleteButton(int row, bool animated)
{
    if (!model() || row < 0 || row >= model()->rowCount())
        return;
    // Another row's button is shut first, so the new one opens from nothing. The same row keeps
    // its width: after a swipe to 60 the slide goes on from 60 to 100. The new row is stored after
    // this call because setReveal(0) may set it to -1.
    if (row != m_revealedRow)
        setReveal(0);
    m_revealedRow = row;
    setCurrentIndex(model()->index(row, 0));
    scrollTo(model()->index(row, 0));
    if (animated)
        animateReveal(deleteButtonWidth);
    else
        setReveal(deleteButtonWidth);
    m_deleteButton->setFocus(Qt::OtherFocusReason);
}

void KZORFavoritesTableView::setModel(QAbstractItemModel *model)
{
    // Otherwise resets and removals in the old model would still cover a button that stands over a
    // row of the new one.
    if (this->model())
        disconnect(this->model(), nullptr, this, nullptr);
    RVQuestionListView::setModel(model);
    if (!model)
        return;
    // The about-to signals come while the row numbers still hold. There is no slide here, as it
    // would go on over whichever row moves into that place.
    const auto coverAtOnce = [this] { hideDeleteButton(false); };
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, coverAtOnce);
    connect(model, &QAbstractItemModel::rowsAboutToBeRemoved, this, coverAtOnce);
    connect(model, &QAbstractItemModel::rowsAboutToBeInserted, this, coverAtOnce);
    connect(model, &QAbstractItemModel::layoutAboutToBeChanged, this, coverAtOnce);
}

void KZORFavoritesTableView::hideDeleteButton(bool animated)
{
    if (m_revealedRow < 0)
        return;
    // Asked before anything is hidden, since hiding the button takes its focus away. The list
    // takes the focus only if the button had it, so covering does not pull the keyboard from
    // another widget.
    const bool hadFocus = m_deleteButton->hasFocus();
    if (animated && isVisible()) {
        animateReveal(0);
    } else {
        if (m_animation)
            m_animation->stop();
        setReveal(0);
    }
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
}

void KZORFavoritesTableView::fadeOutRow(int row)
{
    if (!model() || row < 0 || row >= model()->rowCount() || !isVisible())
        return;
    // Only the part of the row inside the viewport is copied; a row scrolled out of sight leaves
    // nothing to fade.
    const QRect area = visualRect(model()->index(row, 0)).intersected(viewport()->rect());
    if (area.isEmpty())
        return;
    auto *picture = new QLabel(viewport());
    picture->setObjectName(QStringLiteral("removedRowPicture"));
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Taken before the label is shown, so the label is not in its own picture. After confirm() the
    // red button is already hidden and stays out of it too.
    picture->setPixmap(viewport()->grab(area));
    picture->setGeometry(area);
    auto *opacity = new QGraphicsOpacityEffect(picture);
    picture->setGraphicsEffect(opacity);
    picture->show();
    picture->raise();
    auto *fade = new QPropertyAnimation(opacity, "opacity", picture);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    fade->setDuration(fadeDuration);
    // The effect and the animation are children of the label and go with it.
    connect(fade, &QPropertyAnimation::finished, picture, &QObject::deleteLater);
    fade->start();
}

void KZORFavoritesTableView::setReveal(qreal width)
{
    m_reveal = std::max<qreal>(0, width);
    // Width 0 ends the reveal only when nothing may widen it again: a swipe can pass through 0
    // with the button still down, and an opening slide starts there. In both cases the row must be
    // kept, or the button would have no row to stand on.
    if (m_reveal <= 0 && !m_swiping && !(m_animation && m_animation->endValue().toReal() > 0))
        m_revealedRow = -1;
    placeDeleteButton();
}

void KZORFavoritesTableView::animateReveal(qreal to)
{
    // The new slide starts from the present width, so a change of direction midway does not jump.
    // An animation stopped midway does not emit finished(), so the old slide cannot set its own
    // end width.
    if (m_animation)
        m_animation->stop();
    auto *animation = new QVariantAnimation(this);
    animation->setStartValue(m_reveal);
    animation->setEndValue(to);
    animation->setDuration(revealDuration);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    connect(animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { setReveal(value.toReal()); });
    connect(animation, &QVariantAnimation::finished, this, [this, to] {
        m_animation = nullptr;
        setReveal(to);
    });
    // Set before start(): setReveal() reads the end value through m_animation, and a first step at
    // 0 would otherwise forget the row.
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void KZORFavoritesTableView::placeDeleteButton()
{
    if (m_revealedRow < 0 || !model() || m_revealedRow >= model()->rowCount() || m_reveal < 1) {
        m_deleteButton->hide();
        return;
    }
    // The place is worked out afresh on each call, so after a scroll or a resize a call is enough.
    // In a viewport 400 wide, a reveal of 60.4 puts a button 60 wide at x 340.
    const QRect row = visualRect(model()->index(m_revealedRow, 0));
    const int width = int(std::lround(m_reveal));
    m_deleteButton->setGeometry(viewport()->width() - width, row.top(), width, row.height());
    m_deleteButton->show();
    m_deleteButton->raise();
}

void KZORFavoritesTableView::confirm()
{
    const int row = m_revealedRow;
    if (row < 0)
        return;
    if (m_animation)
        m_animation->stop();
    // All state is cleared before the signal. The receiver may remove the row at once, and the
    // model's signals then find no revealed row to cover. The number was copied above, as
    // m_revealedRow no longer has it.
    m_revealedRow = -1;
    m_reveal = 0;
    m_deleteButton->hide();
    setFocus(Qt::OtherFocusReason);
    emit commitDelete(row);
}

void KZORFavoritesTableView::mousePressEvent(QMouseEvent *event)
{
    m_pressCovers = false;
    m_tracking = false;
    if (m_revealedRow >= 0) {
        // As on a touch screen: the first tap outside the button only covers it again.
        m_pressCovers = true;
        // The list does not get this press, so it opens no row; m_pressCovers keeps the rest of
        // the press from it as well.
        hideDeleteButton();
        event->accept();
        return;
    }
    if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
        m_tracking = true;
        m_pressPosition = event->position();
        m_revealAtPress = m_reveal;
    }
    RVQuestionListView::mousePressEvent(event);
}

void KZORFavoritesTableView::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressCovers) {
        event->accept();
        return;
    }
    if (m_tracking && !m_swiping && (event->buttons() & Qt::LeftButton)) {
        const QPointF moved = event->position() - m_pressPosition;
        if (std::abs(moved.y()) >= swipeThreshold) {
            m_tracking = false; // a drag up or down scrolls the list
        } else if (moved.x() <= -swipeThreshold
            && std::abs(moved.x()) > acrossOverDown * std::abs(moved.y())) {
            // Set before the first setReveal() below, which would otherwise drop the row at width
            // 0.
            m_swiping = true;
            m_revealedRow = indexAt(m_pressPosition.toPoint()).row();
            // The list lets go of the press: no scroll, no click, no long press.
            QMouseEvent cancel(QEvent::MouseButtonRelease, QPointF(-1e6, -1e6), QPointF(-1e6, -1e6),
                Qt::LeftButton, Qt::NoButton, event->modifiers());
            RVQuestionListView::mouseReleaseEvent(&cancel);
        }
    }
    if (m_swiping) {
        // Pressed at x 300 and moved to 240, the button is 60 wide. Moving back past 300 gives 0,
        // and in a viewport 400 wide it stops at 360.
        const qreal across = m_pressPosition.x() - event->position().x();
        setReveal(std::clamp<qreal>(m_revealAtPress + across, 0, viewport()->width() * 0.9));
        event->accept();
        return;
    }
    RVQuestionListView::mouseMoveEvent(event);
}

void KZORFavoritesTableView::mouseReleaseEvent(QMouseEvent *event)
{
    // The list never saw the press that this release ends.
    if (std::exchange(m_pressCovers, false)) {
        event->accept();
        return;
    }
    m_tracking = false;
    // The flag is down before the button is covered; while it is up, setReveal(0) keeps the row.
    // With a width of 100, letting go at 60 leaves the button open and at 40 closes it.
    if (std::exchange(m_swiping, false)) {
        // Let go past half the button's width, it stays uncovered; short of it, it goes back.
        if (m_reveal >= deleteButtonWidth / 2.0)
            revealDeleteButton(m_revealedRow);
        else
            hideDeleteButton();
        event->accept();
        return;
    }
    RVQuestionListView::mouseReleaseEvent(event);
}

void KZORFavoritesTableView::wheelEvent(QWheelEvent *event)
{
    const QPoint pixels = event->pixelDelta();
    const QPoint angle = event->angleDelta();
    // Pixels are used when the device reports them. Otherwise a wheel step of 120 counts as 30, so
    // two sideways steps without a pause reach the threshold of 40.
    qreal across = !pixels.isNull() ? pixels.x() : angle.x() / 4.0;
    const qreal down = !pixels.isNull() ? pixels.y() : angle.y() / 4.0;
    // A tie counts as up or down, so an event without any movement goes to the list as well.
    if (std::abs(across) <= std::abs(down)) {
        hideDeleteButton();
        RVQuestionListView::wheelEvent(event);
        return;
    }
    // Fingers moving left scroll the content to the right, whichever way the system turns it.
    if (event->inverted())
        across = -across;
    m_wheelSum += across;
    // Each sideways event starts the pause again; the sum lasts as long as the events follow
    // closely.
    m_wheelPause->start();
    const int row = indexAt(event->position().toPoint()).row();
    if (m_wheelSum <= -wheelThreshold && row >= 0) {
        // The sum starts again from 0, so the same gesture must go another full threshold before
        // it acts again.
        m_wheelSum = 0;
        if (m_revealedRow != row)
            revealDeleteButton(row);
    } else if (m_wheelSum >= wheelThreshold) {
        m_wheelSum = 0;
        hideDeleteButton();
    }
    event->accept();
}

namespace {

// While the confirmation shows, Escape withdraws it: the key goes to the list as a key press
// instead of to a command further out, such as the stack's "返回".
bool takesEscape(QEvent *event, int revealedRow)
{
    if (event->type() != QEvent::ShortcutOverride || revealedRow < 0)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    if (key->key() != Qt::Key_Escape || key->modifiers() != Qt::NoModifier)
        return false;
    event->accept();
    return true;
}

} // namespace

bool KZORFavoritesTableView::event(QEvent *event)
{
    // This serves the list while it has the focus itself; eventFilter() does the same for the
    // button.
    if (takesEscape(event, m_revealedRow))
        return true;
    return RVQuestionListView::event(event);
}

void KZORFavoritesTableView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && m_revealedRow >= 0) {
        hideDeleteButton();
        event->accept();
        return;
    }
    // Other keys cover the button and then still do their usual work in the list.
    if (m_revealedRow >= 0)
        hideDeleteButton();
    RVQuestionListView::keyPressEvent(event);
}

bool KZORFavoritesTableView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_deleteButton && takesEscape(event, m_revealedRow))
        return true;
    if (watched == m_deleteButton && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // A push button answers Space by itself. Return and Enter become a click here, which leads
        // to confirm(), and the button does not see the key as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            m_deleteButton->click();
            return true;
        }
        if (key == Qt::Key_Escape) {
            hideDeleteButton();
            return true;
        }
    }
    return RVQuestionListView::eventFilter(watched, event);
}

void KZORFavoritesTableView::resizeEvent(QResizeEvent *event)
{
    RVQuestionListView::resizeEvent(event);
    placeDeleteButton();
}

void KZORFavoritesTableView::scrollContentsBy(int dx, int dy)
{
    RVQuestionListView::scrollContentsBy(dx, dy);
    // Comes after the base call, so that visualRect() already gives the row's new place.
    placeDeleteButton();
}
