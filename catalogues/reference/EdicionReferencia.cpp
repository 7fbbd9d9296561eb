// The lookup editors' run of one command.
#include "catalogues/reference/EdicionReferencia.h"

#include "catalogues/common/BorrarUsado.h"
#include "platform/db/Dataset.h"
#include "base/Avisos.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "shell/FormBase.h"
#include "shell/PreguntasEdicion.h"

#include <QPushButton>

namespace {
// Copying has no value of its own: it is kNuevo with the dataset's CopyOnAppend set.
enum { kEditar = 1, kNuevo = 2, kBorrar = 3 };
}

// All steps up to showing the window share one try, so a failure in opening the table or in any
// step ends in the same cancel, report and Rejected. The modal loop runs after it, with the
// dataset already in the mode's state; nothing here posts the record.
int Ejecutar_Edicion_Referencia(tFormBaseDialogo& Ventana, tDataset& Datos, int Modo, const QString& Singular,
                                QPushButton* Aceptar, const tPasosEdicion& Pasos) {
    try {
        if (!Datos.Active()) Datos.Open();
        // Editing, copying or deleting needs a record: on an empty table the edit would
        // silently become an insert and the delete would fail.
        if ((Modo != kNuevo || Datos.CopyOnAppend) && Datos.IsEmpty()) {
            Avisar(QString(), QStringLiteral("This list has no records"), taAdvertencia);
            return QDialog::Rejected;
        }
        // Only this step may be left empty. The others are called untested, and an empty
        // std::function throws.
        if (Pasos.Antes) Pasos.Antes();
        switch (Modo) {
            case kEditar:
                Ventana.setWindowTitle(QStringLiteral("Edit ") + Singular);
                Pasos.Preparar_Controles(1);
                Datos.Edit();
                break;
            case kNuevo:
                Ventana.setWindowTitle((Datos.CopyOnAppend ? QStringLiteral("Copy ") : QStringLiteral("New ")) +
                                       Singular);
                Pasos.Preparar_Controles(1);
                Pasos.Nuevo();
                break;
            case kBorrar:
                if (!Opciones.fVerDatosBorrado) {
                    Pasos.Borrar();
                    // The window is never shown on this path, so its result is set by hand to
                    // agree with the value returned.
                    Ventana.setResult(QDialog::Accepted);
                    return QDialog::Accepted;
                }
                Ventana.setWindowTitle(QStringLiteral("Delete ") + Singular);
                Pasos.Preparar_Controles(2);
                Aceptar->setEnabled(true);
                break;
            default:
                return QDialog::Rejected;
        }
    } catch (const std::exception& e) {
        // A step can fail after the dataset has entered edit or insert, for instance when a first
        // value is refused after the append; the half-made record must not stay pending.
        if (Datos.State() == dsEdit || Datos.State() == dsInsert) Datos.Cancel();
        Control_Excepciones().Tratar_Excepcion(e, QString());
        return QDialog::Rejected;
    }
    Marcar_Texto_Programa(&Ventana);
    return Ventana.exec();
}

namespace {
// A null dataset counts as not editing, which lets the functions below take one.
bool Editando(const tDataset* Datos) { return Datos && (Datos->State() == dsEdit || Datos->State() == dsInsert); }
}  // namespace

bool Borrar_Registro_Referencia(tDataset* Datos, const QString& Nombre) {
    if (!Datos) return false;
    try {
        // The question stands inside the try, so a failure while asking is reported and also gives
        // false.
        if (!Confirmar_Borrar_Usado(*Datos, Nombre)) return false;
        Datos->Delete();
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
        return false;
    }
    return true;
}

bool Puede_Cerrar_Edicion(const QDialog& Ventana, QPushButton* Cancelar, tDataset* Datos, int Resultado,
                          bool Sin_Cambios) {
    if (!Ventana.isVisible() || Resultado == QDialog::Accepted) return true;
    // Moving the focus first means the control being edited has already handled losing it when
    // Modified is read below.
    Cancelar->setFocus();
    // A dataset that is only browsing, as when a record is shown for deletion, never raises the
    // question.
    const bool cambios = Editando(Datos) && Datos->Modified() && !Sin_Cambios;
    return !cambios || Confirmar_Cancelar_Modificaciones();
}

void Cancelar_Edicion(tDataset* Datos) {
    if (Editando(Datos)) Datos->Cancel();
}
