#pragma once
// The parameters dialog without widgets: what each control shows (TParamFrmState),
// copied in from the calculation options and the application settings and back out
// on OK; the dependency rules of the calculation check boxes; the proxy set-up the
// connection actions use; the orientation tools and the grid-layout reset, which act
// at once.

#include <QChar>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/user_interaction.h"
#include "shell/web_update.h"

class IAPPZorvanSettings;
class IZorvanSettings;
class IZorvanSettingsStore;
class TOgragdenie;
class TZorvan;

// The eight orientations, north first, then clockwise in 45° steps.
const QStringList& TOrientationNames();

class TПересчётОриентации {
public:
    // New text for each orientation name, by position; initially the name itself.
    class TНовыеЗначенияОриентации {
    public:
        TНовыеЗначенияОриентации();
        explicit TНовыеЗначенияОриентации(const QStringList& aНовые);
        std::array<std::pair<QString, QString>, 8> Пары;
        // Sets the new text of the row named exactly as the enclosure's orientation when
        // that row was changed and the enclosure does not already have it.
        bool СменитьОриентацию(TOgragdenie& aOgragdenie) const;
        // Whether СменитьОриентацию would change the enclosure.
        bool Изменит(const TOgragdenie& aOgragdenie) const;
    };

    // Turns an enclosure's orientation by aIndex steps of 45°; true for each of the
    // eight names (also for 0 steps), false for an empty or unknown orientation.
    static bool Поворот(TOgragdenie& aOgragdenie, int aIndex);
    // Every enclosure and opening of the project; the count of turned ones.
    static int ПоворотОриентации(TZorvan& aProject, int aIndex);
    static int ЗаменаОриентации(TZorvan& aProject, const QStringList& aНовые);
    // The counts the two tools would report, without changing anything.
    static int СколькоПоворотов(TZorvan& aProject);
    static int СколькоЗамен(TZorvan& aProject, const QStringList& aНовые);

    TПересчётОриентации(TZorvan& aProject, const QStringList& aНовые);
    int Замена();

private:
    TZorvan& m_project;
    TНовыеЗначенияОриентации m_table;
};

// The proxy as the connection actions are to use it, taken from the controls.
struct TProxySetup {
    QString address;
    int port = 21;
    QString user;
    QString password;
    bool operator==(const TProxySetup&) const = default;
};

// A check box of the calculation options by its stored value name.
struct TCheckState {
    bool checked = false;
    bool enabled = true;
};

// The pages of the parameters dialog, in the order of its side menu.
enum class TParamFrmPage { EnPasport, Input, Tools, Calc, Update, Connection };
inline constexpr int kParamFrmPageCount = 6;

struct TParamFrmState {
    // "Энергопаспорт"
    int методика = 0; // item of МетодикиЭнергопаспорта()
    bool формироватьСписок = false;
    // "Ввод данных"
    QString логотип;
    int язык = -1; // item of Языки(); -1 for none
    QChar разделитель; // null: none
    int числоЗнаков = 3;
    bool вставлятьНомерЭтажа = false;
    bool автонумерация = false;
    bool аналитика = false;
    bool резервныеКопии = false;
    int времяРезервныхКопий = -1; // item of ИнтервалыКопий(); -1 for none
    // "Инструменты"
    QString базаКлиматологии;
    // "Расчет"
    double vstZ = 1;
    int trunc = 0; // item of Округления()
    double hightWindows = 0.85;
    int ventPlot = 0;
    std::map<QString, TCheckState> checks; // every option check box, by value name
    // "Обновление"
    bool проверятьВерсию = false;
    QString адресОбновлений; // the update folder, https; empty: no check
    QString адресКлиматологии; // the climate database server, https; empty: no server
    // "Соединение"
    bool естьПрокси = false;
    bool аутентификация = false;
    QString адрес;
    QString порт = QStringLiteral("21");
    QString имя;
    QString пароль;
};

class TParamFrmLogic {
public:
    static const QStringList& МетодикиЭнергопаспорта();
    static const QStringList& Языки();
    // A language as the list shows it: the stored name in Russian ("Russian": "Русский").
    static QString ИмяЯзыка(const QString& aStored);
    // What the numbering rules give new rooms, in words, with the way to renumber:
    // "Новые помещения получают номера 1001, 1002… на 1-м этаже, 2001… на 2-м. …"
    static QString ОписаниеНумерации(const TParamFrmState& aState);
    static const QStringList& ИнтервалыКопий();
    static const QStringList& Округления();
    static const QStringList& ПлотностьВоздуха();
    // The value names of the option check boxes, in the order of the pages.
    static const QStringList& ИменаФлажков();

    static TParamFrmState Загрузить(IZorvanSettings& aOptions, const IAPPZorvanSettings& aApp);
    static void Сохранить(const TParamFrmState& aState, IZorvanSettings& aOptions, IAPPZorvanSettings& aApp);

    // The check-box rules: after loading (aClicked empty) and after a click on the box
    // with that value name.
    static void ПрименитьЗависимости(TParamFrmState& aState, const QString& aClicked = QString());

    // Why the typed addresses cannot be kept (https only, as the check and the download
    // accept them), to tell the user before the dialog closes; empty when both may be.
    static QString ПроблемаАдресов(const TParamFrmState& aState);

    // What the dialog shows when the check "Проверить сейчас" ends: the info label (our
    // own mark-up; empty leaves it blank), the text for the news box (plain) and the task
    // dialog to open, if any. aProgramDate: the program file's date as shown.
    struct TVersionCheckView {
        QString info;
        QString news;
        std::optional<zorvan::TaskDialogRequest> dialog;
    };
    static TVersionCheckView ПослеПроверкиВерсии(const TWebUpdateCheck& aCheck, const QString& aProgramDate);
    // "Доступна версия от <B>date</B>, текущая версия от <B>date</b>".
    static QString ТекстВерсии(const TUpdateOffer& aOffer, const QString& aProgramDate);

    static TProxySetup ProxySetup(const TParamFrmState& aState);
    // Enabled states on the "Соединение" page.
    static bool ПроксиПоляДоступны(const TParamFrmState& aState) { return aState.естьПрокси; }
    static bool ИмяПарольДоступны(const TParamFrmState& aState) { return aState.аутентификация; }

    // Deletes the stored grid column layouts; true when they were there and are gone.
    static bool СброситьНастройкиТаблиц();

    // A report template from the user's base folder for editing: a template chosen
    // elsewhere is copied there first (an existing copy is kept). Raises
    // EZorvanException "Файл не доступен: <name>" when it cannot be read or copied.
    static QString КопияШаблонаДляПравки(const QString& aFileName, const QString& aUserBaseFolder);

    // The whole dialog: the state in, the dialog (true on OK) and, on OK, the state
    // out to both objects, the options saved through aStore and the application
    // settings through the settings layer. Cancel writes nothing.
    static bool EditZorvanParametr(const std::shared_ptr<IZorvanSettings>& aOptions, IAPPZorvanSettings& aApp,
        IZorvanSettingsStore& aStore, const std::function<bool(TParamFrmState&)>& aDialog);

    // The two orientation tools as the dialog runs them: one undo step through
    // aProjectChanging when something is to change, then the count reported to the user
    // ("Произведено корректировок - N"). Answer the count.
    using TProjectChanging = std::function<void(const QString&)>;
    static int ВыполнитьПоворот(TZorvan& aProject, int aIndex, const TProjectChanging& aProjectChanging);
    static int ВыполнитьЗамену(TZorvan& aProject, const QStringList& aНовые, const TProjectChanging& aProjectChanging);
};
