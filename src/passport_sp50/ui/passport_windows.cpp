/*
 * Connects the IEnPaspWindows interface to the real windows: after InstallEnPaspWindows has
 * registered the object, calls through it open the wizard or the passport window.
 */
#include "passport_sp50/ui/passport_windows.h"

#include <QApplication>

#include "passport_sp50/passport_factory.h"
#include "passport_sp50/ui/master_window.h"
#include "passport_sp50/ui/passport_window.h"

namespace {

class TEnPaspWindows : public IEnPaspWindows {
public:
    bool ShowMaster(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord,
        const std::shared_ptr<IZorvanAddToProtocol>& aProtocol, const QString& aBaseFolder) override
    {
        // The active window is asked for at each call, so the wizard's owner follows the user.
        return TfrmMasterEnPasp::ShowMaster(aRecord, aProtocol, aBaseFolder, QApplication::activeWindow());
    }

    void ShowEnPasp(const std::shared_ptr<IДанЭнергоПаспорта>& aRecord,
        const std::shared_ptr<IZorvanGetProtocol>& aProtocol, const QString& aBaseFolder) override
    {
        TfrmEnPasp::ShowEnPasp(aRecord, aProtocol, aBaseFolder);
    }
};

} // namespace

void InstallEnPaspWindows()
{
    SetEnPaspWindows(std::make_shared<TEnPaspWindows>());
}
