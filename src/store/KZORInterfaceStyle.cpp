// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "store/KZORInterfaceStyle.h"

#include "kit/DesktopColorScheme.h"
#include "store/KZORConstants.h"

#include <QApplication>
#include <QEvent>
#include <QStyle>
#include <QStyleFactory>
#include <QTimer>

namespace {

// Restyles the running application with the Fusion style and a light or a dark palette. apply()
// records the chosen appearance, then shows a fixed palette or, when following the system, picks
// one from the portal's answer or else from the desktop's own palette. The first apply() also
// installs a Follower, which turns theme events and portal changes into one deferred second look.
// These parts share a single State, whose applying flag keeps the Follower from reacting to
// palette changes made here.
struct Role
{
    QPalette::ColorRole role;
    QColor active;
    QColor disabled;
};

// Starts from a default QPalette, so a role left out of the list keeps its default colours. An
// entry whose third colour is {} holds an invalid QColor and reuses its active colour when
// disabled: light Window stays (242, 242, 247), while WindowText goes from black to the dimmed
// grey.
QPalette makePalette(std::initializer_list<Role> roles)
{
    QPalette palette;
    for (const Role &entry : roles) {
        // Inactive windows keep their colours: a second window must not look disabled.
        palette.setColor(QPalette::Active, entry.role, entry.active);
        palette.setColor(QPalette::Inactive, entry.role, entry.active);
        palette.setColor(QPalette::Disabled, entry.role,
            entry.disabled.isValid() ? entry.disabled : entry.active);
    }
    return palette;
}

class Follower;

struct State
{
    // Empty until apply() first runs with a QApplication. The Follower acts only while this holds
    // followSystem, so a fixed look is left alone when the desktop changes.
    std::optional<KZORAppearance> applied;
    std::function<QPalette()> systemPaletteReader;
    // Owned by the application, its QObject parent. Being set also means that the event filter is
    // installed.
    Follower *follower = nullptr;
    bool applying = false;
    // The palette as the application reports it after show(), not the one passed in, so that
    // eventFilter() compares like with like.
    QPalette shown;
};

State &state()
{
    static State values;
    return values;
}

void applyFollowingSystem();

// Watches the desktop while the program follows the system's appearance.
class Follower : public QObject
{
public:
    explicit Follower(QObject *parent) : QObject(parent)
    {
        m_settle.setSingleShot(true);
        // A zero interval fires once control is back in the event loop, and start() on a pending
        // timer restarts it, so a burst of events ends in one call.
        m_settle.setInterval(0);
        connect(&m_settle, &QTimer::timeout, this, [] {
            // Asked again here because apply() may have chosen a fixed look between the start of
            // the timer and its timeout.
            if (state().applied == KZORAppearance::followSystem)
                applyFollowingSystem();
        });
        connect(
            &kit::DesktopColorScheme::shared(), &kit::DesktopColorScheme::changed, this, [this] {
                if (state().applied == KZORAppearance::followSystem)
                    m_settle.start();
            });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Every window gets its own theme event; one look after the burst is enough. A palette
        // change that is not ours means someone gave the application the system's palette back.
        if (!state().applying && state().applied == KZORAppearance::followSystem) {
            if (event->type() == QEvent::ThemeChange
                || (event->type() == QEvent::ApplicationPaletteChange
                    && QGuiApplication::palette() != state().shown)) {
                m_settle.start();
            }
        }
        // The base class returns false, so the event still reaches its receiver: this filter only
        // watches.
        return QObject::eventFilter(watched, event);
    }

private:
    QTimer m_settle;
};

void show(const QPalette &palette)
{
    State &values = state();
    values.applying = true;
    // Replacing the style restyles every widget, so it is done only when another style is in use.
    // The application takes ownership of the new style. The palette is set after it and so has the
    // last word.
    if (QApplication::style()->name().compare(QLatin1String("fusion"), Qt::CaseInsensitive) != 0)
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(palette);
    values.shown = QGuiApplication::palette();
    // Qt posts the change to the widgets; deliver it now, so the window is restyled before the
    // caller goes on (and before its next paint).
    QCoreApplication::sendPostedEvents(nullptr, QEvent::ApplicationPaletteChange);
    // Cleared only after the posted events are delivered; any earlier, the filter would meet our
    // own change with the flag already down.
    values.applying = false;
}

void applyFollowingSystem()
{
    // The portal's choice when the desktop states one (GNOME's dark setting lives only there),
    // else the scheme of the platform theme's palette.
    const std::optional<bool> portal = kit::DesktopColorScheme::shared().prefersDark();
    // Tests whether the portal answered, not what it said: an answer of false means light even if
    // the desktop's palette is dark. systemPalette(), which may reset the application's palette,
    // is called only when there is no answer.
    const bool dark
        = portal ? *portal : KZORInterfaceStyle::isDark(KZORInterfaceStyle::systemPalette());
    show(dark ? KZORInterfaceStyle::darkPalette() : KZORInterfaceStyle::lightPalette());
}

} // namespace

QPalette KZORInterfaceStyle::lightPalette()
{
    const QColor text(0, 0, 0);
    const QColor dimmed(142, 142, 147);
    return makePalette({
        { QPalette::Window, QColor(242, 242, 247), {} },
        { QPalette::WindowText, text, dimmed },
        { QPalette::Base, QColor(255, 255, 255), QColor(242, 242, 247) },
        { QPalette::AlternateBase, QColor(246, 246, 249), {} },
        { QPalette::Text, text, dimmed },
        // Secondary text is read as well as seen: opaque, and at least 4.5:1 on every surface.
        { QPalette::PlaceholderText, QColor(100, 100, 106), {} },
        { QPalette::Button, QColor(250, 250, 252), QColor(236, 236, 240) },
        { QPalette::ButtonText, text, dimmed },
        { QPalette::BrightText, QColor(255, 59, 48), {} },
        { QPalette::Light, QColor(255, 255, 255), {} },
        { QPalette::Midlight, QColor(235, 235, 240), {} },
        { QPalette::Mid, QColor(199, 199, 204), {} },
        { QPalette::Dark, QColor(160, 160, 166), {} },
        { QPalette::Shadow, QColor(90, 90, 96), {} },
        { QPalette::Highlight, themeColor(), QColor(199, 199, 204) },
        { QPalette::HighlightedText, QColor(255, 255, 255), {} },
        { QPalette::Link, QColor(0, 96, 210), {} },
        { QPalette::LinkVisited, QColor(88, 86, 214), {} },
        { QPalette::ToolTipBase, QColor(255, 255, 255), {} },
        { QPalette::ToolTipText, text, {} },
    });
}

QPalette KZORInterfaceStyle::darkPalette()
{
    const QColor text(235, 235, 245);
    const QColor dimmed(110, 110, 116);
    return makePalette({
        { QPalette::Window, QColor(28, 28, 30), {} },
        { QPalette::WindowText, text, dimmed },
        { QPalette::Base, QColor(18, 18, 20), QColor(28, 28, 30) },
        { QPalette::AlternateBase, QColor(36, 36, 39), {} },
        { QPalette::Text, text, dimmed },
        { QPalette::PlaceholderText, QColor(152, 152, 159), {} },
        { QPalette::Button, QColor(48, 48, 51), QColor(36, 36, 39) },
        { QPalette::ButtonText, text, dimmed },
        { QPalette::BrightText, QColor(255, 69, 58), {} },
        { QPalette::Light, QColor(84, 84, 88), {} },
        { QPalette::Midlight, QColor(62, 62, 66), {} },
        { QPalette::Mid, QColor(44, 44, 46), {} },
        { QPalette::Dark, QColor(14, 14, 16), {} },
        { QPalette::Shadow, QColor(0, 0, 0), {} },
        { QPalette::Highlight, themeColor(), QColor(58, 58, 60) },
        { QPalette::HighlightedText, QColor(255, 255, 255), {} },
        { QPalette::Link, QColor(10, 132, 255), {} },
        { QPalette::LinkVisited, QColor(191, 90, 242), {} },
        { QPalette::ToolTipBase, QColor(58, 58, 60), {} },
        { QPalette::ToolTipText, text, {} },
    });
}

// Compares HSL lightness. The dark palette gives about 240 for text against 29 for the window,
// hence true; the light one gives 0 against about 244. Equal values count as light.
bool KZORInterfaceStyle::isDark(const QPalette &palette)
{
    return palette.color(QPalette::WindowText).lightness()
        > palette.color(QPalette::Window).lightness();
}

void KZORInterfaceStyle::apply(KZORAppearance appearance)
{
    auto *application = qobject_cast<QApplication *>(QCoreApplication::instance());
    // Under a plain QCoreApplication, or with none, nothing is styled and nothing is recorded, so
    // appliedAppearance() stays as it was.
    if (!application)
        return;
    State &values = state();
    if (!values.follower) {
        values.follower = new Follower(application);
        application->installEventFilter(values.follower);
    }
    // Recorded before styling, since the filter and the timer decide by this value whether to act.
    values.applied = appearance;
    switch (appearance) {
    case KZORAppearance::lightStyle:
        show(lightPalette());
        break;
    case KZORAppearance::darkStyle:
        show(darkPalette());
        break;
    case KZORAppearance::followSystem:
        applyFollowingSystem();
        break;
    }
}

std::optional<KZORAppearance> KZORInterfaceStyle::appliedAppearance()
{
    return state().applied;
}

QPalette KZORInterfaceStyle::systemPalette()
{
    State &values = state();
    if (values.systemPaletteReader)
        return values.systemPaletteReader();
    // Qt 6.4 tells the colour scheme only through the palette: an application palette that
    // sets nothing resolves to the platform theme's own.
    if (QCoreApplication::testAttribute(Qt::AA_SetPalette)) {
        // The attribute tells that a palette was set on the application, which would hide the
        // platform's own. The flag keeps the filter from taking this reset for the desktop's;
        // applyFollowingSystem() then calls show(), which sets one of our palettes again.
        values.applying = true;
        QApplication::setPalette(QPalette());
        values.applying = false;
    }
    return QGuiApplication::palette();
}

// Restyles nothing by itself; the reader is used the next time systemPalette() is called.
void KZORInterfaceStyle::setSystemPaletteReader(std::function<QPalette()> reader)
{
    state().systemPaletteReader = std::move(reader);
}

void KZORInterfaceStyle::applyAppearance(KZORUserDefaults &store, KZORAppearance appearance)
{
    if (currentKeyWindow())
        apply(appearance);
    store.setAppAppearance(appearance);
}
