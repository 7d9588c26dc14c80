#pragma once
// The about box of the product family.

#include <QDialog>

#include "dravex/about_logic.h"

class TAboutBox1 : public QDialog {
    Q_OBJECT
public:
    TAboutBox1(const dravex::TAboutContent& aContent, QWidget* aParent);
};
