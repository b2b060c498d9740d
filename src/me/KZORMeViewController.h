// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"

/** The me tab: settings, feedback and the about page. */
class KZORMeViewController : public kit::ViewController
{
    Q_OBJECT

public:
    explicit KZORMeViewController(QWidget *parent = nullptr);
};
