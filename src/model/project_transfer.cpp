// Moving the building of one project object into another. A file is read into a fresh
// project first; only a complete read replaces the open project, through this.
#include <memory>
#include <utility>
#include <vector>

#include "model/constructions.h"
#include "model/elements.h"
#include "model/passport_data.h"
#include "model/project.h"
#include "model/sections.h"

namespace {

// Gives every element below aNode the receiving project's sinks and options.
void rebind(const TZorvanTreeElement& aNode, const TZorvanint& aProject)
{
    for (const auto& child : aNode.Children()) {
        const TZorvanTreeElement* node = child->TreeNode();
        if (!node)
            continue;
        if (TZorvanint* element = node->ZorvanElement()) {
            element->ZorvanProtocolStrategy = aProject.ZorvanProtocolStrategy;
            element->ZorvanShowMessage = aProject.ZorvanShowMessage;
            element->ZorvanSettings = aProject.ZorvanSettings;
        }
        rebind(*node, aProject);
    }
}

} // namespace

void TZorvan::ПринятьСодержимое(TZorvan& aSource)
{
    if (&aSource == this)
        return;

    // The old building goes while the catalogue its enclosures are bound to still lives.
    m_floors->СписокОчистить();

    // The floor nodes move from the source's root to this one's; the root nodes stay
    // with their projects, since each root's element is its own project. A source
    // filled for this project (СтроитьДля) already has this root below its floors and
    // these sinks in its elements, unless the sinks changed since: then nothing below
    // the floors has to be visited, which for a large building is a walk through memory
    // long gone from the cache.
    const TZorvanint& sinks = SinksForChildren();
    const bool madeForThis = aSource.m_receiver == this && aSource.m_receiverSinks
        && aSource.m_receiverSinks->ZorvanProtocolStrategy == sinks.ZorvanProtocolStrategy
        && aSource.m_receiverSinks->ZorvanShowMessage == sinks.ZorvanShowMessage
        && aSource.m_receiverSinks->ZorvanSettings == sinks.ZorvanSettings;
    std::vector<std::unique_ptr<TElement>> floors = aSource.m_floors->ИзвлечьВсе();
    m_floors->ReserveChildren(floors.size());
    for (auto& node : floors) {
        if (TEtaj* floor = AsEtaj(node.get()))
            floor->Zorvan_Obj = this;
        m_floors->Добавить(std::move(node));
    }
    if (!madeForThis)
        rebind(*m_floors, sinks);
    aSource.m_receiver = nullptr;
    aSource.m_receiverSinks.reset();
    aSource.m_floors->Root = aSource.m_floors.get();

    // The catalogue and the section list move as objects, so the enclosures' pointers to
    // their catalogue stay valid.
    std::swap(m_allOgragKonstr, aSource.m_allOgragKonstr);
    std::swap(m_секции, aSource.m_секции);

    // The climate record keeps its identity (windows and adapters hold it); its values move.
    m_fullKlimData->Assign(*aSource.m_fullKlimData);
    m_fullKlimData->Коментарии = aSource.m_fullKlimData->Коментарии;
    m_fullKlimData->Visible = aSource.m_fullKlimData->Visible;

    ДанныеЭнергоПаспорта = std::move(aSource.ДанныеЭнергоПаспорта);
    std::swap(Zorvan_Enrgo_Pasp, aSource.Zorvan_Enrgo_Pasp);
    if (Zorvan_Enrgo_Pasp)
        Zorvan_Enrgo_Pasp->SetProject(this);
    if (aSource.Zorvan_Enrgo_Pasp)
        aSource.Zorvan_Enrgo_Pasp->SetProject(&aSource);

    m_высотаЗданияСтроительная = aSource.m_высотаЗданияСтроительная;
    ВысотаДоВытяжнойШахтыМаксимальная = aSource.ВысотаДоВытяжнойШахтыМаксимальная;
    ОтметкаПола1этажа = aSource.ОтметкаПола1этажа;
    ТолщинаПерекрытия = aSource.ТолщинаПерекрытия;
    S_1m_pola = aSource.S_1m_pola;
    m_tipMestnBtn = aSource.m_tipMestnBtn;
    m_kVlianVstrPot = aSource.m_kVlianVstrPot;
    ТиповойПроект = aSource.ТиповойПроект;
    НормыСтраны = aSource.НормыСтраны;
    АдресЗастройки = aSource.АдресЗастройки;
    Author = aSource.Author;
    CreateTime = aSource.CreateTime;
    EditingTime = aSource.EditingTime;
    ОбеспеченностьIndx = aSource.ОбеспеченностьIndx;
    ТемператураОтопительПериодаIndx = aSource.ТемператураОтопительПериодаIndx;
}

void TZorvan::СтроитьДля(const TZorvan& aReceiver)
{
    if (&aReceiver == this || !m_floors->Children().empty())
        return;
    // A receiver that is itself being filled for a third project passes that one on.
    const TZorvanint& sinks = aReceiver.SinksForChildren();
    auto taken = std::make_unique<TZorvanint>();
    taken->ZorvanProtocolStrategy = sinks.ZorvanProtocolStrategy;
    taken->ZorvanShowMessage = sinks.ZorvanShowMessage;
    taken->ZorvanSettings = sinks.ZorvanSettings;
    m_receiver = &aReceiver;
    m_receiverSinks = std::move(taken);
    m_floors->Root = aReceiver.m_floors->Root ? aReceiver.m_floors->Root : aReceiver.m_floors.get();
}

const TZorvanint& TZorvan::SinksForChildren() const
{
    if (m_receiverSinks)
        return *m_receiverSinks;
    return *this;
}
