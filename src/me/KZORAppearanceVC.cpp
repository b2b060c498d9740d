// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "me/KZORAppearanceVC.h"

#include "kit/Accessibility.h"
#include "me/KZORSettingsRow.h"
#include "store/KZORInterfaceStyle.h"
#include "store/KZORUserDefaults.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <iterator>

namespace {

// Shows one row per appearance and keeps the check mark in step with the stored setting. A click
// goes to didSelectRow, which applies the row's appearance and then has reloadData read the store
// again, so the mark comes from the store and not from the click. Labels, rows and this array are
// matched by index alone and must keep the same order.
constexpr KZORAppearance rowAppearances[]
    = { KZORAppearance::followSystem, KZORAppearance::lightStyle, KZORAppearance::darkStyle };

} // namespace

// The labels are translated once, at construction.
KZORAppearanceVC::KZORAppearanceVC(QWidget *parent)
    : kit::ViewController(parent), m_language { tr("跟随系统"), tr("浅色主题"), tr("深色主题") }
{
    setObjectName(QStringLiteral("KZORAppearanceVC"));
}

void KZORAppearanceVC::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(tr("设置主题"));
    auto *scroll = new KZORDragScrollArea(this);
    scroll->setObjectName(QStringLiteral("tableView"));
    m_list = new KZORSettingsList;
    const QList<KZORSettingsRow *> rows = m_list->addSection(int(m_language.size()));
    for (int row = 0; row < rows.size(); ++row) {
        rows.at(row)->setText(m_language.at(row));
        KZORSettingsRow *shown = rows.at(row);
        shown->setAccessibleName(m_language.at(row));
        // One choice of three, the check mark its checked state; pressed, it is chosen.
        kit::AccessibleTraits traits;
        traits.role = QAccessible::RadioButton;
        // Asked at the time of reading, so it follows later calls of reloadData.
        traits.checked = [shown] { return shown->isChecked(); };
        // Goes through click() so that a press by assistive technology takes the same path as a
        // tap.
        traits.press = [shown] { shown->click(); };
        kit::setAccessibleTraits(shown, std::move(traits));
        connect(shown, &QAbstractButton::clicked, this, [this, row] { didSelectRow(row); });
    }
    scroll->setContent(m_list);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);
    reloadData();
}

KZORSettingsRow *KZORAppearanceVC::cell(int row) const
{
    return m_list ? m_list->row(0, row) : nullptr;
}

void KZORAppearanceVC::reloadData()
{
    if (!m_list)
        return;
    const KZORAppearance stored = KZORUserDefaults::shared().appAppearance();
    for (int row = 0; row < int(std::size(rowAppearances)); ++row) {
        KZORSettingsRow *shown = m_list->row(0, row);
        if (!shown)
            continue;
        const bool chosen = rowAppearances[row] == stored;
        shown->setAccessoryType(
            chosen ? KZORSettingsRow::Accessory::Checkmark : KZORSettingsRow::Accessory::None);
        // Must come before setChecked, which QAbstractButton ignores on a button that is not
        // checkable.
        shown->setCheckable(true);
        shown->setChecked(chosen); // what assistive technology reads as the choice
    }
}

void KZORAppearanceVC::didSelectRow(int row)
{
    if (row >= 0 && row < int(std::size(rowAppearances)))
        KZORInterfaceStyle::applyAppearance(KZORUserDefaults::shared(), rowAppearances[row]);
    // Needed even when the chosen row is clicked again: a checkable button toggles on a click, and
    // this puts its mark back.
    reloadData();
}
