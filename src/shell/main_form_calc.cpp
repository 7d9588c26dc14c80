// The main window's heat-loss calculations: the whole project on the main thread,
// ending in the results window, and the room selected in the tree on a worker thread
// while the main thread waits.
#include <QCoreApplication>
#include <QThread>

#include <exception>
#include <optional>
#include <utility>

#include "calc/calc_driver.h"
#include "climate/climate_record.h"
#include "model/building_walk.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/options.h"
#include "model/project.h"
#include "model/protocol.h"
#include "model/strategies.h"
#include "platform/program_name.h"
#include "platform/text_format.h"
#include "platform/text_rules.h"
#include "platform/user_interaction.h"
#include "shell/main_form_logic.h"
#include "shell/size_check.h"
#include "storage/undo_stack.h"

namespace {

void messageBox(const QString& aText)
{
    zorvan::UserInteraction().MessageBox(
        zorvan::kProgramName, aText, zorvan::MessageKind::Warning, {zorvan::MessageAnswer::Ok});
}

} // namespace

void TZorvanMainFormLogic::actRashTeplopotExecute()
{
    m_view.CommitPendingEdit();
    if (AllRooms(*m_project).empty()) {
        ShowSmartMessage(QStringLiteral("Нечего рассчитывать: в проекте нет помещений. Добавьте этаж и помещения на "
                                        "странице \"Описание помещений\"."),
            zorvan::kProgramName, true);
        return;
    }
    // A size below zero is the user's to mend: no figure is computed over it.
    if (const std::vector<TSizeFinding> negative = NegativeSizes(*m_project); !negative.empty()) {
        m_view.ClearMessageLine();
        for (const TSizeFinding& finding : negative)
            m_view.AppendMessageLineFor(finding.text, finding.object ? finding.object->Element : nullptr);
        messageBox(NegativeSizesRefusal(negative));
        return;
    }
    const TFullKlimData* climate = m_project->FullKlimData();
    if (!climate || !climate->Plausible()) {
        messageBox(QStringLiteral(
            "Уточните климатические данные места застройки. Подозрительные значения температур. Расчёт остановлен."));
        return;
    }
    m_messages->CleanList();
    // What the run puts right before it calculates (the floor zones' resistances, the
    // building's heights, the floors' heights) is a change of the project like any
    // other: one step to undo, the project modified, and every page shows the values
    // the calculation used. Each correction tells beforehand whether it changes
    // anything, so the snapshot of the project is taken only then, just before the
    // first change, and a run with nothing to put right writes no project text at all.
    std::optional<QString> before;
    const auto beforeChange = [this, &before](bool aChanges) {
        if (aChanges && !before)
            before = m_undo->TakeSnapshot();
    };
    TAllOgragKonstr& constructions = *m_project->AllOgragKonstr();
    beforeChange(constructions.FloorZoneResistancesDiffer());
    constructions.ApplyFloorZoneResistances();
    beforeChange(m_project->ВысотыТребуютПравки());
    if (m_project->ПроверитьВысоты()) {
        messageBox(QStringLiteral("Некорректно задана строительная высота, и высота до верха вытяжной шахты. "
                                  "Программа произведет правки значений. Проверьте после завершения расчета."));
    }
    m_protocol->Clear();
    beforeChange(m_project->ВысотыЭтажейТребуютРасчёта());
    m_project->ПосчитатьВысотуЭтажа();
    if (before) {
        m_undo->PushTaken(kCalculationCorrectionsLabel, std::move(*before));
        ChangAll = true;
        noteChange();
        m_userChanged = true;
        m_formZorvan->RefreshFromProject();
    }

    std::shared_ptr<IОбшиеРезультатыЗдание> result;
    TCalcZorvan::CalcZorvanProject(*m_project, nullptr, m_options->GetInterface(), result);
    if (m_services.showResults)
        m_services.showResults(result);

    m_view.ClearMessageLine();
    std::vector<IMainFormView::TMessageLineText> lines;
    lines.reserve(static_cast<std::size_t>(m_messages->ListMessages().size()));
    for (const TZorvanMessageLine& line : m_messages->ListMessages())
        lines.push_back({line.text, line.object ? line.object->Element : nullptr});
    m_view.AppendMessageLines(lines);
}

QStringList TZorvanMainFormLogic::RoomResultLines(const std::shared_ptr<IОбшиеРезультатыПом>& aResult)
{
    QStringList lines;
    if (!aResult)
        return lines;
    lines << zorvan::Format("%s %s Трансмиссионные потери %4.0f Вт. Потери на инфильтрацию %4.0f Вт",
        {zorvan::HtmlEscapeText(aResult->GetНомер()), zorvan::HtmlEscapeText(aResult->GetНаименование()),
            aResult->GetПотериБезИнфильтрации(), aResult->GetИнфильтрация()});
    lines << QStringLiteral("Потери тепла через ограждения:");
    for (int i = 0; i < aResult->Count(); ++i) {
        const std::shared_ptr<IРезТрансмПотерьОгражд> enclosure = aResult->Items(i);
        if (enclosure) {
            lines << zorvan::Format("<B>%s %8.2f</B> Вт",
                {zorvan::HtmlEscapeText(enclosure->GetНаименование()), enclosure->GetПотериБезИнфильтрации()});
        }
    }
    lines << aResult->GetКоментарии();
    return lines;
}

void TZorvanMainFormLogic::CalcSelectedRoom(TZorvanint* aObject)
{
    m_view.ShowRoomCalculation({}, {});
    auto* room = dynamic_cast<TPomeshenie*>(aObject);
    if (!room)
        return;
    if (const std::vector<TSizeFinding> negative = NegativeSizes(*room); !negative.empty()) {
        QStringList lines;
        for (const TSizeFinding& finding : negative)
            lines << zorvan::HtmlEscapeText(finding.text);
        m_view.ShowRoomCalculation(lines, {});
        return;
    }
    // Everything that may ask the user is settled here, on the main thread, so the
    // worker never needs to.
    m_project->УточнитьТипМестности();
    m_project->BeforeTheCalculationZorvan();
    m_protocol->Clear();

    const std::shared_ptr<IПроект> project = m_project->GetInterface();
    const std::shared_ptr<IПомещение> roomIntf = room->GetInterface();
    const std::shared_ptr<IZorvanSettings> settings = m_options->GetInterface();
    const std::shared_ptr<IZorvanAddToProtocol> protocol = m_protocol;
    bool calculated = false;
    std::unique_ptr<QThread> worker(QThread::create([&] {
        try {
            TCalcZorvan::CalcZorvanRoom(project, roomIntf, nullptr, nullptr, protocol, settings);
            calculated = true;
        } catch (...) {
            // A failure ends the thread; the lists stay empty.
        }
    }));
    worker->start();
    // The wait serves calls the worker hands over to the main thread (and only those:
    // no user input is processed while the calculation runs).
    while (!worker->wait(5))
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    if (!calculated)
        return;
    m_view.ShowRoomCalculation(
        RoomResultLines(std::dynamic_pointer_cast<IОбшиеРезультатыПом>(roomIntf->GetРезультаты())),
        m_protocol->GetList());
}
