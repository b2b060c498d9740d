// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"
#include "practice/Deck.h"
#include "practice/DrillSession.h"

#include <QElapsedTimer>
#include <QPointer>

#include <functional>
#include <memory>

class KZORDrillAnswerView;
class KZORDrillTypedView;
class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

/**
 * The typing drill over one deck: first a choice of how many cards, then one character at a
 * time, large, whose code the user types on the letter keys; a right code moves on at once, a
 * wrong one (or Space or Return) shows the right codes with their keys, and the character's
 * split into roots where one is proven, until any key is pressed. At the end a summary, with
 * a way to drill the missed characters again.
 *
 * The root drill's decks work alike: a root's card takes one letter, its key; a key's card
 * offers six roots, numbered, chosen with the number keys or by pointer, and confirmed with
 * Space, Return or 确定.
 *
 * Every answer is recorded in KZORPracticeStore::shared() as it is given; the file is written
 * a moment later and when the screen goes away.
 */
class KZORDrillViewController : public kit::ViewController
{
    Q_OBJECT

public:
    enum class Page { Start, Empty, Card, Answer, Summary };

    /** The drill over the deck `deckId` of a version. */
    KZORDrillViewController(bool is86, const QString &deckId, QWidget *parent = nullptr);
    ~KZORDrillViewController() override;

    /** The card counts offered before starting, and the one chosen at first. */
    static QList<int> cardCounts() { return { 10, 20, 50 }; }
    static constexpr int defaultCardCount = 20;

    Page page() const { return m_page; }
    QString deckId() const { return m_deck.id; }
    bool is86() const { return m_is86; }
    /** The session running or last run; nullptr before the first start. */
    const practice::DrillSession *session() const { return m_session.get(); }
    /** The last answer's verdict (what the answer page shows). */
    const practice::Verdict &lastVerdict() const { return m_verdict; }

    /** How long the current card has been shown, in milliseconds (tests give their own). */
    void setAnswerTimer(std::function<qint64()> elapsed) { m_elapsed = std::move(elapsed); }

    /** Starts a session of `count` cards over the deck; with the chooser this is "开始". */
    void start(int count);

    QLabel *characterLabel() const { return m_character; }
    KZORDrillTypedView *typedView() const { return m_typed; }
    QLabel *verdictLabel() const { return m_verdictLabel; }
    KZORDrillAnswerView *answerView() const { return m_answer; }
    QLabel *keysLabel() const { return m_keysLabel; }
    QLabel *hintLabel() const { return m_hint; }
    /** After a character answered wrong: its split into roots, hidden without one. */
    QLabel *splitLabel() const { return m_splitLabel; }
    /** A key's card: the roots offered, numbered from 1, each toggled by its number or a click. */
    QList<QPushButton *> optionButtons() const { return m_optionButtons; }
    /** A key's card: confirms the roots chosen (with none chosen, shows the answer). */
    QPushButton *confirmButton() const { return m_confirmButton; }
    /** Shown over a card that comes back after a miss. */
    QLabel *retryLabel() const { return m_retryLabel; }
    QLabel *shorterNote() const { return m_shorterNote; }
    QLabel *emptyLabel() const { return m_emptyLabel; }
    /** The buttons that open the other decks on the empty deck's page. */
    QList<QPushButton *> otherDeckButtons() const { return m_otherDecks; }
    QPushButton *startButton() const { return m_startButton; }
    QButtonGroup *countChooser() const { return m_counts; }
    QPushButton *againButton() const { return m_againButton; }
    QPushButton *doneButton() const { return m_doneButton; }
    QLabel *summaryLabel() const { return m_summaryLabel; }
    /** The slowest characters of the summary, each opening its detail. */
    QList<QPushButton *> slowestButtons() const { return m_slowest; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setDeck(const QString &deckId);
    void showPage(Page page);
    /** Gives the keyboard to where the page takes it. */
    void focusPage();
    void showStart();
    void showCard();
    void showAnswer();
    void showSummary();
    void typeLetter(QChar letter);
    void showOptions();
    QString chosenOptions() const;
    bool isKeyDeck() const { return m_deck.kind == practice::Deck::Kind::KeyRoots; }
    void submit();
    void finishAnswer(const practice::Verdict &verdict);
    void drillMissed();
    void leave();
    void openWord(const QString &character);
    void updateTitle();
    bool handlesKey(const QKeyEvent *event) const;
    qint64 elapsedMillis() const;

    bool m_is86;
    practice::Deck m_deck;
    std::unique_ptr<practice::DrillSession> m_session;
    practice::Verdict m_verdict;
    QString m_typedCode;
    QString m_progress;
    QStringList m_currentCodes;
    Page m_page = Page::Start;
    QElapsedTimer m_cardTimer;
    std::function<qint64()> m_elapsed;

    QAction *m_leaveCommand = nullptr;
    QAction *m_deleteCommand = nullptr;
    QStackedWidget *m_pages = nullptr;
    // Start
    QLabel *m_deckLabel = nullptr;
    QLabel *m_dueLabel = nullptr;
    QLabel *m_countTitle = nullptr;
    QLabel *m_startHint = nullptr;
    QButtonGroup *m_counts = nullptr;
    QPushButton *m_startButton = nullptr;
    // Empty deck
    QLabel *m_emptyLabel = nullptr;
    QVBoxLayout *m_otherDeckLayout = nullptr;
    QList<QPushButton *> m_otherDecks;
    // Card and answer
    QLabel *m_character = nullptr;
    QLabel *m_retryLabel = nullptr;
    QLabel *m_shorterNote = nullptr;
    QScrollArea *m_cardScroll = nullptr;
    KZORDrillTypedView *m_typed = nullptr;
    QWidget *m_answerBox = nullptr;
    QLabel *m_verdictLabel = nullptr;
    KZORDrillAnswerView *m_answer = nullptr;
    QLabel *m_hint = nullptr;
    QLabel *m_splitLabel = nullptr;
    QLabel *m_keysLabel = nullptr;
    QWidget *m_optionsBox = nullptr;
    QButtonGroup *m_optionGroup = nullptr;
    QList<QPushButton *> m_optionButtons;
    QPushButton *m_confirmButton = nullptr;
    QLabel *m_promptLabel = nullptr;
    // Summary
    QLabel *m_summaryLabel = nullptr;
    QLabel *m_slowestTitle = nullptr;
    QWidget *m_slowestRow = nullptr;
    QList<QPushButton *> m_slowest;
    QPushButton *m_againButton = nullptr;
    QPushButton *m_doneButton = nullptr;
};
