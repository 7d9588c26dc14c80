#pragma once
// The energy-passport commands of the main window: the wizard (its preconditions, the
// check of the values already stored and the question about them, then the variant's
// wizard, calculation and window) and showing the stored passport. The passport
// variant is made once, from the method in the settings, and kept for the run.

class TZorvanMainFormLogic;
class IMainFormCommandHost;

// The passport wizard: a project without floors or without the heating-period length
// is refused with a message on the page where it is entered; nothing else happens.
void RunEnergyPassportWizard(TZorvanMainFormLogic& aLogic, IMainFormCommandHost* aHost);
// Shows the passport window over the stored values without recalculating; a passport
// never calculated is not shown, the user is told how to make one.
void ShowEnergyPassport(TZorvanMainFormLogic& aLogic);
