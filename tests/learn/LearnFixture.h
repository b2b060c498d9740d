// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/NavigationController.h"
#include "kit/TabBarController.h"
#include "kit/Window.h"
#include "learn/KZORLearnViewController.h"
#include "learn/RVLearnListParts.h"

#include <QByteArray>
#include <QStringList>
#include <QTreeView>
#include <QtTest/QTest>

/** A learning file of the given sections, each "title" followed by its entries' XML. */
inline QByteArray learningPlist(const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">"
        + body + "</plist>\n";
}

/** One entry's dictionary; an empty value leaves its key out. */
inline QByteArray entryXml(const QString &title, const QString &type, const QString &content)
{
    QByteArray xml = "<dict>";
    auto add = [&xml](const char *key, const QString &value) {
        if (!value.isNull())
            xml += QByteArray("<key>") + key + "</key><string>" + value.toHtmlEscaped().toUtf8()
                + "</string>";
    };
    add("title", title);
    add("type", type);
    add("content", content);
    return xml + "</dict>";
}

inline QByteArray sectionXml(const QString &title, const QByteArray &entries)
{
    return "<dict><key>" + title.toUtf8() + "</key><array>" + entries + "</array></dict>";
}

/**
 * The learning tab as the program has it: the list in a navigation controller, the second tab
 * of a tab bar controller in a window. The tab is shown by select().
 */
struct LearnTab
{
    kit::Window window;
    kit::TabBarController *tabs = new kit::TabBarController;
    KZORLearnViewController *list = new KZORLearnViewController;
    kit::NavigationController *navigation = new kit::NavigationController(list);

    LearnTab()
    {
        tabs->setViewControllers(
            { new kit::NavigationController(new kit::ViewController), navigation });
        window.setRootViewController(tabs);
        window.resize(420, 720);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    void select()
    {
        tabs->setSelectedIndex(1);
        QTRY_VERIFY(list->tableView() && list->tableView()->isVisible());
    }

    QTreeView *table() const { return list->tableView(); }

    /**
     * The list opens with two sections of the program's own, practice and the comparison
     * tools; the sections of the learning file follow them. The helpers below count sections
     * of the learning file.
     */
    static constexpr int toolSections = 2;

    /**
     * The learning file's section titles and, under each, its rows' "title|detail", as the list
     * shows them.
     */
    QStringList shownRows(int firstSection = toolSections) const
    {
        QStringList rows;
        const QAbstractItemModel *model = table()->model();
        for (int s = firstSection; s < model->rowCount(); ++s) {
            const QModelIndex section = model->index(s, 0);
            rows.append(QStringLiteral("[%1]").arg(section.data().toString()));
            for (int r = 0; r < model->rowCount(section); ++r) {
                const QModelIndex row = model->index(r, 0, section);
                rows.append(
                    row.data().toString() + u'|' + row.data(RVLearnList::DetailRole).toString());
            }
        }
        return rows;
    }

    QModelIndex rowIndex(int section, int row) const
    {
        const QAbstractItemModel *model = table()->model();
        return model->index(row, 0, model->index(section + toolSections, 0));
    }

    /** Clicks the row as a user does, scrolling it into sight first. */
    void tap(int section, int row) { tapIndex(rowIndex(section, row)); }

    void tapIndex(const QModelIndex &index)
    {
        table()->scrollTo(index);
        const QRect rect = table()->visualRect(index);
        QVERIFY(table()->viewport()->rect().contains(rect.center()));
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, {}, rect.center());
    }
};
