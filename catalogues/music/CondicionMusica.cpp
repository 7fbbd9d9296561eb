// The conditions of the music window's people and style filters.
#include "catalogues/music/CondicionMusica.h"

#include "data/TextoSql.h"
#include "platform/db/Dialecto.h"
#include "base/UtilTexto.h"

#include <QStringList>

namespace {
const char* const kCampos[] = {"sInterprete", "sCompositor", "sDirector", "sDiscografica"};

QString Contiene(const QString& Campo, const QString& Texto) {
    const QString t = Comillas_Sql(Dialecto::Escapar_Like(Mayusculas_Con_Acentos(Texto)));
    return QStringLiteral("upper(%1) like '%%2%' ESCAPE '\\'").arg(Campo, t);
}
}  // namespace

QString Campo_Actividad_Musica(int Indice) {
    if (Indice < 1 || Indice > 4) return QString();
    return QLatin1String(kCampos[Indice - 1]);
}

QString Condicion_Persona_Musica(int Indice_Actividad, const QString& Nombre) {
    if (Nombre.isEmpty()) return QString();
    if (Indice_Actividad == 0) {
        QStringList partes;
        for (const char* c : kCampos) partes << Contiene(QLatin1String(c), Nombre);
        return partes.join(QLatin1String(" or "));
    }
    const QString campo = Campo_Actividad_Musica(Indice_Actividad);
    return campo.isEmpty() ? QString() : Contiene(campo, Nombre);
}

QString Condicion_Contiene_Musica(const QString& Campo, const QString& Texto) {
    return Texto.isEmpty() ? QString() : Contiene(Campo, Texto);
}

QString Condicion_Persona_Cancion(int Indice_Actividad, const QString& Nombre) {
    if (Nombre.isEmpty() || Indice_Actividad < 0 || Indice_Actividad > 3) return QString();
    if (Indice_Actividad > 0) return Contiene(Campo_Actividad_Musica(Indice_Actividad), Nombre);
    QStringList partes;
    for (int i = 1; i <= 3; ++i) partes << Contiene(Campo_Actividad_Musica(i), Nombre);
    return partes.join(QLatin1String(" or "));
}

QString Condicion_Estilo_Musica(const QString& Estilo) {
    return Estilo.isEmpty() ? QString() : Contiene(QStringLiteral("sEstilo"), Estilo);
}

QString Filtro_Actividad_Musica(int Indice) {
    if (Indice < 1 || Indice > 4) return QString();
    return QStringLiteral("SUBSTRING(sActividad FROM %1 FOR 1) = '1'").arg(Indice);
}
