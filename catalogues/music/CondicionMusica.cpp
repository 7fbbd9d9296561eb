// The conditions of the music window's people and style filters.
#include "catalogues/music/CondicionMusica.h"

#include "data/EnlacesNombres.h"
#include "data/TextoSql.h"
#include "platform/db/Dialecto.h"
#include "base/UtilTexto.h"

#include <QStringList>

namespace {
// The order is the activity number less one, so activity 3 reads entry 2, sDirector. sDiscografica
// must stay last, because the song filter walks only activities 1 to 3.
const char* const kCampos[] = {"sInterprete", "sCompositor", "sDirector", "sDiscografica"};

QString Contiene(const QString& Campo, const QString& Texto) {
    // The wildcards are escaped before the quotes are doubled, so the text ends up as one literal
    // inside the pattern: "50%" in sTitulo gives upper(sTitulo) like '%50\%%' ESCAPE '\'.
    const QString t = Comillas_Sql(Dialecto::Escapar_Like(Mayusculas_Con_Acentos(Texto)));
    // Both arguments go into one arg call, which fills them in a single pass; chained calls would
    // take a "%1" inside the typed text for a placeholder.
    return QStringLiteral("upper(%1) like '%%2%' ESCAPE '\\'").arg(Campo, t);
}
}  // namespace

QString Campo_Actividad_Musica(int Indice) {
    if (Indice < 1 || Indice > 4) return QString();
    return QLatin1String(kCampos[Indice - 1]);
}

QString Condicion_Persona_Musica(int Indice_Actividad, const QString& Nombre, bool Enlaces) {
    if (Nombre.isEmpty()) return QString();
    if (Indice_Actividad == 0) {
        QStringList campos;
        for (const char* c : kCampos) campos << QLatin1String(c);
        return Condicion_Nombre_En_Campos(QStringLiteral("BdMusica"), campos, Nombre, Enlaces);
    }
    const QString campo = Campo_Actividad_Musica(Indice_Actividad);
    return campo.isEmpty() ? QString() : Condicion_Nombre_En_Campos(QStringLiteral("BdMusica"), {campo}, Nombre, Enlaces);
}

QString Condicion_Contiene_Musica(const QString& Campo, const QString& Texto) {
    return Texto.isEmpty() ? QString() : Contiene(Campo, Texto);
}

QString Condicion_Persona_Cancion(int Indice_Actividad, const QString& Nombre, bool Enlaces) {
    // Index 4 is refused here although Campo_Actividad_Musica knows it.
    if (Nombre.isEmpty() || Indice_Actividad < 0 || Indice_Actividad > 3) return QString();
    QStringList campos;
    if (Indice_Actividad > 0) campos << Campo_Actividad_Musica(Indice_Actividad);
    else
        for (int i = 1; i <= 3; ++i) campos << Campo_Actividad_Musica(i);
    return Condicion_Nombre_En_Campos(QStringLiteral("BdMusicaCanciones"), campos, Nombre, Enlaces);
}

QString Condicion_Estilo_Musica(const QString& Estilo, bool Enlaces) {
    return Condicion_Nombre_En_Campos(QStringLiteral("BdMusica"), {QStringLiteral("sEstilo")}, Estilo, Enlaces);
}

QString Condicion_Estilo_Cancion(const QString& Estilo, bool Enlaces) {
    return Condicion_Nombre_En_Campos(QStringLiteral("BdMusicaCanciones"), {QStringLiteral("sEstilo")}, Estilo, Enlaces);
}

QString Filtro_Actividad_Musica(int Indice) {
    if (Indice < 1 || Indice > 4) return QString();
    // SUBSTRING counts from 1, so the index goes in unshifted: 2 tests the second character of
    // sActividad. Callers that hold an activity counted from 0 must add 1 first.
    return QStringLiteral("SUBSTRING(sActividad FROM %1 FOR 1) = '1'").arg(Indice);
}
