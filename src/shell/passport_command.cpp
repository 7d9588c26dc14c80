/*
 * Runs the two energy-passport commands on the current project; without a project both return
 * silently. They share one passport object from Variant() and end with a warning when it is null.
 * The wizard path first tests the preconditions, then checks the stored data and passes the user's
 * answer on, while the show path hands the stored data straight to the passport object.
 */
#include "shell/passport_command.h"

#include "model/paths.h"
#include "model/project.h"
#include "passport_sp50/passport_factory.h"
#include "platform/program_name.h"
#include "platform/settings_values.h"
#include "platform/user_interaction.h"
#include "shell/main_form_commands.h"
#include "shell/main_form_logic.h"
#include "shell/start_menu.h"

using namespace zorvan;

namespace {

std::shared_ptr<IПаспорт>& Variant()
{
    static std::shared_ptr<IПаспорт> variant;
    // Only a successful creation is kept: after a null result the next command reads the setting
    // again, but once an object exists a changed setting has no effect until restart.
    if (!variant)
        variant = TFactoryEnPasport::CreateПаспорт(settings::program::МетодикаПодготовкиЭнергопаспорта.Read());
    return variant;
}

QString InstalledBaseFolder()
{
    TPathForZorvan paths;
    QString folder = paths.Path_BaseInstal();
    // "C:/Base" becomes "C:/Base/", so a file name can be appended directly. An empty path stays
    // empty, because a lone "/" would mean the file system root.
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

void Tell(const QString& aText)
{
    UserInteraction().MessageBox(zorvan::kProgramName, aText, MessageKind::Warning, {MessageAnswer::Ok});
}

void NoVariant()
{
    Tell(QStringLiteral("Неизвестная методика подготовки энергопаспорта. Выберите в параметрах программы "
                        "«СП 50.13330.2012» или «СНиП 23-02-2003»."));
}

} // namespace

void RunEnergyPassportWizard(TZorvanMainFormLogic& aLogic, IMainFormCommandHost* aHost)
{
    TZorvan_Obj* project = aLogic.Project();
    if (!project)
        return;
    // The wizard recalculates the passport record (even when cancelled): one undo step.
    aLogic.ProjectChanging(QStringLiteral("Мастер энергопаспорта"));
    if (const std::optional<TPassportStop> stop = CheckPassportPreconditions(*project)) {
        // The host is optional: without one no page is switched, but the message still appears.
        if (aHost)
            aHost->ShowPage(stop->pageCaption);
        Tell(stop->message);
        return;
    }
    project->ПосчитатьВысотуЭтажа();
    const std::shared_ptr<IПаспорт> passport = Variant();
    if (!passport) {
        NoVariant();
        return;
    }
    const std::shared_ptr<IПроект> adapter = project->GetInterface();
    const auto checker = passport->ПроверитьИмеющиесяДанные(project->ДанныеЭнергоПаспорта, adapter);
    // The answer is needed before the wizard starts, since it is passed in as the last argument.
    const bool keep = AskKeepPreviousValues(checker->GetСписок());
    passport->ЗапуститьМастер(
        project->ДанныеЭнергоПаспорта, adapter, project->GetСlimatology(), project, InstalledBaseFolder(), keep);
}

void ShowEnergyPassport(TZorvanMainFormLogic& aLogic)
{
    TZorvan_Obj* project = aLogic.Project();
    if (!project)
        return;
    const std::shared_ptr<IПаспорт> passport = Variant();
    if (!passport) {
        NoVariant();
        return;
    }
    passport->ПоказатьПаспорт(project->GetInterface(), project->ДанныеЭнергоПаспорта, project, InstalledBaseFolder());
}
