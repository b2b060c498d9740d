// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "me/KZORAboutAppViewController.h"

#include "kit/Bundle.h"
#include "me/KZORSettingsRow.h"
#include "services/RVCommonAPI.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// Builds the page in one pass when the screen loads: a column of labels goes into a scroll area,
// then receives its texts, and is styled last. The rights line takes its date from a file-wide
// override when one is set, else from the clock. Styling is separate from building because a
// palette change runs it again, while the texts and the logo stay as they were at load.
constexpr int logoSide = 96;

// Shared by all instances and read while a screen loads, so a new value shows in screens loaded
// afterwards.
std::optional<QDate> dateOverride;

// The first year of the rights line and who holds them.
QString rightsPrefix()
{
    return QStringLiteral("Copyright © 2026-");
}

QString rightsHolder()
{
    return QStringLiteral("Qelvo");
}

QString creditsText()
{
    // The context is spelled out because a free function has no tr(). The adjacent literals join
    // into one source text, the key of the translation: after an edit here the lookup misses until
    // the translation files follow.
    return QCoreApplication::translate("KZORAboutAppViewController",
        "数据来源\n"
        "86 版码表：rime-wubi 的 wubi86（GONG Chen、Yu Yuwei 整理，源自 ibus-table "
        "与王永民的五笔字型），"
        "LGPL-3.0 许可\n"
        "98 版码表：wubi98_U 3.1，公有领域（public domain）\n"
        "字的读音、笔画与规范字级别：Unicode Unihan 数据库，© Unicode, Inc.，Unicode License\n"
        "笔顺：hanzi-writer-data（源自 Make Me a Hanzi），Arphic Public License");
}

QPixmap roundedLogo(qreal radius, qreal ratio)
{
    const QImage icon(
        kit::Bundle::pathForResource(QStringLiteral("App-share-Icon"), QStringLiteral("png")));
    // Sized in device pixels: at a ratio of 1.5 the side is 96 * 1.5 = 144. With the ratio set on
    // the pixmap, the painter below still works in a square of 96.
    QPixmap shown(QSize(logoSide, logoSide) * ratio);
    shown.setDevicePixelRatio(ratio);
    // A new pixmap's contents are undefined. The clear fill shows outside the rounded corners, and
    // is the whole result when the icon can't be read.
    shown.fill(Qt::transparent);
    if (icon.isNull())
        return shown;
    QPainter painter(&shown);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(QRectF(0, 0, logoSide, logoSide), radius, radius);
    painter.setClipPath(clip);
    painter.drawImage(QRectF(0, 0, logoSide, logoSide), icon);
    return shown;
}

} // namespace

KZORAboutAppViewController::KZORAboutAppViewController(QWidget *parent)
    : kit::ViewController(parent)
{
    setObjectName(QStringLiteral("KZORAboutAppViewController"));
}

QString KZORAboutAppViewController::platformSuffix()
{
#if defined(Q_OS_MACOS)
    return QStringLiteral(" for macOS");
#elif defined(Q_OS_WIN)
    return QStringLiteral(" for Windows");
#elif defined(Q_OS_LINUX)
    return QStringLiteral(" for Linux");
#else
    return QStringLiteral(" for ") + QSysInfo::productType();
#endif
}

QString KZORAboutAppViewController::rightsLine(const QDate &today)
{
    return rightsPrefix() + QLocale().toString(today, QStringLiteral("yyyy")) + u' '
        + rightsHolder();
}

void KZORAboutAppViewController::setCurrentDateOverride(std::optional<QDate> today)
{
    dateOverride = today;
}

void KZORAboutAppViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    setTitle(QCoreApplication::translate("KZORAboutAppViewController", "关于")
        + RVCommonAPI::displayName());

    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 36, 24, 24);
    column->setSpacing(10);

    m_logo = new QLabel(page);
    m_logo->setObjectName(QStringLiteral("logoImgView"));
    m_logo->setFixedSize(logoSide, logoSide);
    m_logo->setAccessibleName(RVCommonAPI::displayName()
        + QCoreApplication::translate("KZORAboutAppViewController", " 图标"));
    column->addWidget(m_logo, 0, Qt::AlignHCenter);

    // Adds the label to the column as it makes it, so the order of the calls below is the order on
    // the page.
    const auto makeLabel = [page, column](const char *name, Qt::Alignment alignment) {
        auto *label = new QLabel(page);
        label->setObjectName(QLatin1String(name));
        label->setAlignment(alignment);
        label->setWordWrap(true);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(label);
        return label;
    };
    m_name = makeLabel("appNameLbl", Qt::AlignHCenter);
    m_version = makeLabel("versionLbl", Qt::AlignHCenter);
    column->addSpacing(14);
    m_content = makeLabel("contentLbl", Qt::AlignLeft);
    // The stretch takes the spare height and pushes the last two labels to the bottom; the fixed
    // 20 still parts them from the introduction when no height is spare.
    column->addStretch(1);
    column->addSpacing(20);
    m_rights = makeLabel("copylightLbl", Qt::AlignHCenter);
    m_credits = makeLabel("creditsLbl", Qt::AlignHCenter);

    auto *scroll = new KZORDragScrollArea(this);
    scroll->setObjectName(QStringLiteral("aboutScroll"));
    scroll->setContent(page);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll);

    // The logo's corners follow its width as laid out now, before the screen shows.
    m_logoRadius = m_logo->width() / 3.5;
    // setFixedSize has already resized the label to 96, so the radius is 96 / 3.5, about 27.4.
    m_logo->setPixmap(roundedLogo(m_logoRadius, devicePixelRatioF()));
    m_name->setText(RVCommonAPI::displayName() + platformSuffix());
    m_version->setText(QStringLiteral("v") + RVCommonAPI::appVersion());
    m_content->setText(RVCommonAPI::appIntroText());
    m_rights->setText(rightsLine(dateOverride.value_or(QDate::currentDate())));
    m_credits->setText(creditsText());
    styleLabels();
}

void KZORAboutAppViewController::styleLabels()
{
    // A palette change can arrive before the screen has loaded. The labels are made together, so
    // m_name stands for them all.
    if (!m_name)
        return;
    // Sizes in pixels, as everywhere in the program; the fine print stays large enough to read.
    const auto sized = [this](int pixels, bool bold) {
        QFont font = this->font();
        font.setPixelSize(pixels);
        font.setBold(bold);
        return font;
    };
    m_name->setFont(sized(22, true));
    m_version->setFont(sized(15, false));
    m_content->setFont(sized(25, false));
    m_rights->setFont(sized(13, false));
    m_credits->setFont(sized(13, false));
    // The version and the fine print in the quieter, secondary colour of the scheme.
    for (QLabel *quiet : { m_version, m_rights, m_credits }) {
        // A colour set on the label itself no longer follows the scheme, which is why changeEvent
        // has to run this again.
        QPalette palette = quiet->palette();
        palette.setColor(QPalette::WindowText, palette.color(QPalette::PlaceholderText));
        quiet->setPalette(palette);
    }
}

void KZORAboutAppViewController::changeEvent(QEvent *event)
{
    kit::ViewController::changeEvent(event);
    // setPalette in styleLabels notifies the labels, not this screen, so the restyling does not
    // set itself off again.
    if (event->type() == QEvent::PaletteChange)
        styleLabels();
}
