/*
 * Walks rooms, their enclosures and the openings in them, and makes a finding for a floor area,
 * length or height below zero: a ready message and a pointer to the object that holds the value.
 * The project-wide walk joins the results of the one-room walk, and the refusal text is built from
 * the collected findings. The model is only read here, and the pointers are borrowed, so a finding
 * must not be used after its object is deleted.
 */
#include "shell/size_check.h"

#include "model/building_walk.h"
#include "model/elements.h"
#include "model/project.h"
#include "platform/text_format.h"
#include "shell/pages/room_grid_rules.h"

namespace {

QString shown(double aValue)
{
    return zorvan::FormatFloat(QStringLiteral("0.##"), aValue);
}

void checkEnclosure(TOgragdenie& aEnclosure, const TPomeshenie& aRoom, std::vector<TSizeFinding>& aFindings)
{
    QStringList sizes;
    // The comparison is strict: a size of exactly 0 gives no finding.
    if (aEnclosure.RazmerA < 0)
        sizes << QStringLiteral("длина ") + shown(aEnclosure.RazmerA) + QStringLiteral(" м");
    if (aEnclosure.RazmerB < 0)
        sizes << QStringLiteral("высота ") + shown(aEnclosure.RazmerB) + QStringLiteral(" м");
    if (sizes.isEmpty())
        return;
    // Both sizes share one finding: length -2 and height -3 give a single message with "длина -2
    // м, высота -3 м".
    aFindings.push_back(
        {zorvan::Format("Ограждение «%s» помещения «%s»: %s — размер меньше нуля. Введите размер "
                        "больше нуля; до исправления расчёт не выполняется.",
             {roomgrid::EnclosureInLabel(aEnclosure), roomgrid::RoomInLabel(aRoom), sizes.join(QStringLiteral(", "))}),
            &aEnclosure});
}

} // namespace

std::vector<TSizeFinding> NegativeSizes(TPomeshenie& aRoom)
{
    std::vector<TSizeFinding> findings;
    if (aRoom.PloshPola < 0)
        findings.push_back({zorvan::Format("Помещение «%s»: площадь пола %s м² меньше нуля. Введите площадь 0 или "
                                           "больше; до исправления расчёт не выполняется.",
                                {roomgrid::RoomInLabel(aRoom), shown(aRoom.PloshPola)}),
            &aRoom});
    for (TOgragdenie* enclosure : aRoom.Ограждения()) {
        checkEnclosure(*enclosure, aRoom, findings);
        // Only the openings directly in the enclosure are checked; the walk goes no deeper.
        for (TOgragdenie* opening : enclosure->Проемы())
            checkEnclosure(*opening, aRoom, findings);
    }
    return findings;
}

std::vector<TSizeFinding> NegativeSizes(const TZorvan& aProject)
{
    std::vector<TSizeFinding> findings;
    for (TPomeshenie* room : AllRooms(aProject)) {
        std::vector<TSizeFinding> own = NegativeSizes(*room);
        findings.insert(findings.end(), own.begin(), own.end());
    }
    return findings;
}

QString NegativeSizesRefusal(const std::vector<TSizeFinding>& aFindings)
{
    constexpr size_t kShown = 5;
    QStringList lines;
    for (size_t i = 0; i < aFindings.size() && i < kShown; ++i)
        lines << QStringLiteral("– ") + aFindings[i].text;
    // Seven findings give five lines and a last one counting the other 2; exactly five give no
    // such line.
    if (aFindings.size() > kShown)
        lines << zorvan::Format(
            "… и ещё %d (все они в списке сообщений).", {static_cast<int>(aFindings.size() - kShown)});
    return QStringLiteral("Расчёт не выполнен: площадь или размер меньше нуля. Исправьте и повторите расчёт.\n")
        + lines.join(QLatin1Char('\n'));
}
