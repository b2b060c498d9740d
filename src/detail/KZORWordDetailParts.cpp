// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "detail/KZORWordDetailParts.h"

#include "detail/KZORCharacterFacts.h"
#include "detail/KZORCharacterSplitView.h"
#include "detail/KZOROtherVersionView.h"
#include "detail/KZORPhraseCharactersView.h"
#include "detail/KZORSearchDetailVC.h"
#include "detail/KZORShareFooterView.h"
#include "detail/KZORWordDetailDelegate.h"
#include "detail/KZORWordDetailModel.h"
#include "detail/KZORWordFactsView.h"
#include "kit/Accessibility.h"
#include "kit/Bundle.h"
#include "kit/Device.h"
#include "kit/ImageViewer.h"
#include "kit/NavigationController.h"
#include "kit/SectionedTableView.h"
#include "kit/ShareSheet.h"
#include "kit/ViewController.h"
#include "model/KZORImgModel.h"
#include "model/KZORModel.h"
#include "model/PhraseRule.h"
#include "rows/DetailRoles.h"
#include "rows/RVBarIcons.h"
#include "rows/RVCopyLabel.h"
#include "rows/RVLongPress.h"
#include "services/IAppleServiceUtil.h"
#include "services/RVCommonAPI.h"
#include "store/KZORConstants.h"
#include "store/KZORLinks.h"
#include "store/KZORUserDefaults.h"
#include "strokes/StrokeOrderPanel.h"

#include <QCoreApplication>
#include <QPainter>
#include <QToolButton>
#include <QTreeView>
#include <QUrl>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <optional>
#include <utility>

namespace {

// Builds the word detail for a screen: the table, the bar items and the pages they open.
// loadDetail lays out the table and the bar, then calls reloadData, which turns the current word
// into cells, resets the model and lets showFacts put a new widget on the section header. That
// order matters, since a reset drops the widgets set on the old indexes. The accessors for the
// split, the facts, the strokes and the rest look inside that header widget instead of keeping
// pointers, and return null when the part is absent. Table and bar items are made on first request
// and reused.
constexpr qreal rowWordHeight = 115;
constexpr int fixedSpaceWidth = 15;

// UIKit's light grey: a 2/3 white.
const QColor versionBackground = QColor::fromRgbF(0.667f, 0.667f, 0.667f);

// The favourites star: its two pictures and nothing else, with the bar's hover and focus
// feedback. It flips only when the screen says so: a click asks, the screen decides.
class StarButton : public QToolButton
{
public:
    using QToolButton::QToolButton;

protected:
    // QAbstractButton calls this on a click before it emits clicked. Left empty, it lets
    // showWordFavoritesWithItem see the old state and flip it itself.
    void nextCheckState() override { }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // Drawn one pixel inside the button, so the focus ring's 1.5 pixel line is not clipped at
        // the edge.
        const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
        if (isDown() || underMouse()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(255, 255, 255, isDown() ? 70 : 38));
            painter.drawRoundedRect(frame, 6, 6);
        }
        // The window carries this attribute after focus was moved by the keyboard, so a mouse
        // click alone draws no ring.
        if (hasFocus() && window()->testAttribute(Qt::WA_KeyboardFocusChange)) {
            painter.setPen(QPen(Qt::white, 1.5));
            painter.setBrush(Qt::NoBrush);
            painter.drawRoundedRect(frame, 6, 6);
        }
        const QPixmap picture = icon().pixmap(
            iconSize(), devicePixelRatioF(), QIcon::Normal, isChecked() ? QIcon::On : QIcon::Off);
        // Turns device pixels into logical ones before centring: a picture of 48 pixels at ratio 2
        // counts as 24 and leaves 6 on each side of a 36 pixel button.
        const QSizeF shown = QSizeF(picture.size()) / picture.devicePixelRatio();
        painter.drawPixmap(
            QPointF((width() - shown.width()) / 2, (height() - shown.height()) / 2), picture);
    }
};

QIcon starIcon()
{
    // The checked state selects between the two files through QIcon's On and Off states.
    QIcon icon;
    icon.addFile(
        kit::Bundle::pathForResource(QStringLiteral("favorites_normal"), QStringLiteral("png")), {},
        QIcon::Normal, QIcon::Off);
    icon.addFile(
        kit::Bundle::pathForResource(QStringLiteral("favorites_selected"), QStringLiteral("png")),
        {}, QIcon::Normal, QIcon::On);
    return icon;
}

} // namespace

// Builds nothing yet. The screen is the parent or the context of what is made later, so it has to
// be there before the other methods are called.
KZORWordDetailParts::KZORWordDetailParts(kit::ViewController *screen) : m_screen(screen) { }

KZORWordDetailParts::~KZORWordDetailParts() = default;

// Makes the table on the first call and returns the same one afterwards; reloadData depends on
// this to have a model to fill.
QTreeView *KZORWordDetailParts::tableView()
{
    if (m_tableView)
        return m_tableView;
    // One section holding the rows.
    QTreeView *view = kit::makeSectionedTableView(m_screen);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    view->setMouseTracking(true);
    view->setContextMenuPolicy(Qt::CustomContextMenu);

    // Model and delegate are children of the view and go with it.
    m_model = new KZORWordDetailModel(view);
    m_delegate = new KZORWordDetailDelegate(view);
    view->setModel(m_model);
    kit::exposeRowsAsCells(view);
    view->setItemDelegate(m_delegate);
    // A reset leaves a tree collapsed, which would hide the code rows. Connected before any
    // content arrives, so the first reset is covered too.
    QObject::connect(m_model, &QAbstractItemModel::modelReset, view, &QTreeView::expandAll);

    // The right click and the long press below share one handler. With the view as context, both
    // connections end when it is destroyed.
    QObject::connect(view, &QWidget::customContextMenuRequested, view,
        [this](const QPoint &position) { showCopyMenu(position); });
    auto *press = new RVLongPress(view->viewport());
    QObject::connect(press, &RVLongPress::longPressed, view,
        [this](const QPoint &position) { showCopyMenu(position); });

    m_tableView = view;
    return view;
}

// The position is in the viewport's coordinates, which indexAt and visualRect work in; the menu
// itself needs the global one.
void KZORWordDetailParts::showCopyMenu(const QPoint &position)
{
    QWidget *viewport = m_tableView->viewport();
    const QModelIndex index = m_tableView->indexAt(position);
    // Off the items the index is invalid and its data empty; code rows give an empty text as well.
    // So the menu opens on the section header alone.
    const QString text = index.data(DetailRole::CopyText).toString();
    if (text.isEmpty())
        return;
    RVCopyLabel::showCopyMenu(
        viewport, m_tableView->visualRect(index), text, viewport->mapToGlobal(position));
}

QAction *KZORWordDetailParts::shareItem()
{
    // Made once, with the screen as parent, so a later call returns the same action.
    if (!m_shareItem) {
        // Icons alone, as the system bar items show; the tool tip names them.
        m_shareItem = new QAction(RVBarIcons::shareIcon(), QString(), m_screen);
        m_shareItem->setToolTip(QCoreApplication::translate("KZORWordDetailParts", "分享"));
        m_shareItem->setObjectName(QStringLiteral("shareItem"));
        QObject::connect(
            m_shareItem, &QAction::triggered, m_screen, [this] { sharedPageViewWithItem(); });
    }
    return m_shareItem;
}

QAction *KZORWordDetailParts::infoItem()
{
    if (!m_infoItem) {
        m_infoItem = new QAction(RVBarIcons::infoIcon(), QString(), m_screen);
        m_infoItem->setToolTip(QCoreApplication::translate("KZORWordDetailParts", "在线词典"));
        m_infoItem->setObjectName(QStringLiteral("infoItem"));
        // As with the share item, the screen is the connection's context, so a click cannot arrive
        // after it is gone.
        QObject::connect(
            m_infoItem, &QAction::triggered, m_screen, [this] { showWordInfoWithItem(); });
    }
    return m_infoItem;
}

// The word is read here, once, for the star's first state and for following the store. The word
// must therefore be set before the first call.
QWidgetAction *KZORWordDetailParts::favoritesItem()
{
    if (m_favoritesItem)
        return m_favoritesItem;
    // Made without a parent; setDefaultWidget below hands it to the action, which then owns it.
    auto *button = new StarButton;
    button->setObjectName(QStringLiteral("favoritesButton"));
    button->setCheckable(true);
    button->setAttribute(Qt::WA_Hover);
    button->setIcon(starIcon());
    button->setIconSize(QSize(24, 24));
    button->setFixedSize(36, 36);
    // Reached with the Tab key, but a click does not take the focus away from where it was.
    button->setFocusPolicy(Qt::TabFocus);
    button->setCursor(Qt::PointingHandCursor);
    button->setToolTip(QCoreApplication::translate("KZORWordDetailParts", "收藏"));
    button->setAccessibleName(QCoreApplication::translate("KZORWordDetailParts", "收藏"));
    // On while the word is a favourite, said as a check box's state; pressing it from a screen
    // reader is a click, which stores the change (Qt's own toggle would only flip the star).
    kit::AccessibleTraits traits;
    traits.role = QAccessible::CheckBox;
    traits.checked = [button] { return button->isChecked(); };
    traits.press = [button] { button->click(); };
    kit::setAccessibleTraits(button, std::move(traits));
    // Emitted for changes made by code as well as by a click, so a screen reader also hears of a
    // change that comes from the store.
    QObject::connect(button, &QAbstractButton::toggled, button,
        [button] { kit::notifyAccessibleStateChanged(button); });
    const QString word = m_questionModle ? m_questionModle->word() : QString();
    // With no word the star stays off and the store is not asked.
    button->setChecked(
        !word.isEmpty() && KZORUserDefaults::shared().favoritesItems().contains(word));
    // clicked is not emitted by setChecked, so a star updated from the store does not write back
    // to it.
    QObject::connect(button, &QAbstractButton::clicked, m_screen,
        [this, button] { showWordFavoritesWithItem(button); });
    // The star follows the favourites wherever they change: another screen, another device.
    if (!word.isEmpty()) {
        KZORUserDefaults &store = KZORUserDefaults::shared();
        QObject::connect(&store, &KZORUserDefaults::favoritesChanged, button,
            [button, word, &store] { button->setChecked(store.favoritesItems().contains(word)); });
    }

    m_favoritesItem = new QWidgetAction(m_screen);
    m_favoritesItem->setObjectName(QStringLiteral("favoritesItem"));
    m_favoritesItem->setText(QCoreApplication::translate("KZORWordDetailParts", "收藏"));
    m_favoritesItem->setDefaultWidget(button);
    return m_favoritesItem;
}

QAbstractButton *KZORWordDetailParts::favoritesButton()
{
    // Goes through favoritesItem, so asking for the button creates the item when it is not there
    // yet.
    return qobject_cast<QAbstractButton *>(favoritesItem()->defaultWidget());
}

// To be run once for a screen, since a widget takes a single layout. Set the word and the version
// first: reloadData reads them at the end.
void KZORWordDetailParts::loadDetail()
{
    auto *layout = new QVBoxLayout(m_screen);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tableView());

    // A bar takes actions, so the gap before the star is an action holding an empty widget of
    // fixed width.
    if (!m_fixedSpace) {
        auto *space = new QWidgetAction(m_screen);
        auto *gap = new QWidget;
        gap->setFixedSize(fixedSpaceWidth, 1);
        space->setDefaultWidget(gap);
        m_fixedSpace = space;
    }
    m_screen->setRightBarActions({ shareItem(), infoItem(), m_fixedSpace, favoritesItem() });
    reloadData();
}

// Call this after changing the word or the version. Without a word it still sets a header, with
// empty text and no rows.
void KZORWordDetailParts::reloadData()
{
    tableView();
    const RVListTitleViewCell header = makeHeaderCell();
    QList<KZORWuBiWordViewCell> rows;
    const qsizetype count = m_questionModle ? qsizetype(m_questionModle->codes().size()) : 0;
    for (int row = 0; row < count; ++row)
        rows.append(makeRowCell(row));
    // The word doubles as the text that the header's copy menu offers.
    m_model->setContent(header, rows, header.wordLbl.text);
    // A screen reader names the rows by their word.
    m_tableView->setAccessibleName(header.wordLbl.text);
    // Has to follow setContent: the reset would discard a widget set earlier, and the section
    // index does not exist before it.
    showFacts();
}

// Makes the parts that apply to the word, each possibly null, and joins them into one widget,
// because an index holds a single one.
void KZORWordDetailParts::showFacts()
{
    // A reset of the table's model drops the line with the rest; it is made anew each time.
    const QString word = m_questionModle ? m_questionModle->word() : QString();
    const auto facts = KZORCharacterFactsTable::shared().facts(word);
    KZORWordFactsView *line = nullptr;
    if (facts && !facts->isEmpty()) {
        // Without a parent for now; it goes either straight to the view or into the container
        // below.
        line = new KZORWordFactsView(*facts);
        QObject::connect(line, &KZORWordFactsView::variantActivated, m_screen,
            [this](const QString &form) { openVariant(form); });
    }
    // The other version's codes come first, then the split, the facts and the stroke order,
    // all before the code rows.
    KZOROtherVersionView *other = makeOtherVersionView();
    KZORPhraseCharactersView *characters = makePhraseCharactersView();
    KZORCharacterSplitView *split = makeSplitView();
    strokes::StrokeOrderPanel *panel = strokes::StrokeOrderPanel::forWord(word);
    if (panel && split && split->characterSplit()) {
        // Each root's strokes in its badge's colour, in place of the dictionary's radical.
        const split::CharacterSplit &roots = *split->characterSplit();
        const QList<QColor> rootColors = KZORCharacterSplitView::rootColors(roots);
        // Starts with an invalid colour per stroke, which remains for strokes that no root claims.
        QList<QColor> strokeColors(panel->strokeCount());
        for (qsizetype root = 0; root < roots.roots.size(); ++root) {
            // If the first root lists strokes 0 and 1, both take its badge's colour. A stroke
            // number beyond the panel's count is skipped, so split data that disagrees with the
            // stroke data cannot write past the list.
            for (const int stroke : roots.roots[root].strokes) {
                if (stroke < strokeColors.size())
                    strokeColors[stroke] = rootColors.value(root);
            }
        }
        panel->setStrokeColors(strokeColors);
    }
    // The stroke keys answer from the moment the detail opens, wherever its keyboard is; they
    // go with the panel when a reload replaces it.
    if (panel)
        m_screen->addActions(panel->keyCommands());
    // With nothing but the facts, the line is the header's widget itself, without a container;
    // factsView has to allow for this. With no facts either, nothing is set.
    if (!panel && !other && !split && !characters) {
        if (line)
            m_tableView->setIndexWidget(m_model->sectionIndex(), line);
        return;
    }
    auto *under = new QWidget;
    auto *layout = new QVBoxLayout(under);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    int height = 0;
    // The order of this list is the order on the screen.
    for (QWidget *part : { static_cast<QWidget *>(other), static_cast<QWidget *>(characters),
             static_cast<QWidget *>(split), static_cast<QWidget *>(line),
             static_cast<QWidget *>(panel) }) {
        if (!part)
            continue;
        layout->addWidget(part);
        // The parts must have their final heights by now. Two parts of 40 and 60 make a container
        // of 100, and the delegate then gives the header 150 + 100 - 14 = 236.
        height += part->height();
    }
    // The delegate's sizeHint reads this height, so it is fixed before the widget is handed over.
    under->setFixedHeight(height);
    // The view takes ownership of the container and, through it, of the parts.
    m_tableView->setIndexWidget(m_model->sectionIndex(), under);
}

KZOROtherVersionView *KZORWordDetailParts::makeOtherVersionView()
{
    const QString word = m_questionModle ? m_questionModle->word() : QString();
    if (word.isEmpty())
        return nullptr;
    const KZORModel &model = KZORModel::shared();
    // The negated flag asks for the version that is not on the screen.
    const WordRef other = model.record(word, !m_is86Word);
    // Stays empty for a word that this version codes and the other does not; the view is still
    // made and is told so by the empty optional.
    std::optional<QStringList> otherCodes;
    if (other) {
        otherCodes = other->codeList();
    } else if (isPhrase()) {
        // A phrase has a code in either version: its table's, or the one the rule builds.
        otherCodes = phrases::standing(model, word, !m_is86Word).codes();
    } else if (!model.record(word, m_is86Word)) {
        // A text neither version knows (a letter, a symbol) has nothing to compare.
        return nullptr;
    }
    auto *view = new KZOROtherVersionView(!m_is86Word, m_questionModle->codeList(), otherCodes);
    QObject::connect(view, &QAbstractButton::clicked, m_screen, [this] { openOtherVersion(); });
    return view;
}

// A text with a record of its own in this version is no phrase, however many characters it has.
// Otherwise it is one when the phrase rule can break it into pieces.
bool KZORWordDetailParts::isPhrase() const
{
    if (!m_questionModle || KZORModel::shared().record(m_questionModle->wordView(), m_is86Word))
        return false;
    return !phrases::pieces(KZORModel::shared(), m_questionModle->wordView(), m_is86Word).isEmpty();
}

KZORPhraseCharactersView *KZORWordDetailParts::makePhraseCharactersView() const
{
    if (!isPhrase())
        return nullptr;
    const KZORModel &model = KZORModel::shared();
    const QString word = m_questionModle->word();
    QList<KZORPhraseCharactersView::Part> parts;
    for (const phrases::Piece &piece : phrases::pieces(model, word, m_is86Word)) {
        const WordRef record = model.record(piece.character, m_is86Word);
        // Takes the last of the character's codes. A character without any gets an empty code
        // rather than being left out of the line.
        const QString code
            = record && record->hasCodes() ? record->codes().back().toUpper() : QString();
        // Limits the number of letters asked for to those the code has: 2 asked of a one-letter
        // code becomes 1.
        parts.append({ piece.character, code, qMin(piece.asked, code.size()) });
    }
    // Where the table types the phrase otherwise, the line says so.
    const phrases::Standing standing = phrases::standing(model, word, m_is86Word);
    // An empty difference stands for a phrase whose table code and rule agree.
    return new KZORPhraseCharactersView(
        parts, standing.differs() ? standing.difference : QString());
}

KZORPhraseCharactersView *KZORWordDetailParts::phraseCharactersView() const
{
    if (!m_tableView || !m_model)
        return nullptr;
    // The header's widget is replaced on each reload, so it is looked up again instead of being
    // remembered.
    QWidget *under = m_tableView->indexWidget(m_model->sectionIndex());
    return under ? under->findChild<KZORPhraseCharactersView *>() : nullptr;
}

KZOROtherVersionView *KZORWordDetailParts::otherVersionView() const
{
    if (!m_tableView || !m_model)
        return nullptr;
    // Null when the header has no widget, or a widget without this part.
    QWidget *under = m_tableView->indexWidget(m_model->sectionIndex());
    return under ? under->findChild<KZOROtherVersionView *>() : nullptr;
}

void KZORWordDetailParts::openOtherVersion()
{
    kit::NavigationController *navigation = m_screen->navigationController();
    // While one page is still sliding in, a second click is ignored, so the same detail is not
    // pushed twice.
    if (!navigation || navigation->isTransitioning() || !m_questionModle)
        return;
    const QString word = m_questionModle->word();
    // A copy is held here, because the record comes either from the table or, for a phrase, is
    // built on the spot.
    std::optional<WordRecord> record;
    if (const WordRef character = KZORModel::shared().record(word, !m_is86Word))
        record = *character;
    else if (isPhrase())
        record = phrases::typedRecord(KZORModel::shared(), word, !m_is86Word);
    // Neither a table record nor a phrase: there is no page to open.
    if (!record)
        return;
    auto *detail = new KZORSearchDetailVC;
    detail->setTitle(word);
    // The new page shows the other version, so its own comparison leads back to this one.
    detail->setIs86Word(!m_is86Word);
    detail->setQuestionModle(*record);
    detail->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(detail, true);
}

KZORCharacterSplitView *KZORWordDetailParts::makeSplitView()
{
    const QString word = m_questionModle ? m_questionModle->word() : QString();
    // One character, which the version codes: a phrase, or a text the version does not know,
    // has no split to show or to miss. The split file is read here, on the first such detail.
    if (word.isEmpty() || word.toUcs4().size() != 1 || m_questionModle->codes().empty())
        return nullptr;
    // The result of find goes to the view even when there is no split, so the view can exist while
    // characterSplit() is empty; callers test for that.
    auto *view = new KZORCharacterSplitView(
        word, m_is86Word, split::SplitFile::shared().find(word, m_is86Word));
    QObject::connect(view, &KZORCharacterSplitView::rootActivated, m_screen,
        [this](int index) { showSplitKeys(index); });
    QObject::connect(
        view, &KZORCharacterSplitView::reportRequested, m_screen, [this] { reportSplit(); });
    return view;
}

KZORCharacterSplitView *KZORWordDetailParts::splitView() const
{
    if (!m_tableView || !m_model)
        return nullptr;
    QWidget *under = m_tableView->indexWidget(m_model->sectionIndex());
    return under ? under->findChild<KZORCharacterSplitView *>() : nullptr;
}

void KZORWordDetailParts::showSplitKeys(int index)
{
    KZORCharacterSplitView *view = splitView();
    // Does nothing while the screen already presents something, such as this same viewer after a
    // quick second click.
    if (!view || !view->characterSplit() || m_screen->presentedViewController())
        return;
    // A page per root, each its key's picture as the code rows show it.
    const QList<split::SplitRoot> roots = view->characterSplit()->roots;
    // Roots and version are copied into the page function, so the viewer does not depend on the
    // split view, which a reload may destroy.
    const bool is86 = m_is86Word;
    QStringList titles;
    // Both values go into one arg call, so a percent sign in the first is not taken for a place
    // marker.
    for (const split::SplitRoot &root : roots)
        titles.append(QCoreApplication::translate("KZORWordDetailParts", "%1 · %2 键")
                          .arg(root.root, QString(root.key).toUpper()));
    auto *viewer = new kit::ImageViewer(
        int(roots.size()),
        [roots, is86](int page) {
            // A page outside the roots gives a null image instead of reading past the list.
            return page < 0 || page >= roots.size()
                ? QImage()
                : KZORImgModel::shared().image(roots[page].key.toUpper(), is86);
        },
        index);
    viewer->setObjectName(QStringLiteral("splitKeyViewer"));
    viewer->setPageTitles(titles);
    // The viewer zooms out of the badge that was clicked; an index without a badge opens it with
    // no source.
    if (index >= 0 && index < view->rootButtons().size()) {
        QAbstractButton *badge = view->rootButtons().at(index);
        viewer->setZoomSource(badge, badge->rect());
    }
    m_screen->present(viewer, true);
}

// Names the character and its version in the subject, taking both from the view, so they match the
// split being shown.
QString KZORWordDetailParts::splitReportSubject(const KZORCharacterSplitView &view)
{
    return RVCommonAPI::displayName()
        + QCoreApplication::translate("KZORWordDetailParts", " 拆分报错：%1（%2）")
              .arg(view.character(),
                  view.is86() ? QCoreApplication::translate("KZORWordDetailParts", "86版")
                              : QCoreApplication::translate("KZORWordDetailParts", "98版"));
}

QString KZORWordDetailParts::splitReportBody(const KZORCharacterSplitView &view)
{
    const auto &split = view.characterSplit();
    QString body
        = QCoreApplication::translate("KZORWordDetailParts", "字：") + view.character() + u'\n';
    body += QCoreApplication::translate("KZORWordDetailParts", "版本：")
        + (view.is86() ? QCoreApplication::translate("KZORWordDetailParts", "86版")
                       : QCoreApplication::translate("KZORWordDetailParts", "98版"))
        + u'\n';
    // The code belongs to the split, so this line is left out when there is none; describe below
    // is given the empty split as it is.
    if (split)
        body += QCoreApplication::translate("KZORWordDetailParts", "编码：") + split->code.toUpper()
            + u'\n';
    body += QCoreApplication::translate("KZORWordDetailParts", "拆分：")
        + KZORCharacterSplitView::describe(split) + QStringLiteral("\n\n");
    // Then the feedback mail's own invitation and the lines about this build and machine.
    return body + RVCommonAPI::feedbackBody();
}

void KZORWordDetailParts::reportSplit()
{
    KZORCharacterSplitView *view = splitView();
    // Both are needed: the view for the text of the mail, the host to present it.
    kit::ViewController *host = presentingScreen();
    if (!view || !host)
        return;
    RVCommonAPI::shared().sendEmail(KZORLinks::shared().feedbackRecipients,
        splitReportSubject(*view), splitReportBody(*view), host, true);
}

// Looks in two places, as showFacts sets the line either directly on the header or inside the
// container with other parts.
KZORWordFactsView *KZORWordDetailParts::factsView() const
{
    if (!m_tableView || !m_model)
        return nullptr;
    QWidget *under = m_tableView->indexWidget(m_model->sectionIndex());
    if (auto *line = qobject_cast<KZORWordFactsView *>(under))
        return line;
    return under ? under->findChild<KZORWordFactsView *>() : nullptr;
}

strokes::StrokeOrderPanel *KZORWordDetailParts::strokePanel() const
{
    if (!m_tableView || !m_model)
        return nullptr;
    QWidget *under = m_tableView->indexWidget(m_model->sectionIndex());
    return under ? under->findChild<strokes::StrokeOrderPanel *>() : nullptr;
}

// Opens the form in the same version as this page, unlike openOtherVersion, which switches it.
void KZORWordDetailParts::openVariant(const QString &form)
{
    kit::NavigationController *navigation = m_screen->navigationController();
    if (!navigation || navigation->isTransitioning())
        return;
    // The form's record in this version, or its text alone when the version does not code it.
    const WordRef record = KZORModel::shared().record(form, m_is86Word);
    auto *detail = new KZORSearchDetailVC;
    detail->setTitle(form);
    detail->setIs86Word(m_is86Word);
    // A record made from the text alone still gives the new page its word.
    detail->setQuestionModle(record ? *record : WordRecord(form));
    detail->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(detail, true);
}

// Also keeps a copy in m_selectedCell; until the first call selectedCellRect has nothing to
// report.
RVListTitleViewCell KZORWordDetailParts::makeHeaderCell()
{
    RVListTitleViewCell cell;
    // White in the light appearance; the table's base colour keeps the dark one readable.
    cell.backgroundColor = QColor();
    cell.accessoryType = RVCellAccessory::None;
    cell.selectionStyle = RVCellSelectionStyle::None;
    // All four badges are styled, hidden ones included, so that the loop below has just text and
    // visibility to decide.
    for (int i = 0; i < 4; ++i)
        applyCodeBadgeStyle(cell.badge(i), codeColor(i));
    applyCodeBadgeStyle(cell.versionLbl, versionBackground);

    cell.wordLbl.text = m_questionModle ? m_questionModle->word() : QString();
    const auto codes = m_questionModle ? m_questionModle->codes() : WordCodes();
    for (int i = 0; i < 4; ++i) {
        RVCellLabel &badge = cell.badge(i);
        // With three codes the fourth badge is hidden. With more than four the header shows the
        // first four, while the rows below show them all.
        badge.hidden = i >= qsizetype(codes.size());
        if (!badge.hidden)
            badge.text = codeBadgeText(codes[size_t(i)]);
    }
    cell.versionLbl.text = m_is86Word
        ? QCoreApplication::translate("KZORWordDetailParts", " 86版 ")
        : QCoreApplication::translate("KZORWordDetailParts", " 98版 ");
    m_selectedCell = cell;
    return cell;
}

KZORWuBiWordViewCell KZORWordDetailParts::makeRowCell(int row) const
{
    const auto codes = m_questionModle ? m_questionModle->codes() : WordCodes();
    // A row out of range gives an empty code, and makeCodeRow then hides all four pictures.
    const QString code = row >= 0 && size_t(row) < codes.size() ? codes[size_t(row)] : QString();
    return makeCodeRow(
        m_questionModle ? m_questionModle->word() : QString(), code, m_is86Word, rowWordHeight);
}

// Works from its arguments alone, so rows can be made for words other than the one on the page.
KZORWuBiWordViewCell KZORWordDetailParts::makeCodeRow(
    const QString &word, const QString &code, bool is86, qreal wordHeight)
{
    KZORWuBiWordViewCell cell;
    cell.accessoryType = RVCellAccessory::None;
    cell.selectionStyle = RVCellSelectionStyle::None;
    applyCodeBadgeStyle(cell.num1Lbl, codeColor1());
    // A long phrase takes more lines in its tile rather than a type too small to read.
    cell.num1Lbl.wrapsToFit = true;
    cell.wordHeightConstraint = wordHeight;
    cell.num1Lbl.text = word;
    const QString upper = code.toUpper();
    // The model cuts the code out of this text after its last full-width colon, so a translation
    // has to keep that colon at the end; otherwise the description of the keys would be built from
    // the label as well.
    cell.num2Lbl.text = QCoreApplication::translate("KZORWordDetailParts", "编码：") + upper;
    const KZORImgModel &pictures = KZORImgModel::shared();
    for (int i = 0; i < 4; ++i) {
        RVCellImage &image = cell.image(i);
        // One picture per letter: "GGL" fills three and hides the fourth. Letters after the fourth
        // have no picture but stay in the text.
        image.hidden = i >= upper.size();
        if (!image.hidden)
            image.image = pictures.image(upper.at(i), is86);
    }
    return cell;
}

QRect KZORWordDetailParts::selectedCellRect() const
{
    if (!m_tableView || !m_selectedCell)
        return {};
    const QRect area = m_tableView->visualRect(m_model->sectionIndex());
    // visualRect is relative to the viewport; adding the viewport's position gives the table's own
    // coordinates.
    return area.isNull() ? QRect() : area.translated(m_tableView->viewport()->pos());
}

// Renders the header through the delegate; without a table the pixmap is null.
QPixmap KZORWordDetailParts::grabSelectedCell() const
{
    if (!m_tableView)
        return {};
    return m_delegate->renderRow(m_tableView, m_model->sectionIndex());
}

void KZORWordDetailParts::setSelectedCellHidden(bool hidden)
{
    // An invalid index hides nothing, so passing false brings the header back.
    if (m_tableView)
        m_delegate->setHiddenIndex(hidden ? m_model->sectionIndex() : QModelIndex());
}

void KZORWordDetailParts::sharedPageViewWithItem()
{
    kit::ViewController *host = presentingScreen();
    if (!host || !m_tableView)
        return;
    // Without a word the screen's title names the file.
    QString word = m_questionModle ? m_questionModle->word() : m_screen->title();
    // The word names the file; a separator in it would name a folder.
    word.replace(QLatin1Char('/'), QLatin1Char('_'));
    // The word "a/b" in the 86 version becomes "a_b-86版.png".
    const QString name = word
        + (m_is86Word ? QCoreApplication::translate("KZORWordDetailParts", "-86版")
                      : QCoreApplication::translate("KZORWordDetailParts", "-98版"))
        + QStringLiteral(".png");
    // The picture covers the whole table, with the rows scrolled out of sight, and has the share
    // footer under it.
    kit::presentShareSheet(detailSharePicture(m_tableView), host, name);
}

// The word is percent-encoded as UTF-8, so 王 becomes %E7%8E%8B and a sign such as & in a word
// cannot end the query value.
QString KZORWordDetailParts::wordInfoAddress(const QString &word)
{
    const KZORLinks &links = KZORLinks::shared();
    const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(word));
    // On the tablet idiom the word is appended directly to the page address, without a query.
    if (kit::Device::interfaceIdiom() == kit::InterfaceIdiom::pad)
        return links.dictionaryWordPageAddress + encoded;
    const QString &lookup = links.dictionaryLookupAddress;
    // An address that already has a query gets "&q=", one without gets "?q=".
    const QLatin1Char joiner(lookup.contains(QLatin1Char('?')) ? '&' : '?');
    return lookup + joiner + QStringLiteral("q=") + encoded;
}

void KZORWordDetailParts::showWordInfoWithItem()
{
    kit::ViewController *host = presentingScreen();
    if (!host)
        return;
    // Looks up the screen's title, not the record's word, so the title must be the word for the
    // right page to open.
    IAppleServiceUtil::openWebPage(
        wordInfoAddress(m_screen->title()), themeColor(), host, QStringLiteral("Search"));
}

void KZORWordDetailParts::showWordFavoritesWithItem(QAbstractButton *sender)
{
    if (!sender || !m_questionModle)
        return;
    const QString word = m_questionModle->word();
    // The button does not flip itself on a click, so it happens here, and the new state then
    // decides between adding and removing. When the store reports the change, the star is set to
    // the state it already has, which emits nothing further.
    sender->setChecked(!sender->isChecked());
    if (sender->isChecked())
        KZORUserDefaults::shared().addFavorite(word);
    else
        KZORUserDefaults::shared().removeFavorite(word);
}
