// Asking before a record that others use is deleted.
#include "catalogues/common/BorrarUsado.h"

#include "data/ReferenciasRegistro.h"
#include "data/RegistrosBd.h"
#include "data/TextoSql.h"
#include "platform/db/Query.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "base/Avisos.h"
#include "shell/Comun.h"

namespace {
// The table the record lives in: a live query's single table, or the table dataset's.
QString Tabla(const tDataset& Datos) {
    if (const auto* q = dynamic_cast<const tQuery*>(&Datos)) return Tabla_Sql(*q);
    return Nombre_Tabla_Bd(Datos);
}
}  // namespace

bool Confirmar_Borrar_Usado(tDataset& Datos, const QString& Nombre, bool Sin_Propia) {
    QVector<trReferencia> usos;
    if (Datos.Database() && Datos.Active() && !Datos.IsEmpty()) {
        const tCampo* id = Datos.FindField(QStringLiteral("Id"));
        if (id && !id->IsNull())
            usos = Referencias_Registro(*Datos.Database(), Tabla(Datos), id->AsInteger(), Sin_Propia);
    }
    if (usos.isEmpty()) return Pedir_Confirmacion_Borrar(Nombre, false);
    return Confirmar(QStringLiteral("Delete record"), Texto_Borrar_Usado(Nombre, usos), true, taConfirmacion, tbSiNo);
}
