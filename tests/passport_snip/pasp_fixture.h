#pragma once
// A SNiP passport over a project of a chosen number of above-ground storeys, with a
// scripted user and a fresh unit state for every test.
#include <gtest/gtest.h>

#include <memory>

#include "model/constructions.h"
#include "model/elements.h"
#include "passport_snip/energo_pasp.h"
#include "platform/user_interaction.h"
#include "support/scripted_dialogs.h"

namespace zorvan::test {

class PaspTest : public ::testing::Test {
protected:
    PaspTest()
    {
        ResetEnergoPaspUnitState();
        SetUserInteraction(ui);
        project = std::make_unique<TZorvan_Obj>(nullptr, nullptr);
        pasp = std::make_unique<TZorvan_Enrgo_Pasp>(project.get());
    }
    ~PaspTest() override { SetUserInteraction(std::make_shared<ScriptedUserInteraction>()); }

    void setStoreys(int aCount)
    {
        for (int i = 0; i < aCount; ++i)
            project->ДобавитьЭтаж();
    }
    // A new project of aCount storeys and a new passport over it.
    void renew(int aCount)
    {
        pasp.reset();
        project = std::make_unique<TZorvan_Obj>(nullptr, nullptr);
        pasp = std::make_unique<TZorvan_Enrgo_Pasp>(project.get());
        setStoreys(aCount);
    }
    void setPurpose(const QString& aNaznach)
    {
        m().FNaznach = aNaznach;
        const qsizetype dot = aNaznach.indexOf(QLatin1Char('.'));
        pasp->FFunkNaznach = dot >= 0 ? aNaznach.mid(dot + 2) : aNaznach;
    }
    TOgragKonstr* addKonstr(const QString& aKind, double aNetArea = 0)
    {
        auto konstr = std::make_unique<TOgragKonstr>();
        konstr->Name = aKind + QStringLiteral(" (конструкция)");
        konstr->Comment = aKind;
        konstr->enOgrItog.SummS_ch = aNetArea;
        return project->AllOgragKonstr()->AddOgr(std::move(konstr));
    }
    TMasterEn& m() { return *pasp->MasterEn(); }
    QStringList& prot() { return pasp->Protokol; }

    std::shared_ptr<ScriptedUserInteraction> ui = std::make_shared<ScriptedUserInteraction>();
    std::unique_ptr<TZorvan_Obj> project;
    std::unique_ptr<TZorvan_Enrgo_Pasp> pasp;
};

inline const QString kResidential = QStringLiteral("0. Жилое, гостиница, общежитие");

} // namespace zorvan::test
