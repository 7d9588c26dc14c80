#pragma once
// The whole project as one XML text: the undo snapshots of the project object
// (TZorvan_Obj::SaveAsString / RestoreFromString) are made by the project storage.
//
// The model cannot see the storage, so the storage hands it a text codec. Every
// program and test binary that takes snapshots calls InstallProjectTextCodec() once
// at start-up (the shell does it in main; the undo stack does it when it is made, so
// a stack never runs without it). Calling it again changes nothing.

#include <QString>

class TZorvan_Obj;

namespace zorvan::storage {

// Installs the storage's text codec for TZorvan_Obj::SaveAsString / RestoreFromString.
void InstallProjectTextCodec();

// The text of a project as the undo snapshots hold it (GetXML of a storage over it).
QString ProjectToText(TZorvan_Obj& aProject);
// Reads such a text into aProject, which should be a fresh project: on a fault the
// project has been partly read. Raises EZorvanException with the reason.
void ReadProjectText(TZorvan_Obj& aProject, const QString& aText);

} // namespace zorvan::storage
