// Creating a reference record from a lookup combo's typed name; location combos.
#include "shell/CrearDesdeLookup.h"

#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "shell/Comun.h"
#include "shell/FormMdi.h"
#include "base/TevoSoft.h"
#include "base/Avisos.h"
#include "base/UsuarioActual.h"

namespace {
QVariant Id_Actual(tDataset* Lista) {
    if (!Lista || !Lista->Active() || Lista->IsEmpty()) return QVariant(qint64(-1));
    tCampo* c = Lista->FindField(QStringLiteral("Id"));
    return c ? c->Value() : QVariant(qint64(-1));
}

// Why the user may not add a name to the combo's list (empty: the user may).
QString Motivo_Sin_Crear(tDBLookupComboBox& Combo) {
    if (!Es_Multiusuario()) return {};
    tDataset* lista = Combo.ListDataSet();
    if (!Conectado_Servidor()) return QStringLiteral("the connection to the server is lost");
    const quint8 d = lista && tFormMdi::Derechos_Usuario_Dataset
                         ? tFormMdi::Derechos_Usuario_Dataset(Nombre_Usuario_Actual, *lista)
                         : quint8(0);
    if (d & drAdministrador) return {};
    if (!(d & drTablasAuxiliares)) return QStringLiteral("your user has no right to change the auxiliary tables");
    if (!(d & drCrear)) return QStringLiteral("your user has no right to create records");
    return {};
}

template <class F>
void Crear(tDBLookupComboBox& Combo, const QString& Texto, F&& Abrir) {
    if (Texto.isEmpty()) return;
    if (!Puede_Crear_Desde_Lookup(Combo)) {
        // The typed name goes, as it names no entry: the user learns why it was not added.
        const QString motivo = Motivo_Sin_Crear(Combo);
        Avisar(QString(),
               QStringLiteral("\"%1\" is not in the list and cannot be added to it: %2.")
                   .arg(Texto, motivo.isEmpty() ? QStringLiteral("your user may not add to it") : motivo),
               taAdvertencia);
        return;
    }
    Combo.Restablecer();
    tDataset* lista = Combo.ListDataSet();
    const QVariant anterior = Id_Actual(lista);
    // The editor reports its own errors; whatever escapes it must not reach the combo's owner,
    // which is in the middle of leaving the combo.
    try {
        Abrir();
        const QVariant nuevo = Id_Actual(lista);
        if (lista && lista->Active() && !lista->IsEmpty() && nuevo.toLongLong() != anterior.toLongLong()) {
            if (Combo.SetKeyValue(nuevo)) Q_EMIT Combo.Cambiado();
            return;
        }
    } catch (...) {
        return;
    }
    Combo.setFocus();
}
}  // namespace

bool Puede_Crear_Desde_Lookup(tDBLookupComboBox& Combo) {
    if (!Es_Multiusuario()) return true;
    tDataset* lista = Combo.ListDataSet();
    if (!Conectado_Servidor() || !lista || !tFormMdi::Derechos_Usuario_Dataset) return false;
    const quint8 d = tFormMdi::Derechos_Usuario_Dataset(Nombre_Usuario_Actual, *lista);
    if (d & drAdministrador) return true;
    return (d & drTablasAuxiliares) && (d & drCrear);
}

void Crear_Desde_Lookup(tDBLookupComboBox& Combo, const QString& Texto, const tAbridorLookup& Abridor) {
    Crear(Combo, Texto, [&] {
        if (Abridor) Abridor(2, Texto);
    });
}

void Crear_Desde_Lookup_Padre(tDBLookupComboBox& Combo, const QString& Texto, const QString& Nombre_Padre,
                              const tAbridorLookupPadre& Abridor) {
    Crear(Combo, Texto, [&] {
        if (Abridor) Abridor(2, Texto, Nombre_Padre, 0);
    });
}

void Preparar_Lookup_Ubicacion(tDBLookupComboBox& Combo, bool Por_Codigo) {
    constexpr int ancho = 500;
    const int codigo = ancho / 3;
    Combo.SetListField(Por_Codigo ? QStringLiteral("sCodigo;sNombre") : QStringLiteral("sNombre;sCodigo"));
    Combo.SetDropDownWidth(ancho, Por_Codigo ? QList<int>{codigo, ancho - codigo} : QList<int>{ancho - codigo, codigo});
    Combo.SetSorted(true);
}
