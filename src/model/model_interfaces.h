#pragma once
// The interfaces through which the model talks to its sinks, its options and the
// windows, and through which the calculations and passports read the model.
// Interfaces are handed out as std::shared_ptr. Operations are declared in the
// order other code relies on.

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "climate/climate_record.h"
#include "model/enumerations.h"

class TZorvanint;

// ---- Protocol ------------------------------------------------------------------

class IZorvanAddToProtocol {
public:
    virtual ~IZorvanAddToProtocol() = default;
    // Writes one line; gives the index the line got in the list that received it.
    virtual int AddToProtocol(const QString& aStr) = 0;
    // The sink of one protocol kind, or nullptr where the implementation has none.
    virtual std::shared_ptr<IZorvanAddToProtocol>
    GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип aProtocol) = 0;
    virtual void Clear() = 0;
};

class IZorvanGetProtocol {
public:
    virtual ~IZorvanGetProtocol() = default;
    // The lines collected so far; the list stays the sink's.
    virtual const QStringList& GetList() = 0;
    virtual std::shared_ptr<IZorvanAddToProtocol>
    GetZorvanAddToProtocol(TТипПротоколаНаимование::TТип aProtocol) = 0;
};

// ---- Messages beside the building tree -----------------------------------------

struct TZorvanMessageLine {
    QString text;
    TZorvanint* object = nullptr; // the element the message is about; not owned
};

class IZorvanShowMessage {
public:
    virtual ~IZorvanShowMessage() = default;
    // Shows aStr in a balloon when aVisible; always appends a line to the list.
    virtual void ZorvanShowMessage(const QString& aStr, TZorvanint* aObj, bool aVisible) = 0;
    virtual void CleanList() = 0;
    virtual const QList<TZorvanMessageLine>& ListMessages() const = 0;
};

// ---- Calculation options -------------------------------------------------------

class IТемпДляРасчетаПлотностиStrategy {
public:
    virtual ~IТемпДляРасчетаПлотностиStrategy() = default;
    virtual double Температура(double aТемпВнутр) = 0;
    virtual QString Обозначение() = 0;
};

class IРасчетаПлотностиStrategy {
public:
    virtual ~IРасчетаПлотностиStrategy() = default;
    virtual double Плотность(std::shared_ptr<IТемпДляРасчетаПлотностиStrategy> aТемп, int aДавление,
                             double aТемпВнутр) = 0;
    virtual QString GetКоментарии() = 0;
};

class IZorvanSettings {
public:
    virtual ~IZorvanSettings() = default;
    // Readers 1..20.
    virtual bool GetКухДобПотериЗадОбъема() = 0;
    virtual bool GetКухСравПотери() = 0;
    virtual bool GetЖилДобПотериЗадОбъема() = 0;
    virtual bool GetЖилСравПотери() = 0;
    virtual bool GetПотериОъемСПола() = 0;
    virtual bool GetДобПотОбъемКПотПола() = 0;
    virtual bool GetДобПотОбъемКПотИнф() = 0;
    virtual bool GetСравнВентИнфилтр() = 0;
    virtual bool GetДобОбъемКТрансПот() = 0;
    virtual bool GetУпрощенРасчётИнфильтр() = 0;
    virtual double GetКоэфТеплоПотокаОбъмВозд() = 0;
    virtual bool GetСчитатьОбъемВозСПола() = 0;
    virtual bool GetСравнПотОбъемВозСПолаИнфильтр() = 0;
    virtual QString GetОкруглениеРезультатов() = 0;
    virtual int GetСчитатьПотериВентилПоТв() = 0;
    virtual std::shared_ptr<IТемпДляРасчетаПлотностиStrategy>
    GetТемпДляРасчетаПлотности(double aТемпНаруж, double aТемпОтопПериод) = 0;
    virtual std::shared_ptr<IРасчетаПлотностиStrategy> GetРасчетаПлотности() = 0;
    virtual bool GetСчитатьВысотуДоВерха() = 0;
    virtual double GetВысотаОтПолаДоОкна() = 0;
    virtual int GetСчитатьПлотностьВоздуха() = 0;
    // Setters 21..38.
    virtual void SetСчитатьПлотностьВоздуха(int aValue) = 0;
    virtual void SetСчитатьВысотуДоВерха(bool aValue) = 0;
    virtual void SetКухДобПотериЗадОбъема(bool aValue) = 0;
    virtual void SetКухСравПотери(bool aValue) = 0;
    virtual void SetЖилДобПотериЗадОбъема(bool aValue) = 0;
    virtual void SetЖилСравПотери(bool aValue) = 0;
    virtual void SetПотериОъемСПола(bool aValue) = 0;
    virtual void SetДобПотОбъемКПотПола(bool aValue) = 0;
    virtual void SetДобПотОбъемКПотИнф(bool aValue) = 0;
    virtual void SetСравнВентИнфилтр(bool aValue) = 0;
    virtual void SetДобОбъемКТрансПот(bool aValue) = 0;
    virtual void SetУпрощенРасчётИнфильтр(bool aValue) = 0;
    virtual void SetКоэфТеплоПотокаОбъмВозд(double aValue) = 0;
    virtual void SetСчитатьОбъемВозСПола(bool aValue) = 0;
    virtual void SetСравнПотОбъемВозСПолаИнфильтр(bool aValue) = 0;
    virtual void SetОкруглениеРезультатов(const QString& aValue) = 0;
    virtual void SetСчитатьПотериВентилПоТв(int aValue) = 0;
    virtual void SetВысотаОтПолаДоОкна(double aValue) = 0;
};

// The place that holds the options (registry or INI file).
class IZorvanSettingsStore {
public:
    virtual ~IZorvanSettingsStore() = default;
    virtual void Load(std::shared_ptr<IZorvanSettings> aSettings, const QString& aKey) = 0;
    virtual void Save(std::shared_ptr<IZorvanSettings> aSettings, const QString& aKey) = 0;
};

// ---- The model as the calculations and passports read it ------------------------
// These carry their operations once the adapters exist; until then they only name
// the types that the model hands out.

class IРезультаты {
public:
    virtual ~IРезультаты() = default;
};
class IОбшиеРезультатыПом : public virtual IРезультаты {};
class IОбшиеРезультатыЗдание : public virtual IРезультаты {};

class IТеплоОбъект {
public:
    virtual ~IТеплоОбъект() = default;
};
class IПроект : public virtual IТеплоОбъект {};
class IЭтаж : public virtual IТеплоОбъект {};
class IПомещение : public virtual IТеплоОбъект {};
class IОграждение : public virtual IТеплоОбъект {};
class IКонструкция : public virtual IТеплоОбъект {};
class IВсеКонструкции : public virtual IТеплоОбъект {};

class IКлиматология {
public:
    virtual ~IКлиматология() = default;
};
class IДанЭнергоПаспорта {
public:
    virtual ~IДанЭнергоПаспорта() = default;
};
class IСекцияЗдания {
public:
    virtual ~IСекцияЗдания() = default;
};
class IСекцияЗданияЛист {
public:
    virtual ~IСекцияЗданияЛист() = default;
};

// The floors of a project as a list of interfaces.
class IEtajList {
public:
    virtual ~IEtajList() = default;
    virtual int GetCount() = 0;
    virtual std::shared_ptr<IЭтаж> GetEtaj(int aIndex) = 0;
};

// ---- Windows as the model sees them ---------------------------------------------

// One node of the main window's building tree, bound to a model element.
class INode {
public:
    virtual ~INode() = default;
    // Sets the caption (a small HTML text); nothing when the node is gone.
    virtual void SetText(const QString& aText) = 0;
    // The caption; empty when the node is gone.
    virtual QString GetText() = 0;
};

// The main window as the undo stack sees it. None of these raises by itself.
class IFormZorvan {
public:
    virtual ~IFormZorvan() = default;
    virtual void RefreshFromProject() = 0;
    virtual void SaveProject() = 0;
    virtual void SaveProjectAs() = 0;
    // The object name of the focused control; empty when none has the focus.
    virtual QString GetActiveControl() = 0;
};

// The results window: shows a building result, answering whether a window opened
// (a result without items shows nothing).
class IResultsWindow {
public:
    virtual ~IResultsWindow() = default;
    virtual bool ShowZorvanResult(std::shared_ptr<IОбшиеРезультатыЗдание> aResult) = 0;
};

// The progress display of a whole-project calculation.
class IZorvanCalcProgressFRM {
public:
    virtual ~IZorvanCalcProgressFRM() = default;
    virtual void SetPomCaption(const QString& aName) = 0; // also resets the enclosure bar
    virtual void SetOgrCaption(const QString& aName) = 0;
    virtual void SetPomProgressBar(int aCount) = 0;
    virtual void SetOgrProgressBar(int aCount) = 0;
    virtual void AddPomProgressBar() = 0;
    virtual void AddOgrProgressBar() = 0; // and repaints at once
};

// How the results of a whole-project calculation are shown.
class IZorvanResultStrategy {
public:
    virtual ~IZorvanResultStrategy() = default;
    virtual void ShowResult(std::shared_ptr<IОбшиеРезультатыЗдание> aРезультат) = 0;
};

// The results window the shell installs at start-up; nullptr until then.
std::shared_ptr<IResultsWindow> ResultsWindow();
void SetResultsWindow(std::shared_ptr<IResultsWindow> aWindow);
