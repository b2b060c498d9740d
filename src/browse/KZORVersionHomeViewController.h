// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"

#include <QStringList>

class QLabel;

/**
 * What the two version home screens share: the version's five category titles along the top.
 * The word lists under them come with the browsing screens.
 */
class KZORVersionHomeViewController : public kit::ViewController
{
    Q_OBJECT

public:
    const QStringList &titles() const { return m_titles; }

protected:
    KZORVersionHomeViewController(const QStringList &titles, QWidget *parent);
    void viewDidLoad() override;

private:
    const QStringList m_titles;
};

/** The home screen of the 86 version, the first tab. */
class KZOR86WordViewController : public KZORVersionHomeViewController
{
    Q_OBJECT

public:
    explicit KZOR86WordViewController(QWidget *parent = nullptr);
};

/** The home screen of the 98 version, the second tab. */
class KZOR98WordViewController : public KZORVersionHomeViewController
{
    Q_OBJECT

public:
    explicit KZOR98WordViewController(QWidget *parent = nullptr);
};
