// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "drill/KZORDrillViewController.h"

#include "drill/KZORDrillCodeViews.h"
#include "drill/KZORPracticeStore.h"
#include "drill/SizedFont.h"
#include "kit/Accessibility.h"
#include "kit/Contrast.h"
#include "kit/NavigationController.h"
#include "model/KZORModel.h"
#include "model/PhraseRule.h"
#include "services/ScreenNavigator.h"
#include "split/RootFile.h"
#include "store/KZORConstants.h"

#include <QAccessible>
#include <QAction>
#include <QButtonGroup>
#include <QCoreApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QScroller>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The longest code a card takes: typeLetter() submits on the fourth letter and ignores letters
// past it.
constexpr int maxCodeLength = 4;

QLabel *makeLabel(const QString &name, int pixels, QFont::Weight weight, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setFont(sizedFont(label->font(), pixels, weight));
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    return label;
}

QLabel *makeSecondaryLabel(const QString &name, int pixels, QWidget *parent)
{
    QLabel *label = makeLabel(name, pixels, QFont::Normal, parent);
    label->setForegroundRole(QPalette::PlaceholderText);
    return label;
}

// Buttons of this screen take the keyboard from Tab alone, never from a click: while a card is
// up the letters, Space and Return belong to the drill, and Tab stays there. A button reached
// with Tab answers Return as well as Space.
QPushButton *makeButton(const QString &text, const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFocusPolicy(Qt::TabFocus);
    button->setAutoDefault(true);
    button->setMinimumHeight(40);
    button->setFont(sizedFont(button->font(), 16));
    return button;
}

void keepPlaceWhenHidden(QWidget *widget, bool keep)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(keep);
    widget->setSizePolicy(policy);
}

// A line that comes and goes (a note, a hint) keeps its one line's place while hidden or
// empty, so that nothing around it moves.
void keepPlace(QLabel *label)
{
    label->setWordWrap(false);
    label->setFixedHeight(QFontMetrics(label->font()).height() + 4);
    keepPlaceWhenHidden(label, true);
}

QString retriedText(bool skipped)
{
    return skipped ? QCoreApplication::translate("KZORDrillViewController", "刚才跳过了，再来一次")
                   : QCoreApplication::translate("KZORDrillViewController", "刚才错了，再来一次");
}

QString colourName(const QColor &colour)
{
    return colour.name(QColor::HexRgb);
}

// The theme colour deep enough for white text on it to read, for the filled controls.
QColor filledTheme()
{
    return kit::readableOn(themeColor(), Qt::white);
}

// The count chooser as one segmented control in the theme colour: the chosen count filled.
// The counts not chosen are written in the theme colour as it reads on the page's surfaces.
// Apart (the roots offered on a key's card), each button has its own rounded corners.
void styleChooser(QButtonGroup *group, const QPalette &palette, bool segmented = true)
{
    const QString theme = colourName(themeColor());
    const QString ink
        = colourName(kit::readableOn(kit::readableOn(themeColor(), palette.color(QPalette::Window)),
            palette.color(QPalette::Base)));
    const QString filled = colourName(filledTheme());
    const QList<QAbstractButton *> buttons = group->buttons();
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        const QString corners = !segmented ? QStringLiteral("border-radius: 8px;")
            : i == 0                       ? QStringLiteral("border-top-left-radius: 8px; "
                                                                                  "border-bottom-left-radius: 8px;")
            : i == buttons.size() - 1
            ? QStringLiteral("border-top-right-radius: 8px; border-bottom-right-radius: 8px;")
            : QString();
        const QString sheet
            = QStringLiteral("QPushButton { border: 1.5px solid %1; color: %2; background: "
                             "transparent; padding: 6px 18px; %4 }"
                             "QPushButton:checked { background: %3; border-color: %3; "
                             "color: white; }"
                             "QPushButton:focus { border: 2.5px solid palette(text); }")
                  .arg(theme, ink, filled, corners);
        // Set again only when it changes: a new style sheet is a new palette for the button.
        if (buttons.at(i)->styleSheet() != sheet)
            buttons.at(i)->setStyleSheet(sheet);
    }
}

// The button that does what the page is for, filled in the theme colour.
void stylePrimary(QPushButton *button)
{
    // A style sheet takes the style's focus frame away: a ring in the text colour shows where
    // the keyboard is.
    button->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: "
                                         "2.5px solid transparent; border-radius: 8px; "
                                         "padding: 6px 22px; }"
                                         "QPushButton:focus { border-color: palette(text); }"
                                         "QPushButton:pressed { background: %2; }"
                                         "QPushButton:disabled { background: %3; }")
                              .arg(colourName(filledTheme()), colourName(filledTheme().darker(120)),
                                  colourName(QColor(180, 180, 186))));
}

// Shift is allowed, since keyPressEvent() builds the letter from the key and not from the typed
// text. With Ctrl, Alt or Meta the key is no drill letter, which leaves combinations such as
// Ctrl+A to the window's shortcuts. Z is outside the range and so is not taken on a card.
bool isDrillLetter(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    return event->key() >= Qt::Key_A && event->key() <= Qt::Key_Y;
}

// The number keys 1 to 9, from the main keys or the keypad.
int optionNumber(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return 0;
    return event->key() >= Qt::Key_1 && event->key() <= Qt::Key_9 ? event->key() - Qt::Key_0 : 0;
}

// A character or root fills the card; a described part ("[革下]") is written smaller to fit.
int cardPixels(const QString &shown, bool answer)
{
    const bool one = shown.toUcs4().size() == 1;
    return answer ? (one ? 76 : 44) : (one ? 120 : 64);
}

// A root as `font` (with its fallbacks) can draw it: its own glyph, else the first of its other
// forms that a font has, else its own glyph still.
QString drawableRoot(const QString &root, bool is86, const QFont &font)
{
    const QFontMetrics metrics(font);
    const auto drawn = [&metrics](const QString &text) {
        const QList<uint> points = text.toUcs4();
        return std::all_of(points.cbegin(), points.cend(),
            [&metrics](uint point) { return metrics.inFontUcs4(point); });
    };
    if (drawn(root))
        return root;
    if (const split::KeyRoot *found = split::RootFile::shared().find(root, is86)) {
        for (const QString &form : found->forms) {
            if (drawn(form))
                return form;
        }
    }
    return root;
}

bool isSubmitKey(int key)
{
    return key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
}

// Used on the answer page, where nearly every key goes on: pressing Shift or Caps Lock alone must
// not turn the page before the learner has read it.
bool isModifierOnly(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt
        || key == Qt::Key_Meta || key == Qt::Key_AltGr || key == Qt::Key_CapsLock
        || key == Qt::Key_unknown;
}

// What a card of the deck is called: a character, or a word of a phrase deck.
QString cardUnit(const practice::Deck &deck)
{
    return !deck.characters.isEmpty() && !practice::isSingleCharacter(deck.characters.front())
        ? QStringLiteral("词")
        : QStringLiteral("字");
}

QString seconds(qint64 millis)
{
    return QString::number(double(millis) / 1000.0, 'f', 1)
        + QCoreApplication::translate("KZORDrillViewController", " 秒");
}

QStringList lowerCodes(const QString &character, bool is86)
{
    // The record outlives the loop: its codes are a view into it.
    const WordRecord record = phrases::typedRecord(KZORModel::shared(), character, is86);
    QStringList codes;
    for (const QString &code : record.codes())
        codes << code.toLower();
    return codes;
}

} // namespace

KZORDrillViewController::KZORDrillViewController(bool is86, const QString &deckId, QWidget *parent)
    : kit::ViewController(parent), m_is86(is86)
{
    setObjectName(QStringLiteral("drill"));
    setFocusPolicy(Qt::StrongFocus);
    setHidesBottomBarWhenPushed(true);
    m_deck.id = deckId;

    // The screen's keyboard commands, listed by the shortcut overview. The keys themselves
    // reach keyPressEvent(), since the drill claims them before any shortcut (see event()).
    auto addCommand = [this](const QString &text, const QKeySequence &key, auto slot) {
        auto *action = new QAction(text, this);
        action->setShortcut(key);
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    m_leaveCommand = addCommand(QCoreApplication::translate("KZORDrillViewController", "离开练习"),
        QKeySequence(Qt::Key_Escape), &KZORDrillViewController::leave);
    addCommand(QCoreApplication::translate("KZORDrillViewController", "确认或显示答案"),
        QKeySequence(Qt::Key_Space), [this] {
            if (m_page == Page::Card)
                submit();
        });
    m_deleteCommand
        = addCommand(QCoreApplication::translate("KZORDrillViewController", "删去一个字母"),
            QKeySequence(Qt::Key_Backspace), [this] {
                if (m_page == Page::Card && !m_typedCode.isEmpty()) {
                    m_typedCode.chop(1);
                    m_typed->setTyped(m_typedCode);
                }
            });
}

KZORDrillViewController::~KZORDrillViewController()
{
    // Also saves when the screen is destroyed without having gone through leave().
    KZORPracticeStore::shared().save();
}

void KZORDrillViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Base);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 16, 24, 24);
    m_pages = new QStackedWidget(this);
    layout->addWidget(m_pages);

    // Start: the deck, its due cards and the number of cards to drill.
    auto *startPage = new QWidget(m_pages);
    auto *startLayout = new QVBoxLayout(startPage);
    startLayout->addStretch(1);
    m_deckLabel = makeLabel(QStringLiteral("deckTitle"), 30, QFont::Bold, startPage);
    startLayout->addWidget(m_deckLabel);
    m_dueLabel = makeSecondaryLabel(QStringLiteral("deckCounts"), 15, startPage);
    startLayout->addWidget(m_dueLabel);
    startLayout->addSpacing(24);
    m_countTitle = makeSecondaryLabel(QStringLiteral("countTitle"), 14, startPage);
    startLayout->addWidget(m_countTitle);
    auto *countRow = new QHBoxLayout;
    countRow->setSpacing(0);
    countRow->addStretch(1);
    m_counts = new QButtonGroup(startPage);
    m_counts->setExclusive(true);
    for (int count : cardCounts()) {
        QPushButton *button
            = makeButton(QString::number(count), QStringLiteral("count%1").arg(count), startPage);
        button->setCheckable(true);
        button->setChecked(count == defaultCardCount);
        button->setMinimumWidth(72);
        button->setAccessibleName(
            QCoreApplication::translate("KZORDrillViewController", "%1个字").arg(count));
        m_counts->addButton(button, count);
        countRow->addWidget(button);
    }
    countRow->addStretch(1);
    startLayout->addLayout(countRow);
    styleChooser(m_counts, palette());
    startLayout->addSpacing(24);
    m_startButton = makeButton(QCoreApplication::translate("KZORDrillViewController", "开始练习"),
        QStringLiteral("startButton"), startPage);
    m_startButton->setMinimumWidth(216);
    stylePrimary(m_startButton);
    connect(m_startButton, &QPushButton::clicked, this,
        [this] { this->start(std::max(1, m_counts->checkedId())); });
    auto *startRow = new QHBoxLayout;
    startRow->addStretch(1);
    startRow->addWidget(m_startButton);
    startRow->addStretch(1);
    startLayout->addLayout(startRow);
    QLabel *startHint = m_startHint
        = makeSecondaryLabel(QStringLiteral("startHint"), 13, startPage);
    startLayout->addWidget(startHint);
    startLayout->addStretch(2);
    m_pages->addWidget(startPage);

    // Empty deck: says so and offers the decks that have characters.
    auto *empty = new QWidget(m_pages);
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch(1);
    m_emptyLabel = makeLabel(QStringLiteral("emptyDeck"), 17, QFont::Normal, empty);
    emptyLayout->addWidget(m_emptyLabel);
    emptyLayout->addSpacing(16);
    m_otherDeckLayout = new QVBoxLayout;
    m_otherDeckLayout->setSpacing(8);
    emptyLayout->addLayout(m_otherDeckLayout);
    emptyLayout->addStretch(2);
    m_pages->addWidget(empty);

    // A card, and after a miss its answer under it. A short window scrolls the page rather
    // than squeezing a character's codes and keys over one another; the keys stay with the
    // drill, not with the scrolling area.
    auto *cardScroll = m_cardScroll = new QScrollArea(m_pages);
    cardScroll->setFrameShape(QFrame::NoFrame);
    cardScroll->setWidgetResizable(true);
    cardScroll->setFocusPolicy(Qt::NoFocus);
    // A finger or a held button drags it, as the lists scroll; nothing on it takes a click.
    QScroller::grabGesture(cardScroll->viewport(), QScroller::LeftMouseButtonGesture);
    cardScroll->setBackgroundRole(QPalette::Base);
    auto *card = new QWidget(cardScroll);
    card->setBackgroundRole(QPalette::Base);
    cardScroll->setWidget(card);
    auto *cardLayout = new QVBoxLayout(card);
    cardLayout->addStretch(1);
    m_character = makeLabel(QStringLiteral("characterLabel"), 120, QFont::Normal, card);
    m_character->setForegroundRole(QPalette::Text);
    m_character->setMinimumHeight(150);
    cardLayout->addWidget(m_character);
    m_retryLabel = makeSecondaryLabel(QStringLiteral("retryLabel"), 13, card);
    m_retryLabel->setText(retriedText(false));
    keepPlace(m_retryLabel);
    cardLayout->addWidget(m_retryLabel);
    m_typed = new KZORDrillTypedView(card);
    cardLayout->addWidget(m_typed);
    // A key's card: the roots offered, three to a row so that six fit the narrowest window.
    m_optionsBox = new QWidget(card);
    m_optionGroup = new QButtonGroup(m_optionsBox);
    m_optionGroup->setExclusive(false);
    auto *optionsLayout = new QVBoxLayout(m_optionsBox);
    optionsLayout->setContentsMargins(0, 0, 0, 0);
    auto *optionGrid = new QGridLayout;
    optionGrid->setSpacing(8);
    constexpr int optionColumns = 3;
    for (int i = 0; i < practice::DrillSession::optionCount; ++i) {
        QPushButton *option = makeButton({}, QStringLiteral("option%1").arg(i + 1), m_optionsBox);
        option->setCheckable(true);
        option->setMinimumWidth(96);
        option->setFont(sizedFont(option->font(), 22));
        optionGrid->addWidget(option, i / optionColumns, i % optionColumns);
        m_optionGroup->addButton(option, i + 1);
        m_optionButtons << option;
    }
    styleChooser(m_optionGroup, palette(), false);
    optionsLayout->addLayout(optionGrid);
    m_confirmButton = makeButton(QCoreApplication::translate("KZORDrillViewController", "确定"),
        QStringLiteral("confirmButton"), m_optionsBox);
    m_confirmButton->setMinimumWidth(216);
    stylePrimary(m_confirmButton);
    connect(m_confirmButton, &QPushButton::clicked, this, [this] {
        if (m_page == Page::Card)
            submit();
    });
    optionsLayout->addWidget(m_confirmButton, 0, Qt::AlignHCenter);
    m_optionsBox->hide();
    cardLayout->addWidget(m_optionsBox);
    m_shorterNote = makeSecondaryLabel(QStringLiteral("shorterNote"), 14, card);
    m_shorterNote->setForegroundRole(QPalette::Link);
    keepPlace(m_shorterNote);
    cardLayout->addWidget(m_shorterNote);
    cardLayout->addSpacing(12);
    // The answer hangs from the top of the space under the card and takes its share of the
    // page from there: the character above stays where the card had it, however many codes
    // and hint lines the answer has.
    auto *answerArea = new QWidget(card);
    auto *answerAreaLayout = new QVBoxLayout(answerArea);
    answerAreaLayout->setContentsMargins(0, 0, 0, 0);
    m_answerBox = new QWidget(answerArea);
    auto *answerLayout = new QVBoxLayout(m_answerBox);
    answerLayout->setContentsMargins(0, 0, 0, 0);
    m_verdictLabel = makeLabel(QStringLiteral("verdictLabel"), 18, QFont::DemiBold, m_answerBox);
    answerLayout->addWidget(m_verdictLabel);
    m_answer = new KZORDrillAnswerView(m_answerBox);
    answerLayout->addWidget(m_answer);
    m_keysLabel = makeLabel(QStringLiteral("keysLabel"), 15, QFont::Normal, m_answerBox);
    answerLayout->addWidget(m_keysLabel);
    // The shorter code and the split share a line, so that the smallest window keeps the
    // character and the whole answer in sight.
    auto *hintRow = new QHBoxLayout;
    hintRow->setSpacing(16);
    hintRow->addStretch(1);
    m_hint = makeLabel(QStringLiteral("hintLabel"), 15, QFont::DemiBold, m_answerBox);
    m_hint->setForegroundRole(QPalette::Link);
    keepPlace(m_hint);
    hintRow->addWidget(m_hint);
    m_splitLabel = makeLabel(QStringLiteral("splitLabel"), 15, QFont::Normal, m_answerBox);
    m_splitLabel->setForegroundRole(QPalette::Text);
    hintRow->addWidget(m_splitLabel);
    hintRow->addStretch(1);
    answerLayout->addLayout(hintRow);
    m_promptLabel = makeSecondaryLabel(QStringLiteral("continuePrompt"), 13, m_answerBox);
    m_promptLabel->setText(QCoreApplication::translate("KZORDrillViewController", "按任意键继续"));
    answerLayout->addWidget(m_promptLabel);
    m_answerBox->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    answerAreaLayout->addWidget(m_answerBox);
    answerAreaLayout->addStretch(1);
    cardLayout->addWidget(answerArea, 2);
    m_pages->addWidget(cardScroll);

    // Summary.
    auto *summary = new QWidget(m_pages);
    auto *summaryLayout = new QVBoxLayout(summary);
    summaryLayout->addStretch(1);
    QLabel *summaryTitle = makeLabel(QStringLiteral("summaryTitle"), 26, QFont::Bold, summary);
    summaryTitle->setText(QCoreApplication::translate("KZORDrillViewController", "练习完成"));
    summaryLayout->addWidget(summaryTitle);
    summaryLayout->addSpacing(8);
    m_summaryLabel = makeLabel(QStringLiteral("summaryFigures"), 17, QFont::Normal, summary);
    summaryLayout->addWidget(m_summaryLabel);
    summaryLayout->addSpacing(16);
    m_slowestTitle = makeSecondaryLabel(QStringLiteral("slowestTitle"), 14, summary);
    m_slowestTitle->setText(
        QCoreApplication::translate("KZORDrillViewController", "最慢的字（点按看详情）"));
    summaryLayout->addWidget(m_slowestTitle);
    m_slowestRow = new QWidget(summary);
    auto *slowestLayout = new QHBoxLayout(m_slowestRow);
    slowestLayout->setContentsMargins(0, 0, 0, 0);
    summaryLayout->addWidget(m_slowestRow);
    summaryLayout->addSpacing(24);
    m_againButton = makeButton(QCoreApplication::translate("KZORDrillViewController", "再练错字"),
        QStringLiteral("againButton"), summary);
    m_doneButton = makeButton(QCoreApplication::translate("KZORDrillViewController", "完成"),
        QStringLiteral("doneButton"), summary);
    m_doneButton->setDefault(true);
    stylePrimary(m_doneButton);
    for (QPushButton *button : { m_againButton, m_doneButton }) {
        button->setMinimumWidth(216);
        auto *row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(button);
        row->addStretch(1);
        summaryLayout->addLayout(row);
    }
    connect(m_againButton, &QPushButton::clicked, this, &KZORDrillViewController::drillMissed);
    connect(m_doneButton, &QPushButton::clicked, this, &KZORDrillViewController::leave);
    summaryLayout->addStretch(2);
    m_pages->addWidget(summary);

    // The drill takes the letters typed: a screen reader meets it as the deck's practice,
    // told how it is done.
    kit::AccessibleTraits traits;
    traits.role = QAccessible::Grouping;
    traits.name = [this] {
        return QString(
            m_deck.title + QCoreApplication::translate("KZORDrillViewController", " 练习"));
    };
    kit::setAccessibleTraits(this, std::move(traits));
    m_character->setAccessibleName(
        QCoreApplication::translate("KZORDrillViewController", "要输入的字"));
    m_verdictLabel->setAccessibleName(
        QCoreApplication::translate("KZORDrillViewController", "判定"));
    setDeck(m_deck.id);
}

void KZORDrillViewController::viewDidAppear(bool animated)
{
    kit::ViewController::viewDidAppear(animated);
    // showPage() gives the keyboard only when a page is shown. This covers an appearance that
    // changes no page, such as the first one, whose page was already chosen in viewDidLoad().
    focusPage();
}

void KZORDrillViewController::viewWillDisappear(bool animated)
{
    kit::ViewController::viewWillDisappear(animated);
    KZORPracticeStore::shared().save();
}

void KZORDrillViewController::setDeck(const QString &deckId)
{
    const QList<practice::Deck> decks = KZORPracticeStore::decks(m_is86);
    const auto found = std::find_if(decks.cbegin(), decks.cend(),
        [&deckId](const practice::Deck &deck) { return deck.id == deckId; });
    m_deck = found != decks.cend() ? *found : practice::Deck { deckId, deckId, {} };
    m_session.reset();
    const bool rootDeck = practice::isRootDeck(m_deck);
    const bool phraseDeck = cardUnit(m_deck) == u"词";
    m_countTitle->setText(rootDeck
            ? QCoreApplication::translate("KZORDrillViewController", "这次练几张")
            : phraseDeck ? QCoreApplication::translate("KZORDrillViewController", "这次练几个词")
                         : QCoreApplication::translate("KZORDrillViewController", "这次练几个字"));
    m_startHint->setText(isKeyDeck()
            ? QCoreApplication::translate("KZORDrillViewController",
                "按数字键选出这个键上的字根（可选几个），空格或回车确认（未选时显示答案），"
                "Esc 离开")
            : rootDeck ? QCoreApplication::translate(
                  "KZORDrillViewController", "在键盘上按字根所在的键，空格或回车显示答案，Esc 离开")
            : phraseDeck
            ? QCoreApplication::translate("KZORDrillViewController",
                "在键盘上输入词的五笔编码，空格或回车确认（未输入时显示答案），Esc 离开")
            : QCoreApplication::translate("KZORDrillViewController",
                "在键盘上输入字的五笔编码，空格或回车确认（未输入时显示答案），Esc 离开"));
    setAccessibleDescription(m_startHint->text());

    if (!m_deck.characters.isEmpty()) {
        showStart();
        return;
    }
    m_emptyLabel->setText(m_deck.id == QLatin1String("favorites")
            ? QCoreApplication::translate("KZORDrillViewController",
                "还没有收藏的字…\n在字的详情里点星标收藏，收藏的字就会在这里练习。\n现在可以先练：")
            : rootDeck ? QCoreApplication::translate(
                  "KZORDrillViewController", "字根表没能载入，暂时不能练习字根。\n现在可以先练：")
                       : QCoreApplication::translate(
                           "KZORDrillViewController", "这一组里还没有字。\n现在可以先练："));
    qDeleteAll(m_otherDecks);
    m_otherDecks.clear();
    for (const practice::Deck &other : decks) {
        if (other.characters.isEmpty() || other.id == m_deck.id)
            continue;
        QPushButton *button = makeButton(
            other.title, QStringLiteral("deck-") + other.id, m_otherDeckLayout->parentWidget());
        button->setMinimumWidth(216);
        const QString id = other.id;
        connect(button, &QPushButton::clicked, this, [this, id] { setDeck(id); });
        m_otherDeckLayout->addWidget(button, 0, Qt::AlignHCenter);
        m_otherDecks << button;
    }
    showPage(Page::Empty);
}

void KZORDrillViewController::showPage(Page page)
{
    // Set before the calls below, because updateTitle() and focusPage() both decide by m_page.
    m_page = page;
    // Card and Answer share index 2. They differ only in which widgets are visible and how large
    // the character is, so showCard() and showAnswer() arrange that before they call this.
    const int index = page == Page::Start ? 0
        : page == Page::Empty             ? 1
        : page == Page::Summary           ? 3
                                          : 2;
    m_pages->setCurrentIndex(index);
    updateTitle();
    focusPage();
}

void KZORDrillViewController::focusPage()
{
    // The summary's first button is its way on; an empty deck's, the first deck offered. Every
    // other page takes its keys on the drill itself.
    QWidget *target = this;
    if (m_page == Page::Summary)
        target = m_doneButton;
    else if (m_page == Page::Empty && !m_otherDecks.isEmpty())
        target = m_otherDecks.constFirst();
    target->setFocus(Qt::OtherFocusReason);
}

void KZORDrillViewController::updateTitle()
{
    QString title = m_deck.title;
    if (m_session && m_page == Page::Card) {
        // Every card shown counts, a missed card's return as well: the total is the cards
        // still to come if the rest are answered right, returns included, so a miss adds one.
        const int newCards
            = std::min(m_session->cardCount(), int(m_session->deck().characters.size()));
        const int shown = m_session->answerCount() + 1;
        const int total
            = shown + m_session->pendingReturns() + std::max(0, newCards - m_session->shownCount());
        m_progress = QStringLiteral("  %1/%2").arg(shown).arg(total);
    }
    if (m_page == Page::Card || m_page == Page::Answer)
        title += m_progress;
    setTitle(title);
}

void KZORDrillViewController::showStart()
{
    practice::Schedule &schedule = KZORPracticeStore::shared().schedule();
    m_deckLabel->setText(m_deck.title);
    m_dueLabel->setText(
        (practice::isRootDeck(m_deck) ? QCoreApplication::translate(
             "KZORDrillViewController", "共 %1 张 · 今日待复习 %2 · 未练过 %3")
                : cardUnit(m_deck) == u"词" ? QCoreApplication::translate(
                      "KZORDrillViewController", "共 %1 词 · 今日待复习 %2 · 未练过 %3")
                                            : QCoreApplication::translate("KZORDrillViewController",
                                                "共 %1 字 · 今日待复习 %2 · 未练过 %3"))
            .arg(m_deck.characters.size())
            .arg(schedule.dueCount(m_deck, m_is86, KZORPracticeStore::shared().now()))
            .arg(schedule.newCount(m_deck, m_is86)));
    showPage(Page::Start);
}

// Replaces any session already there, even an unfinished one. An empty deck is refused, so the
// Empty page stays where it is.
void KZORDrillViewController::start(int count)
{
    if (m_deck.characters.isEmpty())
        return;
    KZORPracticeStore &store = KZORPracticeStore::shared();
    // The session gets the store's clock as a function. The lambda refers to the shared store
    // itself and not to the local name, so it still works after this method returns.
    m_session = std::make_unique<practice::DrillSession>(KZORModel::shared(), store.schedule(),
        m_deck, m_is86, count, [&store] { return store.now(); });
    showCard();
}

void KZORDrillViewController::showCard()
{
    if (!m_session || m_session->finished()) {
        showSummary();
        return;
    }
    const QString character = m_deck.kind == practice::Deck::Kind::RootKeys
        ? drawableRoot(m_session->shown(), m_is86, m_character->font())
        : m_session->shown();
    m_currentCodes
        = practice::isRootDeck(m_deck) ? QStringList() : lowerCodes(m_session->current(), m_is86);
    m_typedCode.clear();
    m_character->setText(character);
    m_character->setFont(sizedFont(m_character->font(), cardPixels(character, false)));
    m_character->setMinimumHeight(150);
    m_character->setAccessibleName(
        (isKeyDeck() ? QCoreApplication::translate("KZORDrillViewController", "选出字根的键：")
                : practice::isRootDeck(m_deck)
                ? QCoreApplication::translate("KZORDrillViewController", "要按键的字根：")
                : QCoreApplication::translate("KZORDrillViewController", "要输入的字："))
        + character);
    QAccessibleEvent named(m_character, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    m_typed->setPlaces(practice::isRootDeck(m_deck) ? 1 : maxCodeLength);
    m_typed->setTyped({});
    m_typed->setVisible(!isKeyDeck());
    showOptions();
    m_retryLabel->setText(retriedText(m_session->isRetryAfterSkip()));
    m_retryLabel->setVisible(m_session->isRetry());
    m_shorterNote->hide();
    keepPlaceWhenHidden(m_shorterNote, true);
    m_answerBox->hide();
    m_cardScroll->verticalScrollBar()->setValue(0);
    showPage(Page::Card);
    m_cardTimer.restart();
}

void KZORDrillViewController::showOptions()
{
    const QStringList options = m_session ? m_session->options() : QStringList();
    for (qsizetype i = 0; i < m_optionButtons.size(); ++i) {
        QPushButton *button = m_optionButtons[i];
        button->setChecked(false);
        button->setVisible(i < options.size());
        if (i < options.size()) {
            button->setText(QStringLiteral("%1  %2").arg(i + 1).arg(
                drawableRoot(options[i], m_is86, button->font())));
            button->setAccessibleName(
                QCoreApplication::translate("KZORDrillViewController", "%1号，%2")
                    .arg(i + 1)
                    .arg(options[i]));
        }
    }
    m_optionsBox->setVisible(!options.isEmpty());
}

QString KZORDrillViewController::chosenOptions() const
{
    QStringList chosen;
    for (qsizetype i = 0; i < m_optionButtons.size(); ++i) {
        if (m_optionButtons[i]->isVisible() && m_optionButtons[i]->isChecked())
            chosen.append(QString::number(i + 1));
    }
    return chosen.join(u' ');
}

// A function given to setAnswerTimer() takes the place of the clock that showCard() restarts.
qint64 KZORDrillViewController::elapsedMillis() const
{
    return m_elapsed ? m_elapsed() : m_cardTimer.elapsed();
}

void KZORDrillViewController::typeLetter(QChar letter)
{
    if (m_typedCode.size() >= maxCodeLength)
        return;
    m_typedCode += letter.toLower();
    m_typed->setTyped(m_typedCode);
    // A root's card takes one letter: its key.
    if (practice::isRootDeck(m_deck)) {
        submit();
        return;
    }
    // A code of the character ends the card at once, unless a longer code of it begins with
    // the same letters: the learner may be typing that one, and confirms a short code with
    // Space or Enter as an input method's candidate. Four letters always end the card.
    const auto longerBegins = [this] {
        return std::any_of(
            m_currentCodes.cbegin(), m_currentCodes.cend(), [this](const QString &c) {
                return c.size() > m_typedCode.size() && c.startsWith(m_typedCode);
            });
    };
    if (m_typedCode.size() == maxCodeLength
        || (m_currentCodes.contains(m_typedCode) && !longerBegins()))
        submit();
}

void KZORDrillViewController::submit()
{
    if (!m_session || m_session->finished())
        return;
    const qint64 millis = elapsedMillis();
    const QString typed = isKeyDeck() ? chosenOptions() : m_typedCode;
    finishAnswer(typed.isEmpty() ? m_session->skip(millis) : m_session->answer(typed, millis));
}

void KZORDrillViewController::finishAnswer(const practice::Verdict &verdict)
{
    m_verdict = verdict;
    KZORPracticeStore::shared().changedByDrill();
    if (verdict.right) {
        showCard();
        // A right answer moves on at once; the shorter code it could have been is told on the
        // next card.
        m_shorterNote->setText(verdict.shorterCode.isEmpty()
                ? QString()
                : QCoreApplication::translate(
                    "KZORDrillViewController", "刚才的「%1」也可以用%2 %3")
                      .arg(verdict.character, verdict.shorterLevel, verdict.shorterCode));
        m_shorterNote->setVisible(!verdict.shorterCode.isEmpty() && m_page == Page::Card);
    } else
        showAnswer();
}

void KZORDrillViewController::showAnswer()
{
    const practice::Verdict &verdict = m_verdict;
    const QString shown = m_deck.kind == practice::Deck::Kind::RootKeys
        ? drawableRoot(verdict.shown, m_is86, m_character->font())
        : verdict.shown;
    m_character->setText(shown);
    // Smaller, so the codes and their keys fit under it.
    m_character->setFont(sizedFont(m_character->font(), cardPixels(shown, true)));
    m_character->setMinimumHeight(96);
    m_verdictLabel->setText(verdict.skipped
            ? QCoreApplication::translate("KZORDrillViewController", "答案")
            : isKeyDeck()
            ? QCoreApplication::translate("KZORDrillViewController", "不对，你选的是 %1")
                  .arg(verdict.typed)
            : QCoreApplication::translate("KZORDrillViewController", "不对，你输入的是 %1")
                  .arg(verdict.typed.toUpper()));
    m_verdictLabel->setAccessibleName(m_verdictLabel->text());
    QAccessibleEvent named(m_verdictLabel, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&named);
    QPalette colours = m_verdictLabel->palette();
    colours.setColor(
        QPalette::WindowText, verdict.skipped ? palette().color(QPalette::Text) : codeColor3());
    m_verdictLabel->setPalette(colours);
    m_answer->setCodes(verdict.codes, m_is86);
    if (isKeyDeck()) {
        QStringList numbered;
        for (qsizetype i = 0; i < verdict.options.size(); ++i) {
            if (verdict.rightRoots.contains(verdict.options[i]))
                numbered.append(QStringLiteral("%1 %2").arg(i + 1).arg(
                    drawableRoot(verdict.options[i], m_is86, m_keysLabel->font())));
        }
        m_keysLabel->setText(QCoreApplication::translate("KZORDrillViewController", "%1 键上的是 ")
                                 .arg(verdict.shown)
            + numbered.join(QCoreApplication::translate("KZORDrillViewController", "、")));
    } else
        m_keysLabel->setText(
            (practice::isRootDeck(m_deck)
                    ? QCoreApplication::translate("KZORDrillViewController", "按 ")
                    : QCoreApplication::translate("KZORDrillViewController", "依次按 "))
            + verdict.keys.join(QStringLiteral(" → ")));
    m_optionsBox->hide();
    m_splitLabel->setVisible(!verdict.splitHint.isEmpty());
    m_splitLabel->setText(
        QCoreApplication::translate("KZORDrillViewController", "拆分：") + verdict.splitHint);
    // The answer tells its own shorter code; the previous card's note gives up its place.
    m_shorterNote->hide();
    keepPlaceWhenHidden(m_shorterNote, false);
    m_hint->setVisible(!verdict.shorterCode.isEmpty());
    m_hint->setText(QCoreApplication::translate("KZORDrillViewController", "也可以用%1 %2")
                        .arg(verdict.shorterLevel, verdict.shorterCode));
    m_answerBox->show();
    if (!verdict.skipped)
        m_typed->judge(verdict.codes);
    // A short window keeps the character and the answer in sight without the typed letters,
    // which the verdict repeats.
    m_typed->setVisible(!isKeyDeck()
        && m_cardScroll->widget()->minimumSizeHint().height()
            <= m_cardScroll->viewport()->height());
    showPage(Page::Answer);
    // In a short window, the answer's end in sight once the page has its new layout.
    QTimer::singleShot(
        0, m_promptLabel, [this] { m_cardScroll->ensureWidgetVisible(m_promptLabel, 0, 8); });
}

void KZORDrillViewController::showSummary()
{
    if (!m_session) {
        showStart();
        return;
    }
    const practice::SessionSummary summary = m_session->summary();
    QString figures = QCoreApplication::translate("KZORDrillViewController", "正确率 %1%（%2/%3）")
                          .arg(qRound(summary.accuracy * 100))
                          .arg(summary.right)
                          .arg(summary.cards);
    const bool rootDeck = practice::isRootDeck(m_deck);
    const bool phraseDeck = cardUnit(m_deck) == u"词";
    // The count on the title went up with every card shown, returns too: say how they add up.
    if (m_session->answerCount() > summary.cards)
        figures += (rootDeck
                ? QCoreApplication::translate("KZORDrillViewController", "\n%1 张，作答 %2 次")
                : QCoreApplication::translate("KZORDrillViewController", "\n%1 个字，作答 %2 次"))
                       .arg(summary.cards)
                       .arg(m_session->answerCount());
    if (summary.medianMillis > 0)
        figures
            += (rootDeck
                       ? QCoreApplication::translate("KZORDrillViewController", "\n每张用时中位数 ")
                       : phraseDeck
                       ? QCoreApplication::translate("KZORDrillViewController", "\n每词用时中位数 ")
                       : QCoreApplication::translate(
                           "KZORDrillViewController", "\n每字用时中位数 "))
            + seconds(summary.medianMillis);
    if (!summary.missed.isEmpty()) {
        QStringList missed;
        for (const QString &card : summary.missed)
            missed.append(
                rootDeck ? drawableRoot(m_session->cardText(card), m_is86, font()) : card);
        figures
            += (rootDeck ? QCoreApplication::translate("KZORDrillViewController", "\n错了 %1 张：")
                       : phraseDeck
                       ? QCoreApplication::translate("KZORDrillViewController", "\n错了 %1 个词：")
                       : QCoreApplication::translate("KZORDrillViewController", "\n错了 %1 个字："))
                   .arg(summary.missed.size())
            + missed.join(QCoreApplication::translate("KZORDrillViewController", "、"));
    }
    // A root has no detail to open: its slowest cards are told, not offered as buttons.
    if (rootDeck && !summary.slowest.isEmpty()) {
        QStringList slowest;
        for (const practice::SessionSummary::Timed &slow : summary.slowest)
            slowest.append(drawableRoot(m_session->cardText(slow.character), m_is86, font()) + u' '
                + seconds(slow.millis));
        figures += QCoreApplication::translate("KZORDrillViewController", "\n最慢：")
            + slowest.join(QCoreApplication::translate("KZORDrillViewController", "，"));
    }
    m_summaryLabel->setText(figures);

    qDeleteAll(m_slowest);
    m_slowest.clear();
    auto *row = qobject_cast<QHBoxLayout *>(m_slowestRow->layout());
    while (row->count() > 0)
        delete row->takeAt(0);
    row->addStretch(1);
    for (const practice::SessionSummary::Timed &slow :
        rootDeck ? QList<practice::SessionSummary::Timed>() : summary.slowest) {
        const QString time = QString::number(double(slow.millis) / 1000.0, 'f', 1);
        QPushButton *button = makeButton(slow.character + QStringLiteral(" ") + time
                + QCoreApplication::translate("KZORDrillViewController", "秒"),
            QStringLiteral("slowest"), m_slowestRow);
        button->setFont(sizedFont(button->font(), 15));
        button->setStyleSheet(
            QStringLiteral("QPushButton { border: 1px solid rgba(128, 128, 128, 110); "
                           "border-radius: 6px; padding: 4px 8px; }"
                           "QPushButton:focus { border: 2px solid palette(text); }"));
        // Whole, never cut: five of them fit the narrowest window.
        button->setMinimumWidth(button->sizeHint().width());
        button->setAccessibleName(slow.character
            + QCoreApplication::translate("KZORDrillViewController", "，用时")
            + seconds(slow.millis));
        const QString character = slow.character;
        connect(button, &QPushButton::clicked, this, [this, character] { openWord(character); });
        row->addWidget(button);
        m_slowest << button;
    }
    row->addStretch(1);
    m_slowestTitle->setVisible(!m_slowest.isEmpty());
    m_slowestRow->setVisible(!m_slowest.isEmpty());
    m_againButton->setEnabled(!summary.missed.isEmpty());
    showPage(Page::Summary);
}

// Runs a new session over the missed characters alone, with a count equal to their number. m_deck
// is left as it is, so the title still names the deck the learner chose.
void KZORDrillViewController::drillMissed()
{
    if (!m_session)
        return;
    // Taken as a copy before the new session is made: assigning to m_session destroys the old one,
    // which supplied this deck.
    const practice::Deck missed = m_session->missedDeck();
    if (missed.characters.isEmpty())
        return;
    KZORPracticeStore &store = KZORPracticeStore::shared();
    m_session = std::make_unique<practice::DrillSession>(KZORModel::shared(), store.schedule(),
        missed, m_is86, int(missed.characters.size()), [&store] { return store.now(); });
    showCard();
}

void KZORDrillViewController::openWord(const QString &character)
{
    kit::NavigationController *navigation = navigationController();
    // A phrase card opens with the code it was drilled with.
    const WordRecord record = phrases::typedRecord(KZORModel::shared(), character, m_is86);
    if (!navigation || !record.hasCodes() || navigation->topViewController() != this)
        return;
    ScreenNavigator *navigator = ScreenNavigator::installed();
    if (!navigator)
        return;
    navigation->pushViewController(navigator->wordScreen(record, m_is86), true);
}

void KZORDrillViewController::leave()
{
    // Saved before the pop, which may be the end of this screen.
    KZORPracticeStore::shared().save();
    kit::NavigationController *navigation = navigationController();
    // Pops only when this screen is the top one; otherwise the call would close whatever lies
    // above it.
    if (navigation && navigation->topViewController() == this)
        navigation->popViewController(true);
}

bool KZORDrillViewController::handlesKey(const QKeyEvent *event) const
{
    const int key = event->key();
    if (key == Qt::Key_Escape)
        return true;
    switch (m_page) {
    case Page::Start:
        return isSubmitKey(key);
    case Page::Card:
        if (isKeyDeck())
            return optionNumber(event) > 0 || isSubmitKey(key);
        return isDrillLetter(event) || isSubmitKey(key) || key == Qt::Key_Backspace;
    case Page::Answer:
        return !isModifierOnly(key);
    case Page::Empty:
    case Page::Summary:
        return false;
    }
    return false;
}

void KZORDrillViewController::changeEvent(QEvent *event)
{
    kit::ViewController::changeEvent(event);
    // Between light and dark the counts not chosen take the colour that reads on the new page.
    if (event->type() == QEvent::PaletteChange && m_counts) {
        styleChooser(m_counts, palette());
        styleChooser(m_optionGroup, palette(), false);
    }
}

bool KZORDrillViewController::event(QEvent *event)
{
    // The drill's keys come to keyPressEvent() before any shortcut of the window sees them.
    if (event->type() == QEvent::ShortcutOverride && handlesKey(static_cast<QKeyEvent *>(event))) {
        // Accepting a ShortcutOverride makes Qt deliver the key as an ordinary KeyPress instead of
        // looking for a shortcut that matches it.
        event->accept();
        return true;
    }
    // Tab would take the keyboard away from the drill; while a card is up it does nothing.
    if (event->type() == QEvent::KeyPress && (m_page == Page::Card || m_page == Page::Answer)) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            event->accept();
            return true;
        }
    }
    return kit::ViewController::event(event);
}

void KZORDrillViewController::keyPressEvent(QKeyEvent *event)
{
    if (!handlesKey(event)) {
        kit::ViewController::keyPressEvent(event);
        return;
    }
    event->accept();
    const int key = event->key();
    if (key == Qt::Key_Escape) {
        m_leaveCommand->trigger();
        return;
    }
    switch (m_page) {
    case Page::Start:
        m_startButton->click();
        return;
    case Page::Card:
        if (const int number = optionNumber(event); isKeyDeck() && number > 0) {
            if (number <= m_optionButtons.size() && m_optionButtons[number - 1]->isVisible())
                m_optionButtons[number - 1]->toggle();
        } else if (isDrillLetter(event))
            typeLetter(QChar(u'a' + (key - Qt::Key_A)));
        else if (key == Qt::Key_Backspace)
            m_deleteCommand->trigger();
        else
            submit();
        return;
    case Page::Answer:
        // The key that leaves the answer is not lost: a letter begins the next card's code.
        showCard();
        if (m_page == Page::Card && isDrillLetter(event))
            typeLetter(QChar(u'a' + (key - Qt::Key_A)));
        return;
    case Page::Empty:
    case Page::Summary:
        return;
    }
}
