// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "me/KZORMeViewController.h"

#include "kit/AlertController.h"
#include "kit/Bundle.h"
#include "kit/NavigationController.h"
#include "kit/ShareSheet.h"
#include "kit/Translations.h"
#include "me/KZORAboutAppViewController.h"
#include "me/KZORAppearanceVC.h"
#include "me/KZORSettingsRow.h"
#include "services/IAppleServiceUtil.h"
#include "services/RVCommonAPI.h"
#include "services/ScreenNavigator.h"
#include "store/KZORConstants.h"
#include "store/KZORLinks.h"
#include "store/KZORUserDefaults.h"

#include <QImage>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Drives a settings list from compact strings: rowTexts gives one string per section, and this
// helper picks a title (piece 0) or subtitle (piece 1) out of it, empty when there is none. The
// strings are loaded first, tableView builds as many rows as they describe, and reloadData fills
// the rows, putting stored settings in place of some subtitles. It runs again whenever the screen
// appears, the language changes or an alert stores a choice. A tap reaches didSelectRow, which
// opens an alert, a service or another screen through push.
QString rowPart(const QString &rows, int row, int piece)
{
    return rows.split(u',').value(row).split(u':').value(piece);
}

} // namespace

KZORMeViewController::KZORMeViewController(QWidget *parent) : kit::ViewController(parent)
{
    setObjectName(QStringLiteral("KZORMeViewController"));
}

int KZORMeViewController::numberOfSections() const
{
    // The keys of m_titles must run "0", "1", "2" without a gap, because sections are looked up by
    // their number as text.
    return int(m_titles.size());
}

int KZORMeViewController::numberOfRows(int section) const
{
    const QString rows = m_titles.value(QString::number(section));
    // Splitting an empty string still gives one piece, so the empty case is tested first. Section
    // 0 has three commas and so four rows; an unknown section has none.
    return rows.isEmpty() ? 0 : int(rows.split(u',').size());
}

void KZORMeViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // Has to precede tableView(), which takes the number of sections and rows from these strings
    // and builds the list once.
    m_titles = rowTexts();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tableView());
}

QMap<QString, QString> KZORMeViewController::rowTexts()
{
    // The name goes into the strings before they are split, so it must hold no ASCII comma or
    // colon. The full-width "，" inside some subtitles is no separator.
    const QString name = RVCommonAPI::displayName();
    // The review and feedback rows open the program's page on its web site in the browser:
    // their texts name the web site, there being no application store on this desktop.
    return {
        { QStringLiteral("0"),
            //: Rows of the me tab, "title:subtitle" pairs joined by commas; a translation must
            //: keep the colons and commas as separators and use none inside a text.
            tr("收藏夹:收藏的字,五笔版本:86版或98版,主题外观:暗黑or浅色,语言:跟随系统") },
        { QStringLiteral("1"),
            //: Rows of the me tab, as above; %1 is the program's name.
            tr("应用内评分:欢迎给%1打评分！,网站评价:欢迎给%1写评论!,分享给朋友:"
               "与身边的好友一起学习！")
                .arg(name) },
        { QStringLiteral("2"),
            //: Rows of the me tab, as above; %1 is the program's name.
            tr("意见反馈:欢迎到网站提需求或bug问题,邮件联系:如有问题欢迎来信,"
               "隐私条款:用户使用服务协议,开源地址:现已开源代码，欢迎关注,"
               "更多关注:欢迎访问作者博客,更多学习:更多开发者内容推荐,关于应用:%1")
                .arg(name) },
    };
}

void KZORMeViewController::retranslate()
{
    // The texts are replaced before the rows are refilled. The cells themselves are not rebuilt,
    // so a translation must keep the number of rows and their order.
    m_titles = rowTexts();
    reloadData();
}

QString KZORMeViewController::languageName(kit::translations::Choice choice)
{
    switch (choice) {
    case kit::translations::Choice::chinese:
        // Each language by its own name, so that either reader finds theirs.
        return QStringLiteral("中文");
    case kit::translations::Choice::english:
        return QStringLiteral("English");
    case kit::translations::Choice::followSystem:
        break;
    }
    // The one label that is translated, as it names no language.
    return tr("跟随系统");
}

void KZORMeViewController::viewWillAppear(bool animated)
{
    kit::ViewController::viewWillAppear(animated);
    // A choice made on a pushed screen, such as the appearance, shows here on the way back.
    reloadData();
}

QScrollArea *KZORMeViewController::tableView()
{
    // Built on the first call and returned as it is afterwards, so the clicks are connected once.
    if (m_tableView)
        return m_tableView;
    auto *scroll = new KZORDragScrollArea(this);
    m_tableView = scroll;
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_list = new KZORSettingsList;
    const qreal titleSize = isPad() ? 20 : 16.5;
    const qreal detailSize = isPad() ? 16 : 12.5;
    for (int section = 0; section < numberOfSections(); ++section) {
        const QList<KZORSettingsRow *> rows = m_list->addSection(numberOfRows(section));
        for (int row = 0; row < rows.size(); ++row) {
            KZORSettingsRow *cell = rows.at(row);
            cell->setFontSizes(titleSize, detailSize);
            cell->setAccessoryType(KZORSettingsRow::Accessory::DisclosureIndicator);
            // The section and row are captured by value: they are the cell's fixed address in
            // didSelectRow.
            connect(cell, &QAbstractButton::clicked, this,
                [this, section, row] { didSelectRow(section, row); });
        }
    }
    scroll->setContent(m_list);
    // m_list is set by now; without it reloadData would return at once and leave the cells blank.
    reloadData();
    return m_tableView;
}

KZORSettingsRow *KZORMeViewController::cell(int section, int row) const
{
    return m_list ? m_list->row(section, row) : nullptr;
}

void KZORMeViewController::reloadData()
{
    // Nothing to fill until tableView() has run; retranslate may come earlier.
    if (!m_list)
        return;
    KZORUserDefaults &store = KZORUserDefaults::shared();
    for (int section = 0; section < numberOfSections(); ++section) {
        const QString rows = m_titles.value(QString::number(section));
        for (int row = 0; row < numberOfRows(section); ++row) {
            KZORSettingsRow *shown = m_list->row(section, row);
            if (!shown)
                continue;
            shown->setText(rowPart(rows, row, 0));
            QString detail = rowPart(rows, row, 1);
            // In section 0, rows 1 to 3 show the stored setting instead of the subtitle from
            // rowTexts. The numbers are positions in that string, so moving an entry there means
            // changing them here as well as in didSelectRow.
            if (section == 0 && row == 1)
                detail = store.isWubi86() ? tr("86版") : tr("98版");
            if (section == 0 && row == 2) {
                switch (store.appAppearance()) {
                case KZORAppearance::followSystem:
                    detail = tr("跟随系统");
                    break;
                case KZORAppearance::lightStyle:
                    detail = tr("浅色主题");
                    break;
                case KZORAppearance::darkStyle:
                    detail = tr("深色主题");
                    break;
                }
            }
            if (section == 0 && row == 3)
                detail = languageName(store.appLanguage());
            shown->setDetailText(detail);
            // The name is the title alone, set again here because the title changes with the
            // language.
            shown->setAccessibleName(shown->text());
        }
    }
}

void KZORMeViewController::didSelectRow(int section, int row)
{
    const KZORLinks &links = KZORLinks::shared();
    // Section and row fold into one number: section 2, row 3 gives 23, the source repository. This
    // holds while a section has at most ten rows; an eleventh in section 0 would give 10, the
    // first row of section 1.
    switch (section * 10 + row) {
    case 0:
        // With no navigator installed the tap does nothing.
        if (ScreenNavigator *navigator = ScreenNavigator::installed())
            push(navigator->favoritesScreen());
        break;
    case 1:
        showVersionAlert();
        break;
    case 2:
        push(new KZORAppearanceVC);
        break;
    case 3:
        showLanguageAlert();
        break;
    case 10:
        IAppleServiceUtil::requestStoreReview();
        break;
    case 11:
        IAppleServiceUtil::openStorePage(links.storePageAddress, false);
        break;
    case 12:
        shareApplication();
        break;
    case 20:
        IAppleServiceUtil::openStorePage(links.storePageAddress, true);
        break;
    case 21:
        RVCommonAPI::shared().sendFeedbackMail(this);
        break;
    case 22:
        IAppleServiceUtil::openWebPage(links.licenceAddress, themeColor(), this);
        break;
    case 23:
        IAppleServiceUtil::openWebPage(links.sourceRepositoryAddress, themeColor(), this);
        break;
    case 24:
        IAppleServiceUtil::openWebPage(links.authorWebSiteAddress, themeColor(), this);
        break;
    case 25:
        openFurtherReading();
        break;
    case 26:
        push(new KZORAboutAppViewController);
        break;
    default:
        break;
    }
}

void KZORMeViewController::push(kit::ViewController *screen)
{
    // Takes over the screen, which must not be null. Callers can build one without checking first,
    // but must not use the pointer afterwards, as it may already be deleted.
    kit::NavigationController *navigation = navigationController();
    // One push at a time: a second tap while the first screen slides in opens nothing more.
    if (!navigation || navigation->isTransitioning() || navigation->topViewController() != this) {
        // A refused screen has not been handed to the navigation, so it is freed here.
        delete screen;
        return;
    }
    // Set before the push, so that the navigation finds it when the transition starts.
    screen->setHidesBottomBarWhenPushed(true);
    navigation->pushViewController(screen, true);
}

void KZORMeViewController::showVersionAlert()
{
    // An alert that is still up is left alone instead of being covered by a second one.
    if (m_versionAlert)
        return;
    auto *alert = new kit::AlertController(
        tr("选择五笔版本"), tr("选择五笔版本，用于App显示默认的版本，以便更好的用户体验。"));
    // Stores first and reloads after, since reloadData reads the version back from the store. Both
    // actions keep their own copy of this lambda.
    const auto choose = [this](bool is86) {
        KZORUserDefaults::shared().setWubi86(is86);
        reloadData();
    };
    alert->addAction(
        tr("86版"), kit::AlertController::ActionStyle::Default, [choose] { choose(true); });
    alert->addAction(
        tr("98版"), kit::AlertController::ActionStyle::Default, [choose] { choose(false); });
    // Has no handler, so the stored version stays as it was.
    alert->addAction(tr("取消"), kit::AlertController::ActionStyle::Cancel);
    m_versionAlert = kit::AlertController::present(alert, this);
}

void KZORMeViewController::showLanguageAlert()
{
    if (m_languageAlert)
        return;
    auto *alert = new kit::AlertController(tr("语言"), tr("程序的文字所用的语言，选后立即生效。"));
    for (const kit::translations::Choice choice : { kit::translations::Choice::followSystem,
             kit::translations::Choice::chinese, kit::translations::Choice::english }) {
        // The choice is captured by value because the loop variable is gone by the time the action
        // runs.
        alert->addAction(
            languageName(choice), kit::AlertController::ActionStyle::Default, [this, choice] {
                KZORUserDefaults::shared().applyLanguage(choice);
                reloadData();
            });
    }
    alert->addAction(tr("取消"), kit::AlertController::ActionStyle::Cancel);
    m_languageAlert = kit::AlertController::present(alert, this);
}

void KZORMeViewController::shareApplication()
{
    const QImage picture(
        kit::Bundle::pathForResource(QStringLiteral("App-share-Icon"), QStringLiteral("png")));
    // A missing file and one that can't be decoded both give a null image; no share sheet opens
    // then.
    if (picture.isNull()) {
        qWarning("no share picture App-share-Icon.png in the resources");
        return;
    }
    kit::presentShareSheet(picture, this, RVCommonAPI::displayName() + QStringLiteral(".png"),
        RVCommonAPI::appShareText());
}

void KZORMeViewController::openFurtherReading()
{
    // The title is translated at the moment of the tap, so it is in the language then in use.
    if (ScreenNavigator *navigator = ScreenNavigator::installed())
        push(navigator->furtherReadingScreen(tr("更多学习")));
}
