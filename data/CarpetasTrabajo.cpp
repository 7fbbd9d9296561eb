// The table catalogue and the work folders under the program folder.
#include "data/CarpetasTrabajo.h"

#include "base/CarpetaPrograma.h"
#include "base/UtilFicheros.h"

#include <QDir>
#include <QFile>
#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcTrabajo, "tevo.data.workfolders", QtWarningMsg)

namespace {
// Deletes the files directly in the folder and leaves subfolders alone. Hidden and system files
// have to be asked for or the list omits them. A file that cannot be deleted is logged and the
// rest still go.
void Vaciar(const QString& carpeta) {
    QDir dir(carpeta);
    if (!dir.exists()) return;
    for (const QString& f : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (!dir.remove(f)) qCWarning(lcTrabajo) << "Could not delete" << dir.filePath(f);
}
// Either way the folder should end up present and without files: an existing one is emptied, a
// missing one is made with its parents. Failure is only logged, so callers get no sign of it.
void Crear(const QString& carpeta) {
    if (QDir(carpeta).exists())
        Vaciar(carpeta);
    else if (!QDir().mkpath(carpeta))
        qCWarning(lcTrabajo) << "Could not create" << carpeta;
}
// rmdir removes only an empty folder, so the files go first; a subfolder or an undeletable file
// leaves the folder in place.
void Borrar(const QString& carpeta) {
    if (!QDir(carpeta).exists()) return;
    Vaciar(carpeta);
    QDir().rmdir(carpeta);
}

// Position p: the table of function p + 1; the last one, the server control table.
const char* const Tablas[NUM_POSICIONES_TABLAS] = {
    "BdLibros", "BdRevistas", "BdPeliculas", "BdMusica", "BdProgramas",              // 1-5
    "BdAgenda",                                                                      // 6 publishers
    "BdFormatos", "BdColecciones",                                                   // 7-8
    "BdAgenda",                                                                      // 9 authors
    "BdMaterias", "BdTemas", "BdIdiomas", "BdNiveles", "BdValoraciones",             // 10-14
    "BdUbicaciones", "BdTiposFichero", "BdTipoSoporte", "BdSoportes",                // 15-18
    "BdGrupos", "BdGrupos", "BdGrupos", "BdGrupos", "BdGrupos",                      // 19-23 groups
    "BdEncuadernacion", "BdAgenda", "BdPaises", "BdAgenda",                          // 24-27
    "BdPrestamos", "BdFunciones", "BdTipoRevista", "BdArticulos", "BdMeses",         // 28-32
    "BdPlataformas", "BdTipoPrograma", "BdAgenda", "BdTipoLicencia",                 // 33-36
    "BdGrupos", "BdGrupos",                                                          // 37-38 formats
    "BdAgendaPeliculas",                                                             // 39
    "BdGrupos", "BdGrupos", "BdGrupos", "BdGrupos", "BdGrupos", "BdGrupos",          // 40-45
    "BdAgendaMusica", "BdColeccionesMusica",                                         // 46-47
    "BdMusicaCanciones", "BdMusicaCanciones",                                        // 48-49
    "BdRedConfig"};
}  // namespace

QString Nombre_Tabla_Funcion(quint8 Funcion) {
    // The top bit is ignored: 129 becomes 1 and gives BdLibros, while 128 becomes 0 and gives a
    // null string, as does anything above 49.
    const int f = Funcion & 0x7F;
    return f >= 1 && f <= 49 ? QString::fromLatin1(Tablas[f - 1]) : QString();
}

QString Nombre_Tabla_Indice(quint8 Posicion) {
    // Counts from 0 and does not mask the top bit. Position 49 gives BdRedConfig, which no
    // function number reaches.
    return Posicion < NUM_POSICIONES_TABLAS ? QString::fromLatin1(Tablas[Posicion]) : QString();
}

QString Carpeta_Temp() { return Componer_Ruta(Carpeta_Ejecutable(), QStringLiteral("Temp")); }
// Creating also empties, so files left from earlier use are lost.
void Crear_Dir_Temp() { Crear(Carpeta_Temp()); }
void Vaciar_Dir_Temp() { Vaciar(Carpeta_Temp()); }
void Borrar_Dir_Temp() { Borrar(Carpeta_Temp()); }

// A separate folder from Temp, so emptying or removing one leaves the other's files.
QString Carpeta_Datos_Temp() { return Componer_Ruta(Carpeta_Ejecutable(), QStringLiteral("DatosTemp")); }
void Crear_Dir_Datos_Temp() { Crear(Carpeta_Datos_Temp()); }
void Vaciar_Dir_Datos_Temp() { Vaciar(Carpeta_Datos_Temp()); }
void Borrar_Dir_Datos_Temp() { Borrar(Carpeta_Datos_Temp()); }
