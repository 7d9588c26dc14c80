#include "climate/ui/climate_windows.h"

#include <QApplication>

#include "climate/climate_database.h"
#include "climate/climate_texts.h"
#include "climate/settlement_list.h"
#include "climate/ui/climate_database_dialog.h"
#include "climate/ui/settlement_list_window.h"

namespace {

bool RunEditor(TKlimatDataList& aList, QWidget* aParent, TKlimatEditorVariant aVariant = TKlimatEditorVariant::Program)
{
    TfrmKlimatData editor(aList, aParent ? aParent : QApplication::activeWindow(), aVariant);
    const bool closedWithOk = editor.exec() == QDialog::Accepted;
    // The library's caller only learns whether its list file changed.
    if (aVariant == TKlimatEditorVariant::Library)
        return editor.Logic().Saved();
    return closedWithOk;
}

} // namespace

void InstallClimateWindows(TKlimatEditorVariant aVariant)
{
    TKlimatDataList::SetEditingWindow(
        [aVariant](TKlimatDataList& aList) { return RunEditor(aList, nullptr, aVariant); });
}

bool EditSettlementList(QWidget* aParent)
{
    return RunEditor(TKlimatDataList::GetInstance(), aParent);
}

bool PickFromClimateDatabase(QWidget* aParent, TFullKlimData& aTarget, const std::function<void()>& aBeforeChange)
{
    TKlimatLib lib;
    lib.FileBaseName = TKlimatDataList::GetInstance().GetFileBaseName();
    // The dialog fills a record of its own: the target changes only on "Выбрать".
    TFullKlimData pick;
    if (!ExecuteKlimatLib(lib, pick, aParent))
        return false;
    if (aBeforeChange)
        aBeforeChange();
    aTarget.Assign(pick);
    // The comment keeps what the user typed; the source line is the new pick's.
    aTarget.Коментарии
        = ЗаменитьСтрокуИсточника(aTarget.Коментарии, СтрокаИсточникаКлиматологии(lib.Version, pick.НаселенныйПункт));
    return true;
}
