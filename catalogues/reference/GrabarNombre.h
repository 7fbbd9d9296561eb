// Saving a record of a lookup, storage-medium or location editor under the name typed in it,
// with the same refusals and messages in each editor.
#pragma once

#include <QString>
#include <functional>

class QLineEdit;
class tDataset;

// Saves D's record under the name typed in Nombre, without the blanks around it. A name of
// blanks is refused, and a name another record already has (compared without regard to case) is
// reported with Que ("storage medium"); in both cases the cursor goes back to Nombre, after
// Mostrar_Nombre has brought its page forward, and the record stays in the dialog as typed.
// Comprobar runs first and may refuse (it says why itself). Any other failure goes to the error
// reporter. True when the record was saved.
bool Grabar_Con_Nombre(tDataset& D, QLineEdit* Nombre, const QString& Que, const std::function<bool()>& Comprobar = {},
                       const std::function<void()>& Mostrar_Nombre = {});
