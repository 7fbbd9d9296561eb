// Saving a lookup record under its typed name.
#include "catalogues/reference/GrabarNombre.h"

#include "platform/db/Campo.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/Dataset.h"
#include "platform/db/ExcepcionBd.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"

#include <QLineEdit>

bool Grabar_Con_Nombre(tDataset& D, QLineEdit* Nombre, const QString& Que, const std::function<bool()>& Comprobar,
                       const std::function<void()>& Mostrar_Nombre) {
    // A name of blanks is refused (the accept button is off then, but a name can arrive from a
    // combo or a copy).
    const QString nombre = Nombre->text().trimmed();
    if (nombre.isEmpty()) {
        Avisar(QString(), QStringLiteral("Please enter a name."), taAdvertencia);
        Nombre->setFocus();
        return false;
    }
    try {
        if (Comprobar && !Comprobar()) return false;
        if (tCampo* campo = D.FindField(QStringLiteral("sNombre")); campo && campo->AsString() != nombre)
            campo->SetValue(nombre);
        D.Post();
    } catch (const tExcepcionBd& e) {
        if (e.Codigo() == CodigosErrorBd::ERROR_CLAVE_DUPLICADA) {
            // The record stays in the dialog as typed: the user changes the name and accepts again.
            Avisar(QString(),
                   QStringLiteral("There is already a %1 named \"%2\" (names are compared without regard to "
                                  "case).\r\rPlease enter a different name.")
                       .arg(Que, Nombre->text()),
                   taAdvertencia);
            if (Mostrar_Nombre) Mostrar_Nombre();
            Nombre->setFocus();
            Nombre->selectAll();
            return false;
        }
        Control_Excepciones().Tratar_Excepcion(e, QString());
        return false;
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
        return false;
    }
    return true;
}
