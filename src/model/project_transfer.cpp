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

template <class T> void assignIfOther(std::shared_ptr<T>& aTarget, const std::shared_ptr<T>& aValue)
{
    // Equal sinks (a project read with the receiver's own) cost no reference counting.
    if (aTarget != aValue)
        aTarget = aValue;
}

// Gives every element below aNode the receiving project's root, sinks and options.
void rebind(const TZorvanTreeElement& aNode, TElement* aRoot, const TZorvanint& aProject)
{
    for (const auto& child : aNode.Children()) {
        child->Root = aRoot;
        const TZorvanTreeElement* node = child->TreeNode();
        if (!node)
            continue;
        if (TZorvanint* element = node->ZorvanElement()) {
            assignIfOther(element->ZorvanProtocolStrategy, aProject.ZorvanProtocolStrategy);
            assignIfOther(element->ZorvanShowMessage, aProject.ZorvanShowMessage);
            assignIfOther(element->ZorvanSettings, aProject.ZorvanSettings);
        }
        if (!node->Children().empty())
            rebind(*node, aRoot, aProject);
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
    // with their projects, since each root's element is its own project.
    std::vector<std::unique_ptr<TElement>> floors = aSource.m_floors->ИзвлечьВсе();
    m_floors->ReserveChildren(floors.size());
    for (auto& node : floors) {
        if (TEtaj* floor = AsEtaj(node.get()))
            floor->Zorvan_Obj = this;
        m_floors->Добавить(std::move(node));
    }
    rebind(*m_floors, m_floors.get(), *this);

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
