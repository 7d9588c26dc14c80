/*
 * Adapts the shared radiation table to the interface the SNiP wizard works with, turning table
 * rows into records and back. The table is loaded once, on construction, and later calls work on
 * that loaded copy. Append saves at once, whereas cell edits, empty rows and deletions wait for
 * SaveToUserBase.
 */
#include "passport_snip/solar_base_source.h"

#include "passport_sp50/solar_base.h"

namespace {

class TSnipSolarBase : public ISnipSolarBase {
public:
    TSnipSolarBase()
    {
        // No settlement named: the table is read and nothing is ticked or appended.
        std::shared_ptr<IСолнечРад> none;
        m_base.LoadSunDataToSunGrid(none, QString());
    }

    int Count() const override { return m_base.RowCount(); }

    TSnipSunRecord Record(int aIndex) const override
    {
        // An empty or non-numeric cell reads as 0, which matches Append, where a 0 is left as an
        // empty cell.
        const auto value = [&](int aField) { return m_base.Value(aIndex, aField).toDouble(); };
        TSnipSunRecord record;
        record.Name = m_base.Value(aIndex, TSolarBase::fName).toString();
        record.GorPol = value(TSolarBase::fGorPol);
        record.C = value(TSolarBase::fC);
        record.CVCZ = value(TSolarBase::fCVCZ);
        record.VZ = value(TSolarBase::fVZ);
        record.UVUZ = value(TSolarBase::fUVUZ);
        record.U = value(TSolarBase::fU);
        return record;
    }

    int Append(const TSnipSunRecord& aRecord) override
    {
        // The row is created first because the values are written by its index, which is also the
        // result.
        const int row = m_base.AppendRow();
        m_base.SetValue(row, TSolarBase::fName, aRecord.Name);
        // A value not known yet stays an empty cell for the user to fill, never a 0 that
        // reads as a measured radiation.
        const auto put = [&](int aField, double aValue) {
            if (aValue != 0)
                m_base.SetValue(row, aField, aValue);
        };
        put(TSolarBase::fGorPol, aRecord.GorPol);
        put(TSolarBase::fC, aRecord.C);
        put(TSolarBase::fCVCZ, aRecord.CVCZ);
        put(TSolarBase::fVZ, aRecord.VZ);
        put(TSolarBase::fUVUZ, aRecord.UVUZ);
        put(TSolarBase::fU, aRecord.U);
        m_base.Save();
        return row;
    }

    void SaveToUserBase() override { m_base.Save(); }

    // Not saved here: the new row is still to be filled through SetValue.
    int AppendEmpty() override { return m_base.AppendRow(); }

    void SetValue(int aIndex, int aField, const QString& aText) override
    {
        // A field number outside the table's columns is ignored without a message; aIndex is
        // passed on unchecked.
        if (aField < TSolarBase::fName || aField >= TSolarBase::kFieldCount)
            return;
        m_base.SetValue(aIndex, aField, aText);
    }

    bool Delete(int aIndex) override { return m_base.DeleteRow(aIndex); }

    bool HasChanges() const override { return m_base.HasChanges(); }

private:
    TSolarBase m_base;
};

} // namespace

std::shared_ptr<ISnipSolarBase> MakeSnipSolarBase()
{
    return std::make_shared<TSnipSolarBase>();
}
