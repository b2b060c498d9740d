// SPDX-License-Identifier: GPL-3.0-or-later
// Qelvo: learn and look up Wubi codes.
#include "store/KZORConstants.h"

#include "kit/Device.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <mutex>
#include <optional>

namespace {

// A value computed on its first read under a lock and kept; reset() exists for tests, which
// stand in for other devices. Values that depend on others read those while holding only their
// own lock, and the dependencies have no cycle.
template <typename T> class Once
{
public:
    // Computing happens with the lock held, so threads that race for the first read get one
    // computation between them. The mutex is not recursive: a `compute` that reads the same value
    // again would block on itself. The result is returned as a copy, which a later reset() cannot
    // invalidate.
    template <typename Compute> T get(Compute compute)
    {
        const std::lock_guard lock(m_mutex);
        if (!m_value)
            m_value = compute();
        return *m_value;
    }
    void reset()
    {
        const std::lock_guard lock(m_mutex);
        m_value.reset();
    }

private:
    std::mutex m_mutex;
    std::optional<T> m_value;
};

// Each value has a lock of its own, so computing one never blocks readers of another.
struct Constants
{
    Once<QColor> theme, code1, code2, code3, code4;
    Once<qreal> statusBar, navigationBar, bottomSafe, titleStrip;
    Once<qreal> width, height, maxLength;
    Once<bool> pad, smallPhone, system11, homeIndicator;
    Once<double> systemVersion;

    // The members are listed by hand: a value added above must be added here too, or it would
    // survive a reset. They are cleared one at a time, not as a unit.
    void reset()
    {
        for (auto *color : { &theme, &code1, &code2, &code3, &code4 })
            color->reset();
        for (auto *metric :
            { &statusBar, &navigationBar, &bottomSafe, &titleStrip, &width, &height, &maxLength })
            metric->reset();
        for (auto *flag : { &pad, &smallPhone, &system11, &homeIndicator })
            flag->reset();
        systemVersion.reset();
    }
};

Constants &constants()
{
    // Built on the first call, which the language makes thread-safe, so the order of static
    // initialisation does not matter.
    static Constants values;
    return values;
}

bool isPhoneIdiom()
{
    return kit::Device::interfaceIdiom() == kit::InterfaceIdiom::phone;
}

// The leading decimal number of a version text: "13.4.1" reads 13.4, "14" reads 14.
double leadingNumber(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size() && text.at(end).isDigit())
        ++end;
    // Text that is empty or does not start with a digit counts as version 0.
    if (end == 0)
        return 0.0;
    // The dot is taken only when a digit follows, so "14." reads 14. The second part is a decimal
    // fraction, not a number of its own: "13.10" reads 13.1, which is less than 13.4.
    if (end + 1 < text.size() && text.at(end) == u'.' && text.at(end + 1).isDigit()) {
        ++end;
        while (end < text.size() && text.at(end).isDigit())
            ++end;
    }
    return text.left(end).toDouble();
}

bool isApplicationWindow(const QWidget *widget)
{
    // isWindow() is also true of popups, tool windows and tooltips; the type check leaves those
    // out.
    const Qt::WindowType type = widget->windowType();
    return widget->isWindow() && (type == Qt::Window || type == Qt::Dialog);
}

// The application's windows in the order they were made, as far as Qt keeps one: windows
// that have a native window come in the order of those, the others after them.
QList<QWidget *> applicationWindows()
{
    QList<QWidget *> windows;
    const QWidgetList topLevels = QApplication::topLevelWidgets();
    for (QWidget *widget : topLevels) {
        if (isApplicationWindow(widget))
            windows.append(widget);
    }
    const QWindowList order = QGuiApplication::topLevelWindows();
    const auto rank = [&order](const QWidget *widget) {
        // A widget has no window handle until its native window is made. With three native windows
        // the known ranks are 0 to 2, and a widget without a handle gets 3.
        const qsizetype index = widget->windowHandle() ? order.indexOf(widget->windowHandle()) : -1;
        return index < 0 ? order.size() : index;
    };
    // Widgets without a native window share one rank, so the sort has to be stable to keep them in
    // the order Qt listed them.
    std::stable_sort(windows.begin(), windows.end(),
        [&rank](const QWidget *a, const QWidget *b) { return rank(a) < rank(b); });
    return windows;
}

} // namespace

QColor themeColor()
{
    return constants().theme.get([] { return QColor::fromRgbF(0.979f, 0.322f, 0.0f, 1.0f); });
}

QColor codeColor1()
{
    return constants().code1.get([] { return QColor::fromRgbF(0.255f, 0.698f, 0.984f, 1.0f); });
}

QColor codeColor2()
{
    return constants().code2.get([] { return QColor::fromRgbF(0.302f, 0.751f, 0.337f, 1.0f); });
}

QColor codeColor3()
{
    return constants().code3.get([] { return QColor::fromRgbF(0.784f, 0.212f, 0.153f, 1.0f); });
}

QColor codeColor4()
{
    return constants().code4.get([] { return QColor::fromRgbF(0.512f, 0.572f, 0.63f, 1.0f); });
}

QColor codeColor(int index)
{
    // Out-of-range indexes take the nearest colour: -1 gives the first, 7 the fourth. After the
    // clamp, `default` stands for 3 alone.
    switch (std::clamp(index, 0, 3)) {
    case 0:
        return codeColor1();
    case 1:
        return codeColor2();
    case 2:
        return codeColor3();
    default:
        return codeColor4();
    }
}

qreal statusBarHeight()
{
    return constants().statusBar.get([] { return qreal(20); });
}

qreal navigationBarHeight()
{
    // Read before get(), so this value's lock is not held meanwhile. The flag counts only on the
    // computing call; after that the kept height stands until a reset.
    const bool indicator = hasHomeIndicator();
    return constants().navigationBar.get([indicator] { return qreal(indicator ? 68 : 40); });
}

qreal bottomSafeHeight()
{
    const bool indicator = hasHomeIndicator();
    return constants().bottomSafe.get([indicator] { return qreal(indicator ? 34 : 0); });
}

qreal titleStripHeight()
{
    return constants().titleStrip.get([] { return qreal(40); });
}

qreal screenWidth()
{
    // A later change of screen size is not seen until a reset, unlike in screenWidthDivided().
    return constants().width.get([] { return kit::Device::mainScreenSize().width(); });
}

qreal screenHeight()
{
    return constants().height.get([] { return kit::Device::mainScreenSize().height(); });
}

qreal screenMaxLength()
{
    // The longer side is the same in portrait and landscape.
    return constants().maxLength.get([] {
        const QSizeF size = kit::Device::mainScreenSize();
        return std::max(size.width(), size.height());
    });
}

bool isPad()
{
    return constants().pad.get(
        [] { return kit::Device::interfaceIdiom() == kit::InterfaceIdiom::pad; });
}

bool isSmallPhone()
{
    const qreal maxLength = screenMaxLength();
    // The limit is inclusive: a phone of 320 by 568 is small, one of 375 by 667 is not.
    return constants().smallPhone.get([maxLength] { return isPhoneIdiom() && maxLength <= 568; });
}

double systemVersionNumber()
{
    return constants().systemVersion.get(
        [] { return leadingNumber(kit::Device::systemVersion()); });
}

bool isSystem11OrLater()
{
    const double version = systemVersionNumber();
    return constants().system11.get([version] { return version >= 11; });
}

bool hasHomeIndicator()
{
    const bool system11 = isSystem11OrLater();
    return constants().homeIndicator.get([system11] {
        if (!isPhoneIdiom() || !system11)
            return false;
        // This runs under the flag's lock, which works because currentKeyWindow() reads none of
        // the kept values.
        const std::optional<QMarginsF> insets = kit::Device::safeAreaInsets(currentKeyWindow());
        // Missing insets count as no indicator, and that answer is kept like any other.
        return insets && insets->bottom() != 0;
    });
}

// Asks the device on each call, so it follows rotation. For a size of 375 by 667 and a divisor of
// 3 it gives 125 in portrait and about 222.3 in landscape. The divisor must not be zero.
qreal screenWidthDivided(qreal divisor)
{
    const QSizeF bounds = kit::Device::mainScreenSize();
    const kit::InterfaceOrientation orientation = kit::Device::statusBarOrientation();
    const bool landscape = orientation == kit::InterfaceOrientation::landscapeRight
        || orientation == kit::InterfaceOrientation::landscapeLeft;
    return (landscape ? bounds.height() : bounds.width()) / divisor;
}

QWidget *currentKeyWindow()
{
    // The widget calls below need a QApplication; with no application object, or one of a base
    // class, there is no key window.
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return nullptr;
    if (isPhoneIdiom())
        return QApplication::activeWindow();
    const QList<QWidget *> windows = applicationWindows();
    for (QWidget *window : windows) {
        if (window->isActiveWindow())
            return window;
    }
    // Reached when no window in the list is active; the active one may be of a kind the list
    // leaves out, such as a tool window.
    if (QWidget *active = QApplication::activeWindow())
        return active;
    return windows.isEmpty() ? nullptr : windows.first();
}

void resetSharedConstants()
{
    constants().reset();
}
