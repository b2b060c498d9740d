// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "detail/KZORSearchDetailVC.h"
#include "detail/KZORWordDetailModel.h"
#include "detail/KZORWordDetailViewController.h"
#include "kit/NavigationController.h"
#include "kit/Window.h"
#include "model/KZORModel.h"

#include <QTreeView>
#include <QtTest/QtTest>

/** The two detail screens: the one a word list opens, and the one the search opens. */
enum class DetailScreen { wordDetail, searchDetail };

/** The word `word` of the shared model in one version; the bare text where it has none. */
inline WordRecord modelRecord(const QString &word, bool is86)
{
    const WordRef record = KZORModel::shared().record(word, is86);
    return record ? *record : WordRecord(word);
}

/**
 * A detail of `record` pushed onto a navigation stack in a shown window, over a root screen
 * titled "list", as a word list or the search opens it.
 */
struct ShownDetail
{
    kit::Window window;
    kit::NavigationController *navigation;
    kit::ViewController *screen = nullptr;
    KZORWordDetailParts *detail = nullptr;

    ShownDetail(DetailScreen kind, const WordRecord &record, bool is86, bool hideBar = false)
    {
        navigation = new kit::NavigationController(new kit::ViewController);
        navigation->rootViewController()->setTitle(QStringLiteral("list"));
        window.setRootViewController(navigation);
        window.resize(900, 640);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        if (hideBar)
            navigation->setNavigationBarHidden(true);
        if (kind == DetailScreen::wordDetail) {
            auto *made = new KZORWordDetailViewController;
            screen = made;
            detail = made;
        } else {
            auto *made = new KZORSearchDetailVC;
            screen = made;
            detail = made;
        }
        screen->setTitle(record.word());
        detail->setIs86Word(is86);
        detail->setQuestionModle(record);
        navigation->pushViewController(screen, false);
        QTRY_COMPARE(screen->appearance(), kit::ViewController::Appearance::Appeared);
    }

    /** The header row of the word, its badges and key pictures. */
    QModelIndex header() const { return detail->tableModel()->sectionIndex(); }
    QPoint headerCentre() const { return detail->tableView()->visualRect(header()).center(); }
};
