// Qelvo: learn and look up Wubi codes.
#include "browse/KZORVersionHomeViewController.h"

#include "model/KZORModel.h"
#include "store/KZORUserDefaults.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

KZORVersionHomeViewController::KZORVersionHomeViewController(const QStringList &titles, QWidget *parent)
    : kit::ViewController(parent), m_titles(titles)
{
}

void KZORVersionHomeViewController::viewDidLoad()
{
    kit::ViewController::viewDidLoad();
    // The 86 screen loads first at launch and gives the window the stored appearance.
    if (qobject_cast<KZOR86WordViewController *>(this)) {
        KZORUserDefaults &store = KZORUserDefaults::shared();
        store.applyAppearance(store.appAppearance());
    }
    auto *strip = new QHBoxLayout;
    strip->setContentsMargins(12, 20, 12, 0);
    strip->setSpacing(24);
    for (const QString &title : m_titles) {
        auto *label = new QLabel(title, this);
        label->setObjectName(QStringLiteral("categoryTitle"));
        QFont font = label->font();
        font.setPointSize(15);
        label->setFont(font);
        strip->addWidget(label);
    }
    strip->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(strip);
    layout->addStretch();
}

// Reading the titles creates the shared model, so the dataset is in memory before the window
// first shows.
KZOR86WordViewController::KZOR86WordViewController(QWidget *parent)
    : KZORVersionHomeViewController(KZORModel::shared().defaultArray(), parent)
{
}

KZOR98WordViewController::KZOR98WordViewController(QWidget *parent)
    : KZORVersionHomeViewController(KZORModel::shared().tagsArray(), parent)
{
}
