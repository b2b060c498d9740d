// Qelvo: learn and look up Wubi codes.
#include "learn/KZORLearnViewController.h"

KZORLearnViewController::KZORLearnViewController(QWidget *parent) : kit::ViewController(parent) { }
