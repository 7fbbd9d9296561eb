// Install folders and the program mode: the folders the program shares with the maker's other
// programs ("Shared", and inside it "Spell" with the dictionaries), the user's spell folder, and
// whether the program runs against the database server.
#pragma once

#include <QString>

// True when the multi-user marker (the program's file name with the extension ".mu") lies in
// the program's folder. Looked for anew at every call.
bool Es_Multiusuario();

// Where programs are installed: the ProgramFiles folder on Windows, /opt elsewhere; empty when
// unknown.
QString Dir_Program_Files();
// The folder the maker's programs share. Fijo: the installed form (Program Files, the maker's
// folder, "Shared"), whether or not it exists. Otherwise "Shared" beside the program's folder
// when it exists, else the installed form when that exists, else the current folder.
QString Dir_Shared(bool Fijo);
// A dictionary folder. Fijo: "Spell" in the installed shared folder. Otherwise "Spell" in the
// program's folder when it exists, else in Dir_Shared(false) when that exists, else the
// program's folder itself.
QString Dir_Spell(bool Fijo);
