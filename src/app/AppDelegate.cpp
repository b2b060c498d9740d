// Qelvo: learn and look up Wubi codes.
#include "app/AppDelegate.h"

#include "kit/BarAppearance.h"

#include <QApplication>
#include <QStyleFactory>

bool AppDelegate::applicationDidFinishLaunching()
{
    // Both appearances are palettes on Fusion. Choosing the style before any widget exists
    // spares the whole window a second polish when the stored appearance is applied.
    if (qobject_cast<QApplication *>(QCoreApplication::instance())) {
        QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
        // Nearly every text is Chinese: a CJK family first draws it, and the Latin letters of
        // the codes, from one font, instead of each font falling back to a second one.
        QFont text = QApplication::font();
        QStringList families = text.families();
        families.prepend(QStringLiteral("Noto Sans CJK SC"));
        text.setFamilies(families);
        QApplication::setFont(text);
    }

    // Orange bars with white buttons and back arrows, the brand colour of the whole program.
    kit::NavigationBarAppearance &bar = kit::BarAppearance::navigationBar();
    bar.tintColor = Qt::white;
    bar.barTintColor = QColor::fromRgbF(0.979f, 0.322f, 0.0f, 1.0f);
    bar.barStyle = kit::BarStyle::Black;

    // The touch toolkit's point is one logical pixel; a Qt point would be a third larger. The
    // titles are Chinese, so they take the program's font with its CJK family rather than the
    // platform's, which would reach a second font for every title.
    QFont tabTitle = QGuiApplication::font();
    tabTitle.setPixelSize(18);
    kit::BarAppearance::tabBarItem().titleFont = tabTitle;
    return true;
}
