// Table maintenance of a database by file mask: repair and compaction of every table the mask
// selects, and the removal of the engine's leftover backup files from a data folder.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class tBaseDatos;
class tConexion;
class tIndicadorProgreso;

// The tables a mask selects. Local: Mascara is a file mask ("<folder>/Bd*", "<folder>/*.dat")
// whose folder must be the database's own; remote: every table of the server database (the mask
// is not looked at). An empty list when nothing matches.
QStringList Tablas_Mascara_Bd(tBaseDatos& Bd, const QString& Mascara);

// Repairs (Reparar_Tablas_Bd) or compacts (Optimizar_Tablas_Bd) each selected table in turn and
// stops at the first that fails, which goes to the error reporter naming it. True when every
// table went through; a mask that selects nothing shows an error box and gives False. The
// database's datasets must be closed. Barra may be null.
bool Reparar_Tablas_Bd(tBaseDatos& Bd, const QString& Mascara, tIndicadorProgreso* Barra = nullptr);
bool Optimizar_Tablas_Bd(tBaseDatos& Bd, const QString& Mascara, tIndicadorProgreso* Barra = nullptr,
                         bool Mantener_Copias = false);

// The repair of a whole database: a single-user file the engine finds damaged is rebuilt from
// the rows it can still read and the account of the rebuild is shown (Informado set); a sound
// one goes through Reparar_Tablas_Bd. True when the database came out sound. The database must
// be closed.
bool Reparar_Bd(tBaseDatos& Bd, const QString& Mascara, tIndicadorProgreso* Barra = nullptr, bool* Informado = nullptr);
// Called after a rebuild of a damaged file that lost records of the user's, with the rebuild's
// account: the program shows it and offers the last backup's restore in the same message (naming
// its date). Unset, the account is shown alone.
extern std::function<void(const QString& Informe)> Ofrecer_Restaurar_Backup;

// The extensions of the engine's leftover backup files of a table.
const QStringList& Extensiones_Obsoletas_Bd();
// Deletes the files of Carpeta matching Mascara plus one of those extensions (overwritten first
// with Borrado_Seguro). Our engine leaves no such files, so normally there is nothing to do; a
// mask holding a folder part, and the database file with its journal, are never touched. The
// first failure goes to the error reporter.
void Borrar_Ficheros_Obsoletos_Bd(const QString& Carpeta, const QString& Mascara, bool Borrado_Seguro);

// Brings the indexes of an open database up to VERSION_INDICES_BD: an older one has every index
// of the structure dropped and made again in one transaction (the order of the case-insensitive
// indexes changed, indexes were added). A database already up to date gets only the indexes of
// the structure it lacks (a newer program added them), made once. True when it had to make any;
// a server database whose tables the connected role does not own is left alone (only the owner
// may make indexes). Engine failures pass on as exceptions, with the database
// unchanged (on the server, also when another session holds a table too long).
bool Poner_Al_Dia_Indices_Bd(tBaseDatos& Bd);
bool Poner_Al_Dia_Indices_Bd(tConexion& Conexion);

// The server keeps the version of its index set as the comment of the versions table: this
// text, a blank and VERSION_INDICES_BD. A database the program creates carries it from the start
// (Sentencias_Crear_Bd ends with Sentencia_Version_Indices_Postgres).
inline constexpr char MARCA_VERSION_INDICES_BD[] = "ColeccionesTevo indexes";
QString Sentencia_Version_Indices_Postgres();
