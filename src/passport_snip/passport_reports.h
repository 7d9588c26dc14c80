#pragma once
// The SNiP passport's printed forms: appendix D (the passport by SNiP 23-02-2003) and
// the explanatory note, as report sources over the window's passport. The values are
// gathered once per report run; nothing here asks the user anything.

#include <QString>
#include <QStringList>

#include "passport_snip/energo_pasp.h"
#include "platform/report/report_document.h"
#include "platform/report/report_source.h"

// The values of appendix D by the names of its fields ("mDate", "Memo74", ...). A value
// of "0" is left out, so the template's own text stands there.
zorvan::ReportSource SnipAppendixDSource(const TZorvan_Enrgo_Pasp& aPasp);
// The variables of the explanatory note; names compare without regard to case. The
// calculation steps it needs run on a copy, so the window's protocol stays as it is.
zorvan::ReportSource SnipNoteSource(const TZorvan_Enrgo_Pasp& aPasp);
// The values of appendix 24: normative and design resistances, air permeabilities and
// the envelope's areas, by the names of its fields (exact).
zorvan::ReportSource SnipAppendix24Source(const TZorvan_Enrgo_Pasp& aPasp);

// Renders a report ("Приложение Д", "Приложение П") over a source.
zorvan::PreparedReport PrepareSnipReport(const QString& aReportName, zorvan::ReportSource& aSource);
