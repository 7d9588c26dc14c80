#include "passport_sp50/ui/passport_windows.h"

#include <QApplication>

#include "model/exception.h"
#include "passport_sp50/passport_factory.h"
#include "passport_sp50/ui/master_window.h"

namespace {

class TEnPaspWindows : public IEnPaspWindows {
public:
    bool ShowMaster(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord,
        const std::shared_ptr<IZorvanAddToProtocol>& aProtocol, const QString& aBaseFolder) override
    {
        return TfrmMasterEnPasp::ShowMaster(aRecord, aProtocol, aBaseFolder, QApplication::activeWindow());
    }

    void ShowEnPasp(
        const std::shared_ptr<IДанЭнергоПаспорта>&, const std::shared_ptr<IZorvanGetProtocol>&, const QString&) override
    {
        // The passport window is the next part to be built; until then the user hears
        // that the calculation is done and where its values are.
        throw EZorvanException(QStringLiteral("Расчёт энергопаспорта выполнен, значения сохранены в проекте. Окно "
                                              "энергопаспорта в этой версии программы ещё не доступно."));
    }
};

} // namespace

void InstallEnPaspWindows()
{
    SetEnPaspWindows(std::make_shared<TEnPaspWindows>());
}
