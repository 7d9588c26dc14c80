/*
 * Copies a parsed exchange model into a project in one downward pass: building settings and
 * climate first, then each floor, its rooms, their walls and the openings in them. One short-lived
 * object carries the project, its catalogue and the protocol through the pass. Numbers that are
 * not finite are caught on the way and reported, either by taking a substitute or by dropping the
 * element. Each element taken ends up holding the number of a catalogue construction, found or
 * newly added. The model's walls must already know their neighbours, since that alone separates
 * internal walls from external ones.
 */
#include "storage/exchange/exchange_import.h"

#include <cmath>
#include <limits>
#include <memory>
#include <type_traits>
#include <variant>

#include "climate/climate_record.h"
#include "model/constructions.h"
#include "model/elements.h"
#include "model/project.h"
#include "platform/text_format.h"
#include "storage/exchange/exchange_model.h"

namespace zorvan::storage {

namespace {

// The float range of the layer values: a larger conductivity cannot be kept.
bool fitsLayer(double aValue)
{
    // 1e39 is finite as a double but above the float maximum of about 3.4e38, and the later cast
    // to float would have no defined result.
    return std::isfinite(aValue) && std::fabs(aValue) <= std::numeric_limits<float>::max();
}

QString number(double aValue)
{
    return QString::number(aValue);
}

class TExchangeImport {
public:
    TExchangeImport(TZorvan& aProject, IZorvanAddToProtocol* aProtocol)
        : m_project(aProject)
        , m_catalogue(*aProject.AllOgragKonstr())
        , m_protocol(aProtocol)
    {
    }

    void run(const TTeploobmen& aModel)
    {
        const TObmBuilding& building = aModel.Building;
        m_project.SetTipMestnBtn(building.TipMestn);
        // A length of the file like the others: millimetres, the project keeps metres.
        m_project.ОтметкаПола1этажа = building.Ground / 1000.0;
        m_project.S_1m_pola = building.HeatFlow;
        m_project.ТиповойПроект = building.Model;
        m_project.FullKlimData()->Assign(building.FullKlimData);
        // Checked after the copy, so a replacement changes the project's record and the exchange
        // model stays as read.
        checkClimate(*m_project.FullKlimData());

        for (const auto& floor : aModel.Floors)
            fillFloor(*floor);
    }

private:
    void say(const QString& aPlace, const QString& aText)
    {
        if (m_protocol)
            m_protocol->AddToProtocol(QStringLiteral("Файл обмена, %1: %2").arg(aPlace, aText));
    }

    // A climate value that is no finite number would enter every calculation: the
    // record's own default is taken instead, with a protocol line naming the value.
    void checkClimate(TFullKlimData& aClimate)
    {
        const TFullKlimData defaults;
        for (const TFullKlimData::TPropertyInfo& property : TFullKlimData::Properties()) {
            if (!property.XmlName)
                continue;
            // Field holds one of several member pointer types. The lambda is instantiated for
            // each, and if constexpr drops the check for members that are not floating point; its
            // return leaves just this property.
            std::visit(
                [&](auto aMember) {
                    using Value = std::remove_reference_t<decltype(aClimate.*aMember)>;
                    if constexpr (std::is_floating_point_v<Value>) {
                        if (std::isfinite(aClimate.*aMember))
                            return;
                        say(QStringLiteral("климатические данные"),
                            QStringLiteral("«%1» (%2) не является числом (%3), принято %4. Проверьте климатические "
                                           "данные проекта.")
                                .arg(property.Attribute.PropNameValue, QString::fromUtf8(property.XmlName),
                                    number(aClimate.*aMember), number(defaults.*aMember)));
                        // The protocol line is written first because it quotes the bad value that
                        // this assignment overwrites.
                        aClimate.*aMember = defaults.*aMember;
                    }
                },
                property.Field);
        }
    }

    void fillFloor(const TObmFloor& aSource)
    {
        TEtaj* floor = m_project.ДобавитьЭтаж();
        // N is free text in the file; when no integer can be read from it the floor becomes number
        // 1.
        floor->SetNumber(zorvan::ParseInt(aSource.N).value_or(1));
        floor->SetOtmetka(aSource.Bottom / 1000.0);
        for (const auto& room : aSource.Rooms)
            fillRoom(*floor, *room);
    }

    // A value of a room: taken when it is a finite number, else 0 with a protocol line.
    double roomValue(const QString& aPlace, const QString& aWhat, double aValue)
    {
        if (std::isfinite(aValue))
            return aValue;
        say(aPlace,
            QStringLiteral("%1 не является числом (%2), принято 0. Проверьте помещение.").arg(aWhat, number(aValue)));
        return 0;
    }

    void fillRoom(TEtaj& aFloor, const TObmRoom& aSource)
    {
        const TRoomInfo& info = aSource.RoomInfo;
        TPomeshenie* room = aFloor.AddNumbered(std::make_unique<TPomeshenie>(), info.N);
        const QString place = QStringLiteral("этаж %1, помещение «%2 %3»")
                                  .arg(aFloor.Number())
                                  .arg(info.N.trimmed(), info.Name.trimmed());
        room->Setname(info.Name);
        room->Temper = info.Temperature;
        // Square millimetres to square metres: 12000000 becomes 12. Dividing keeps an infinity or
        // NaN as it is, so checking the quotient is enough.
        room->PloshPola = roomValue(place, QStringLiteral("площадь пола"), aSource.Area / 1000000);
        room->Davl = roomValue(place, QStringLiteral("давление"), info.Pint);
        room->SetTypeName(info.TipNameRoom);
        room->KVit = roomValue(place, QStringLiteral("вытяжка"), info.Outflow);
        room->KPrit = roomValue(place, QStringLiteral("приток"), info.Inflow);
        room->ObNeKomVozd = roomValue(place, QStringLiteral("объём некомпенсированного воздуха"), info.ObemNeKomp);

        for (const auto& wall : aSource.Walls)
            fillWall(*room, place, *wall);
    }

    // What makes an element's data unusable; empty when it can be taken.
    static QString faultOf(const TRoomElementInfo& aData, double aArea)
    {
        // The first fault found is the one reported, in the order Ro, Ru, area, so an element gets
        // one protocol line however many values are bad.
        if (!std::isfinite(aData.Ro))
            return QStringLiteral("сопротивление теплопередаче Ro = %1").arg(number(aData.Ro));
        if (!std::isfinite(aData.Ru))
            return QStringLiteral("сопротивление воздухопроницанию Ru = %1").arg(number(aData.Ru));
        if (!std::isfinite(aArea))
            return QStringLiteral("площадь = %1").arg(number(aArea));
        return {};
    }

    // The wall's ends enter only the neighbours, yet a wall drawn with endless ends is as
    // damaged as one with an endless resistance.
    static QString faultOf(const TObmWall& aWall)
    {
        const bool ends = std::isfinite(aWall.Point1.X0) && std::isfinite(aWall.Point1.Y0)
            && std::isfinite(aWall.Point2.X0) && std::isfinite(aWall.Point2.Y0);
        // The centre counts for arcs alone; a straight wall may carry any centre and still be
        // taken.
        const bool centre = !aWall.Arc || (std::isfinite(aWall.Center.X0) && std::isfinite(aWall.Center.Y0));
        if (!ends || !centre)
            return QStringLiteral("координаты стены");
        return faultOf(aWall.WallInfo, 0);
    }

    // A protocol line when aFault says the element cannot be taken.
    bool acceptable(const QString& aPlace, const QString& aElement, const QString& aName, const QString& aFault)
    {
        if (aFault.isEmpty())
            return true;
        say(aPlace,
            QStringLiteral(
                "%1 «%2»: %3 не является числом, элемент не перенесён в проект. Исправьте его в файле обмена.")
                .arg(aElement, aName.trimmed(), aFault));
        return false;
    }

    void fillWall(TPomeshenie& aRoom, const QString& aPlace, const TObmWall& aWall)
    {
        // Tested before anything is created, so a refused wall leaves no enclosure behind. Its
        // openings go with it and are not reported separately.
        if (!acceptable(aPlace, QStringLiteral("ограждение"), aWall.WallInfo.Name, faultOf(aWall)))
            return;

        TOgragdenie* enclosure = aRoom.ДобавитьОграждение(0, &m_catalogue);
        fillElement(*enclosure, aWall.WallInfo, &aWall.WallInfo.Coats, aPlace);
        // Neighbours come from TTeploobmen::CalculateWalls, which LoadFromBytes runs. On a model
        // where it has not run and no neighbour was added by hand, every wall would count as
        // external.
        const bool internal = aWall.RoomCount() > 0;
        if (!internal) {
            if (IsKnownOrientation(aWall.Orientation)) {
                enclosure->SetOrintir(OrientationName(aWall.Orientation));
            } else {
                say(aPlace,
                    QStringLiteral("у наружного ограждения «%1» неизвестная ориентация %2, ориентация не задана. "
                                   "Укажите её в проекте.")
                        .arg(aWall.WallInfo.Name.trimmed())
                        .arg(static_cast<int>(aWall.Orientation)));
            }
        } else {
            // With several rooms behind the wall the first one decides: for neighbours with
            // temperatures 18 and 5, in that order, the value is 18.
            enclosure->PopKoef = aWall.GetRoom(0)->RoomInfo.Temperature;
        }

        for (const auto& apperture : aWall.Appertures) {
            // The opening's area is tested but not copied: the project's sizes are taken from
            // Width and Height in fillElement.
            const QString fault = faultOf(apperture->Data, apperture->Area);
            if (!acceptable(aPlace, QStringLiteral("проём"), apperture->Data.Name, fault))
                continue;
            TOgragdenie* opening = enclosure->СоздатьПроем();
            // Openings have no coats in the exchange model, so a construction made for one gets no
            // layers.
            fillElement(*opening, apperture->Data, nullptr, aPlace);
            if (internal)
                opening->PopKoef = aWall.GetRoom(0)->RoomInfo.Temperature;
        }
    }

    void fillElement(
        TOgragdenie& aElement, const TRoomElementInfo& aData, const TWallCoatList* aCoats, const QString& aPlace)
    {
        aElement.RazmerB = aData.Height / 1000.0;
        aElement.RazmerA = aData.Width / 1000.0;
        // A match reuses the project's construction as it stands; the comment, sizes and coats of
        // this element are then ignored.
        TOgragKonstr* konstr = m_catalogue.SeekOgrRoRu(aData.Name, aData.Ro, aData.Ru);
        if (!konstr) {
            auto made = std::make_unique<TOgragKonstr>();
            made->Name = aData.Name;
            made->SetRo(aData.Ro);
            made->Ru = aData.Ru;
            made->Comment = aData.Koment;
            made->Dlina = aData.Width / 1000.0;
            made->Visota = aData.Height / 1000.0;
            if (aCoats) {
                for (const TWallCoat& coat : *aCoats) {
                    if (!fitsLayer(coat.Lamda)) {
                        say(aPlace,
                            QStringLiteral("слой «%1» конструкции «%2» не перенесён: теплопроводность %3 не является "
                                           "допустимым числом. Добавьте слой в конструкцию.")
                                .arg(coat.Name.trimmed(), aData.Name.trimmed(), number(coat.Lamda)));
                        continue;
                    }
                    // Thickness is passed on in millimetres, unlike the sizes above, which are
                    // divided by 1000.
                    made->FLayers()->Add(coat.Name, static_cast<float>(coat.Lamda), static_cast<float>(coat.Thickness));
                }
            }
            // The construction just added is the element's, whatever a new search would find.
            konstr = m_catalogue.AddOgr(std::move(made));
        }
        // The element refers to its construction by number, so the construction must be in the
        // catalogue before this line.
        aElement.SetnOgr(konstr->nOgr);
    }

    TZorvan& m_project;
    TAllOgragKonstr& m_catalogue;
    // Not owned and may be null; say is the one place that tests and uses it.
    IZorvanAddToProtocol* m_protocol;
};

} // namespace

void ImportExchange(const TTeploobmen& aModel, TZorvan& aProject, IZorvanAddToProtocol* aProtocol)
{
    TExchangeImport(aProject, aProtocol).run(aModel);
}

bool ReadExchangeProject(const QByteArray& aBytes, TZorvan& aProject, IZorvanAddToProtocol* aProtocol)
{
    // The whole file is read before the project is touched.
    TTeploobmen model;
    // This also finds the rooms behind the walls, which the import relies on to tell internal
    // walls.
    model.LoadFromBytes(aBytes);
    ImportExchange(model, aProject, aProtocol);
    return true;
}

} // namespace zorvan::storage
