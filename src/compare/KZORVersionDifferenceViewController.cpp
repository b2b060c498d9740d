// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "compare/KZORVersionDifferenceViewController.h"

#include "compare/KZORVersionDifferenceDelegate.h"
#include "compare/KZORVersionDifferenceModel.h"
#include "kit/Accessibility.h"
#include "kit/ItemViewFocus.h"
#include "kit/NavigationController.h"
#include "services/ScreenNavigator.h"
#include "store/KZORConstants.h"
#include "store/KZORUserDefaults.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QVBoxLayout>

#include <functional>

namespace {

// The list, which opens the current row on Return or Enter as a click opens any row.
class DifferenceListView : public QListView
{
public:
    // Empty until the screen sets it; until then Return and Enter go to the base class.
    std::function<void(const QModelIndex &)> onOpen;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            && currentIndex().isValid() && onOpen) {
            onOpen(currentIndex());
            // The key stops here. The base class could answer it with activated(), which the
            // screen also connects to openRow().
            return;
        }
        QListView::keyPressEvent(event);
    }
};

// An on-off switch with its label after it: a pill in the theme colour while on, in a grey that
// shows on light and dark bars alike while off. Space toggles it, as any check box.
class SwitchButton : public QAbstractButton
{
public:
    explicit SwitchButton(const QString &text, QWidget *parent = nullptr) : QAbstractButton(parent)
    {
        setText(text);
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        // Hover events repaint the button when the pointer enters or leaves, which the off colour
        // in paintEvent() depends on.
        setAttribute(Qt::WA_Hover);
    }

    QSize sizeHint() const override
    {
        // Must agree with paintEvent(): the track ends at x = 41 and the text starts 10 further
        // on. A text 80 wide asks for 134, which leaves it 83 to be drawn in.
        return { trackWidth + 10 + fontMetrics().horizontalAdvance(text()) + 4, 32 };
    }

protected:
    static constexpr int trackWidth = 40;
    static constexpr int trackHeight = 22;

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Centred on the height: at the hinted 32 the track runs from y = 5 to y = 27.
        const QRectF track(1, (height() - trackHeight) / 2.0, trackWidth, trackHeight);
        QColor off(128, 128, 128);
        off.setAlpha(underMouse() ? 170 : 130);
        painter.setPen(Qt::NoPen);
        painter.setBrush(isChecked() ? themeColor() : off);
        painter.drawRoundedRect(track, trackHeight / 2.0, trackHeight / 2.0);
        const qreal knob = trackHeight - 4;
        // The knob is 18 across and keeps 2 from the track's edge, so its left side is at x = 3
        // while off and at x = 21 while on.
        const qreal x = isChecked() ? track.right() - 2 - knob : track.left() + 2;
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
        // The ring shows only once the keyboard has moved the focus in this window, so a mouse
        // click does not draw it. Its radius grows by the same 2 as its distance from the track,
        // which keeps the two curves parallel.
        if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            painter.setPen(QPen(palette().color(QPalette::Highlight), 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(
                track.adjusted(-2, -2, 2, 2), trackHeight / 2.0 + 2, trackHeight / 2.0 + 2);
        }
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        painter.drawText(QRectF(track.right() + 10, 0, width() - track.right() - 10, height()),
            Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};

} // namespace

KZORVersionDifferenceViewController::KZORVersionDifferenceViewController(QWidget *parent)
    : kit::ViewController(parent)
{
    setTitle(screenTitle());
}

QString KZORVersionDifferenceViewController::screenTitle()
{
    return tr("86版与98版的差异");
}

// Builds the bar, the list and the model once. Until it has run, the part accessors return null,
// and updateCount() and openRow() must not be called because they use the parts unchecked.
void KZORVersionDifferenceViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("switchBar"));
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(20, 10, 20, 10);
    auto *commonSwitch = new SwitchButton(
        tr("只看最常用的%1字").arg(KZORVersionDifferenceModel::commonCount), bar);
    commonSwitch->setObjectName(QStringLiteral("commonSwitch"));
    m_commonSwitch = commonSwitch;
    m_countLbl = new QLabel(bar);
    m_countLbl->setObjectName(QStringLiteral("countLbl"));
    QFont barFont = commonSwitch->font();
    barFont.setPixelSize(15);
    // The count label gets the same font, so both ends of the bar match. The switch's size hint is
    // measured with this font too.
    commonSwitch->setFont(barFont);
    m_countLbl->setFont(barFont);
    barLayout->addWidget(commonSwitch);
    barLayout->addStretch(1);
    barLayout->addWidget(m_countLbl);
    layout->addWidget(bar);

    // Made without a parent; adding it to the layout below gives it to this screen.
    auto *view = new DifferenceListView;
    view->setObjectName(QStringLiteral("tableView"));
    view->setAccessibleName(screenTitle());
    view->setFrameShape(QFrame::NoFrame);
    // The delegate gives every row the same height, so the view may measure one row and reuse the
    // result.
    view->setUniformItemSizes(true);
    view->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setMouseTracking(true);
    // The view is the parent of the model and of the delegate, so both live as long as it does.
    m_model = new KZORVersionDifferenceModel(KZORModel::shared(), view);
    view->setModel(m_model);
    view->setItemDelegate(new KZORVersionDifferenceDelegate(view));
    view->onOpen = [this](const QModelIndex &index) { openRow(index); };
    // Depending on the style, a click can emit activated() as well as clicked(), and both lead to
    // openRow(). Its check of the navigation state is what keeps a row from being opened a second
    // time while the first push is under way.
    connect(view, &QAbstractItemView::clicked, this,
        [this](const QModelIndex &index) { openRow(index); });
    // A screen reader reads the rows as cells; its action on one activates it.
    kit::exposeRowsAsCells(view);
    kit::showCurrentRowOnKeyboardFocus(view);
    connect(view, &QAbstractItemView::activated, this,
        [this](const QModelIndex &index) { openRow(index); });
    m_tableView = view;
    layout->addWidget(view, 1);

    connect(commonSwitch, &QAbstractButton::toggled, this, [this](bool checked) {
        // The model has to be narrowed first, since updateCount() reads its row count.
        m_model->setCommonOnly(checked);
        updateCount();
    });
    updateCount();
}

void KZORVersionDifferenceViewController::updateCount()
{
    m_countLbl->setText(tr("共 %1 字").arg(m_model->rowCount()));
}

// Does nothing unless this screen is on top and at rest, the index names a row and a navigator is
// installed. The detail screen is created only after all of these checks, so none is made that
// would not be shown.
void KZORVersionDifferenceViewController::openRow(const QModelIndex &index)
{
    kit::NavigationController *navigation = navigationController();
    if (!navigation || navigation->isTransitioning() || navigation->topViewController() != this)
        return;
    // Read at each opening, so a change of the default version applies to the next row opened
    // without reloading the list.
    const bool is86 = KZORUserDefaults::shared().isWubi86();
    const WordRef record = m_model->record(index, is86);
    if (!record)
        return;
    ScreenNavigator *navigator = ScreenNavigator::installed();
    if (!navigator)
        return;
    navigation->pushViewController(navigator->wordScreen(*record, is86), true);
}
