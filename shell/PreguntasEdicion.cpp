// The standard questions of the edit dialogs.
#include "shell/PreguntasEdicion.h"

#include "base/Avisos.h"

// Words the edit dialogs' delete, print and cancel questions and asks them through Confirmar,
// whose answer is returned unchanged. The texts are built apart from the asking, and an empty name
// still gives a complete sentence.
QString Texto_Eliminar_Registro(const QString& Nombre) {
    const QString pregunta = QStringLiteral("Do you want to DELETE this record?");
    return Nombre.isEmpty() ? pregunta : pregunta + QStringLiteral("\r\r\"") + Nombre + QLatin1Char('"');
}

QString Texto_Imprimir(const QString& Que) {
    // "the loans" gives "Do you want to print the loans?"; an empty Que falls back to "the
    // report".
    return QStringLiteral("Do you want to print %1?").arg(Que.isEmpty() ? QStringLiteral("the report") : Que);
}

bool Confirmar_Cancelar_Modificaciones() {
    return Confirmar(QStringLiteral("Cancel modifications"),
                     QStringLiteral("Do you want to CANCEL the modifications made to this record?"), true,
                     taConfirmacion, tbSiNo);
}

bool Confirmar_Eliminar_Registro(const QString& Nombre) {
    return Confirmar(QStringLiteral("Delete record"), Texto_Eliminar_Registro(Nombre), true, taConfirmacion, tbSiNo);
}

bool Confirmar_Imprimir(const QString& Que) {
    return Confirmar(QStringLiteral("Print"), Texto_Imprimir(Que), true, taConfirmacion, tbSiNo);
}
