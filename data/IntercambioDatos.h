// Putting a complete, checked set of database files (restored from a backup or unpacked from the
// encrypted package) in place of the data folder's files, so that a crash at any moment leaves
// one whole set: the old one or the new one, never a mixture and never neither.
//
// The new set is prepared in a hidden folder inside the data folder (same file system, so every
// move is a rename) and checked there; a marker then commits the swap, which moves the old files
// aside, the new ones in, and removes the old ones last. The next start finishes a swap that a
// crash interrupted and throws away a preparation that never got its marker.
#pragma once

#include <QString>
#include <QStringList>

// What a repair appends to the database's name for the damaged file it keeps aside.
inline constexpr char SUFIJO_BD_DANADA[] = ".damaged-";

// A damaged copy a repair kept ("Colecciones.db.damaged-...", or its journal).
bool Es_Copia_Danada(const QString& Nombre);
// The database file and its engine companions ("Colecciones.db", "-journal", "-wal", "-shm"),
// the damaged copies a repair keeps ("Colecciones.db.damaged-..."), and, for data folders of
// earlier versions, names beginning with "BD" in any case.
bool Es_Fichero_Datos(const QString& Nombre);
// The engine's companions of the database ("-journal", "-wal", "-shm", in any case): the engine
// writes them beside a database it has open. A restore or an unpack never takes one from an
// archive or a package: the first connection would apply it to the restored data, and rolling
// back a journal from elsewhere can delete any file it names.
bool Es_Companero_Bd(const QString& Nombre);
// The names of the data files directly in Carpeta (Excluir: a name left out, e.g. the package).
QStringList Ficheros_Datos(const QString& Carpeta, const QString& Excluir = QString());

// Where a new set is prepared, and where the old one waits while a swap runs.
QString Carpeta_Preparacion(const QString& Datos);
QString Carpeta_Anteriores(const QString& Datos);
// Empties (or makes) the preparation folder; False when it cannot be made.
bool Nueva_Preparacion(const QString& Datos);

// The prepared set is fit to be used: it holds the database file and only data files (plain
// files, no links, none of the engine's companions), and the engine, reading it without writing,
// finds the database sound. Error says why not.
bool Comprobar_Preparacion(const QString& Datos, QString* Error);

// Commits and runs the swap of the prepared set into Datos. Borrar_Al_Final: a file of Datos to
// delete once the new set is in place (the package that was unpacked), or empty.
bool Intercambiar_Datos(const QString& Datos, const QString& Borrar_Al_Final, QString* Error);

// At start-up, before the data is opened: finishes an interrupted swap, drops an unfinished
// preparation and the old set of a finished swap. True when something had to be done.
bool Recuperar_Intercambio(const QString& Datos);

// Writes a file's data and its directory entry through to the disk.
bool Sincronizar_Fichero(const QString& Ruta);
bool Sincronizar_Carpeta(const QString& Carpeta);

// Crash tests: when the environment variable TEVO_PRUEBA_MATAR_EN names this step, the process
// kills itself here, as a power cut would. Does nothing in normal runs.
void Punto_Prueba_Interrupcion(const char* Paso);
