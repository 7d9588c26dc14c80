#pragma once
// Renumbering a set of rooms in one go: the user's choices (TAutoNumPomData), the two
// numbering rules, their store in "zorvan.ini" (section "ReAutoNumRoom") and the run
// over the rooms. The dialog is handed in as a function, so tests drive every path
// without widgets.

#include <QChar>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class TPomeshenie;

// The numbering choices. A new object holds the null character, 0 and false.
class TAutoNumPomData {
public:
    QChar Разделитель; // null: no separator
    int КоличЗнаков = 0;
    int НачальНомер = 0;
    int ТипНумерации = 0;
    bool ЕстьНомерЭтажаВНомере = false;
    int НомерЭтажа = 0;
};

class IStrategyNumPom {
public:
    virtual ~IStrategyNumPom() = default;
    virtual QString НовыйНомерКомнаты(const QString& aСтарыйНомерПомещения, int aПорядковыйНомерПомещения,
        int aНомерЭтажа, int aКоличЗнаков, QChar aРазделитель, bool aЕстьНомерЭтажаВНомере)
        = 0;
};

// Rule 0, "порядковая, цифры": the running counter, padded with zeros to the digit
// count (3 when the count is below 1).
class TNumStrategy1 : public IStrategyNumPom {
public:
    QString НовыйНомерКомнаты(const QString& aСтарыйНомерПомещения, int aПорядковыйНомерПомещения, int aНомерЭтажа,
        int aКоличЗнаков, QChar aРазделитель, bool aЕстьНомерЭтажаВНомере) override;
};

// Rule 1, "как есть, сменить только номер этажа": the last digit-count characters of
// the present number; the counter is not used.
class TNumStrategy2 : public IStrategyNumPom {
public:
    QString НовыйНомерКомнаты(const QString& aСтарыйНомерПомещения, int aПорядковыйНомерПомещения, int aНомерЭтажа,
        int aКоличЗнаков, QChar aРазделитель, bool aЕстьНомерЭтажаВНомере) override;
};

// "zorvan.ini" in the program's folder of the user's configuration.
class TStoragAutoNumPomData {
public:
    static inline const QString kSection = QStringLiteral("ReAutoNumRoom");
    static QString FileName();
    // Reads the keys present; absent or damaged ones leave their property unchanged.
    // No file: nothing changes.
    static void Load(TAutoNumPomData& aData, const QString& aFileName = FileName());
    // Writes the six keys in their order, keeping the rest of the file. False when the
    // folder cannot be made or the file not written.
    static bool Save(const TAutoNumPomData& aData, const QString& aFileName = FileName());
};

class TAutoNumPom {
public:
    // The dialog: shows the data, writes the choices back and answers true on "Готово".
    using TDialog = std::function<bool(TAutoNumPomData&)>;

    // 0 gives rule 0, 1 rule 1, anything else none.
    static std::unique_ptr<IStrategyNumPom> ТипНумерации(int aТипНумерации);

    // Renumbers aRooms in their order after the dialog ended with "Готово"; an empty list
    // asks nothing. aBeforeChange runs once, after the answer and before the first room
    // changes (the caller's undo step), so a cancelled dialog leaves no trace. True when
    // the dialog ended with "Готово".
    static bool Переномеровать(const std::vector<TPomeshenie*>& aRooms, const TDialog& aDialog,
        const std::function<void()>& aBeforeChange = {}, const QString& aFileName = TStoragAutoNumPomData::FileName());
};
