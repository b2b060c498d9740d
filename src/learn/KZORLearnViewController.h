// Qelvo: learn and look up Wubi codes.
#pragma once

#include "kit/ViewController.h"

/** The learning tab: the list of learning articles. */
class KZORLearnViewController : public kit::ViewController
{
    Q_OBJECT

public:
    explicit KZORLearnViewController(QWidget *parent = nullptr);
};
