#pragma once
// The energy passport by one of two norms, as the main window sees it: the factory
// makes the variant of the norm named in the settings, and the window talks to it only
// through IПаспорт: check the values already in the passport record, run the wizard
// with the calculation and the passport window, or show the window over the stored
// values.
//
// The windows live above this library: the variant reaches them through
// IEnPaspWindows, which the program installs (InstallEnPaspWindows in the passport's
// ui library). Until something is installed, a call that needs a window raises
// EZorvanException.

#include <QString>

#include <functional>
#include <memory>

#include "model/model_interfaces.h"
#include "model/passport_data.h"

class TZorvan_Obj;

// What the passport variants need of the windows.
class IEnPaspWindows {
public:
    virtual ~IEnPaspWindows() = default;
    // The SP 50 wizard over aRecord: true when it ended with OK and the values were
    // written back.
    virtual bool ShowMaster(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord,
        const std::shared_ptr<IZorvanAddToProtocol>& aProtocol, const QString& aBaseFolder)
        = 0;
    // Opens the SP 50 passport window over aRecord (modeless); aProtocol may be null.
    virtual void ShowEnPasp(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord,
        const std::shared_ptr<IZorvanGetProtocol>& aProtocol, const QString& aBaseFolder)
        = 0;
};

void SetEnPaspWindows(std::shared_ptr<IEnPaspWindows> aWindows);

// Told before the passport window writes the user's corrections into a record, so that
// the program keeps an undo step and marks its project modified. Nothing is told while
// no hook is set (an empty function clears it).
void SetEnPaspChanging(std::function<void(const std::shared_ptr<IДанЭнергоПаспорта>&)> aHook);
void EnPaspChanging(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord);
IEnPaspWindows& EnPaspWindows();

class IПаспорт {
public:
    virtual ~IПаспорт() = default;
    // The lines of the stored values that a recalculation of the passport geometry
    // would change; never changes the record.
    virtual std::shared_ptr<IПроверкаИмеющихсяДанныхВПаспорте> ПроверитьИмеющиесяДанные(
        std::shared_ptr<IДанЭнергоПаспорта> aДанные, std::shared_ptr<IПроект> aПроект)
        = 0;
    virtual void ЗапуститьМастер(std::shared_ptr<IДанЭнергоПаспорта> aДанные, std::shared_ptr<IПроект> aПроект,
        std::shared_ptr<IКлиматология> aКлиматология, TZorvan_Obj* aProjectObj, const QString& aPath,
        bool aОставитьПрежние)
        = 0;
    virtual void ПоказатьПаспорт(std::shared_ptr<IПроект> aПроект, std::shared_ptr<IДанЭнергоПаспорта> aДанные,
        TZorvan_Obj* aProjectObj, const QString& aPath)
        = 0;
};

class TFactoryEnPasport {
public:
    TFactoryEnPasport() = delete;
    // 0: SP 50.13330.2012, 1: SNiP 23-02-2003, else nullptr.
    static std::shared_ptr<IПаспорт> CreateПаспорт(int aFrmEnPasp);
    // "СП 50.13330.2012" or "СНиП 23-02-2003", Latin letters in any case, every other
    // character exactly; else nullptr.
    static std::shared_ptr<IПаспорт> CreateПаспорт(const QString& aFrmEnPasp);
};

class TЭнергоПаспортаСП50 : public IПаспорт {
public:
    std::shared_ptr<IПроверкаИмеющихсяДанныхВПаспорте> ПроверитьИмеющиесяДанные(
        std::shared_ptr<IДанЭнергоПаспорта> aДанные, std::shared_ptr<IПроект> aПроект) override;
    // Recomputes the geometry (unless kept), runs the wizard; on OK gives a changed
    // storey height to every floor and recomputes the heated volumes, calculates the
    // passport and its summary and opens the passport window. Cancel ends it there.
    void ЗапуститьМастер(std::shared_ptr<IДанЭнергоПаспорта> aДанные, std::shared_ptr<IПроект> aПроект,
        std::shared_ptr<IКлиматология> aКлиматология, TZorvan_Obj* aProjectObj, const QString& aPath,
        bool aОставитьПрежние) override;
    // Opens the passport window over the stored values without recalculating; a record
    // never calculated is not shown: the user is told how to make the passport.
    void ПоказатьПаспорт(std::shared_ptr<IПроект> aПроект, std::shared_ptr<IДанЭнергоПаспорта> aДанные,
        TZorvan_Obj* aProjectObj, const QString& aPath) override;

    // True once the calculation has filled the record.
    static bool Рассчитан(IДанЭнергоПаспорта& aДанные);
    static QString NotCalculatedText();
};

// Opens the passport by SNiP 23-02-2003 of the project: its wizard first and then its
// window when aRunWizard, else the window on the project's passport. Its windows lie
// above this library, so the program installs the opener at start-up.
using TSnipPassportOpener = std::function<void(TZorvan_Obj* aProject, bool aRunWizard)>;
void SetSnipPassportOpener(TSnipPassportOpener aOpener);

// The passport by SNiP 23-02-2003 through the installed opener; without one the wizard
// and the window say that this passport is not available and do nothing. The check
// finds nothing.
class TЭнергоПаспортаСНиП : public IПаспорт {
public:
    static QString NotAvailableText();

    std::shared_ptr<IПроверкаИмеющихсяДанныхВПаспорте> ПроверитьИмеющиесяДанные(
        std::shared_ptr<IДанЭнергоПаспорта> aДанные, std::shared_ptr<IПроект> aПроект) override;
    void ЗапуститьМастер(std::shared_ptr<IДанЭнергоПаспорта> aДанные, std::shared_ptr<IПроект> aПроект,
        std::shared_ptr<IКлиматология> aКлиматология, TZorvan_Obj* aProjectObj, const QString& aPath,
        bool aОставитьПрежние) override;
    void ПоказатьПаспорт(std::shared_ptr<IПроект> aПроект, std::shared_ptr<IДанЭнергоПаспорта> aДанные,
        TZorvan_Obj* aProjectObj, const QString& aPath) override;
};
