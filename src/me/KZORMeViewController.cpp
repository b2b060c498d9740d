// Qelvo: learn and look up Wubi codes.
#include "me/KZORMeViewController.h"

KZORMeViewController::KZORMeViewController(QWidget *parent) : kit::ViewController(parent) { }
