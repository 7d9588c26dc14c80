#pragma once
// Russian for the few toolkit texts the installed Qt translation lacks.
//
// The file dialogs name a folder's type through a context the installed translation
// does not carry, so "Folder" showed in English beside Russian columns. This
// translator answers those texts alone and leaves every other one to the toolkit's
// own translation.
#include <QTranslator>

class QCoreApplication;

namespace zorvan {

class TToolkitTextsRu : public QTranslator {
public:
    using QTranslator::QTranslator;

    QString translate(const char* aContext, const char* aSourceText, const char* aDisambiguation = nullptr,
        int aN = -1) const override;
    bool isEmpty() const override { return false; }
};

// Installs the translator on the application (once; later calls do nothing).
void InstallToolkitTextsRu(QCoreApplication& aApplication);

} // namespace zorvan
