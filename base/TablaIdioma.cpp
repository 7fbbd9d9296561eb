// The English translation table.
#include "base/TablaIdioma.h"

#include "base/CarpetaPrograma.h"
#include "base/UtilFicheros.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTextStream>
#include <sqlite3.h>

namespace {
// The open table and its path are shared by every reader below. Abrir_Tabla_Idioma sets both
// together once the file has passed its checks, Cerrar_Tabla_Idioma clears both, and a null handle
// is what "closed" means to the rest. Escribir_Tabla_Idioma and Leer_Fuente_Idioma do not touch
// them: they work on a path and a list of rows, so a table can be built while another one is open.
sqlite3* g_tabla = nullptr;
QString g_ruta;

// The first three columns refuse NULL, while sTraduccion accepts it for a text with no translation
// yet. The index serves the lookup by sForm in Filas_Idioma.
constexpr const char* kCrear =
    "CREATE TABLE Idioma (sForm TEXT NOT NULL, sControl TEXT NOT NULL, sCampo TEXT NOT NULL, sTraduccion TEXT);"
    "CREATE INDEX IdiomaForm ON Idioma (sForm);";

// The message belongs to the connection, so it has to be fetched before the connection is closed.
// A null handle means SQLite could not even allocate one, hence the fixed text.
QString Error_Sqlite(sqlite3* Bd) { return Bd ? QString::fromUtf8(sqlite3_errmsg(Bd)) : QStringLiteral("out of memory"); }

// Undoes the escapes of one field in a single pass from left to right, so a doubled backslash
// followed by "n" gives a backslash and an "n", not a line break. Correcto is only ever set to
// False here: the caller starts it as True and can pass the same flag for several fields, checking
// it once at the end.
QString Desescapar(const QString& Campo, bool& Correcto) {
    QString r;
    r.reserve(Campo.size());
    for (int i = 0; i < Campo.size(); ++i) {
        const QChar c = Campo.at(i);
        if (c != QLatin1Char('\\')) {
            r += c;
            continue;
        }
        // A backslash as the last character has nothing to escape and makes the field malformed.
        if (++i >= Campo.size()) {
            Correcto = false;
            return r;
        }
        switch (Campo.at(i).unicode()) {
            case 'n': r += QLatin1Char('\n'); break;
            case 't': r += QLatin1Char('\t'); break;
            case '\\': r += QLatin1Char('\\'); break;
            default: Correcto = false; return r;
        }
    }
    return r;
}
}  // namespace

QString Fichero_Tabla_Idioma() {
    return Componer_Ruta(Carpeta_Programa(), QFileInfo(Nombre_Ejecutable()).completeBaseName() +
                                                 QStringLiteral("_eng.dat"));
}

// Closes the current table first, so a failure at any later step leaves no table open rather than
// the previous one.
void Abrir_Tabla_Idioma(const QString& Ruta) {
    Cerrar_Tabla_Idioma();
    if (!QFileInfo::exists(Ruta))
        throw tErrorIdioma(QStringLiteral("The translation table %1 does not exist").arg(Ruta).toStdString());
    sqlite3* bd = nullptr;
    // Without the create flag SQLite does not make a new file.
    const int rc = sqlite3_open_v2(QFile::encodeName(Ruta).constData(), &bd, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        const QString error = Error_Sqlite(bd);
        // SQLite usually hands back a connection even when opening fails, and it must be closed
        // all the same; closing a null one does nothing.
        sqlite3_close(bd);
        throw tErrorIdioma(QStringLiteral("The translation table %1 cannot be opened: %2").arg(Ruta, error).toStdString());
    }
    // A file that is not a table of ours shows now, not at the first window.
    sqlite3_stmt* st = nullptr;
    // Opening alone does not read the file's contents. Preparing this query makes SQLite load the
    // schema, so a file of another kind, or one without the table or one of its columns, fails
    // here. The query is never run, so a table without rows is accepted.
    if (sqlite3_prepare_v2(bd, "SELECT sForm, sControl, sCampo, sTraduccion FROM Idioma LIMIT 1", -1, &st, nullptr) !=
        SQLITE_OK) {
        const QString error = Error_Sqlite(bd);
        sqlite3_close(bd);
        throw tErrorIdioma(QStringLiteral("The translation table %1 cannot be read: %2").arg(Ruta, error).toStdString());
    }
    sqlite3_finalize(st);
    g_tabla = bd;
    g_ruta = Ruta;
}

// Can be called with no table open. SQLite refuses to close a connection that still has
// unfinalized statements, which is why Filas_Idioma finalizes its own before it returns or reports
// a reading error.
void Cerrar_Tabla_Idioma() {
    if (g_tabla) sqlite3_close(g_tabla);
    g_tabla = nullptr;
    g_ruta.clear();
}

bool Tabla_Idioma_Abierta() { return g_tabla != nullptr; }

// Rowid order is the order in which Escribir_Tabla_Idioma inserted the rows. A window without rows
// gives an empty list, not an error, and sOriginal stays empty because the table has no such
// column.
std::vector<tFilaIdioma> Filas_Idioma(const QString& sForm) {
    if (!g_tabla) throw tErrorIdioma("The translation table is closed");
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(g_tabla,
                           "SELECT sControl, sCampo, sTraduccion FROM Idioma WHERE sForm = ?1 ORDER BY rowid", -1,
                           &st, nullptr) != SQLITE_OK)
        throw tErrorIdioma(
            QStringLiteral("The translation table %1 cannot be read: %2").arg(g_ruta, Error_Sqlite(g_tabla)).toStdString());
    const QByteArray forma = sForm.toUtf8();
    sqlite3_bind_text(st, 1, forma.constData(), int(forma.size()), SQLITE_TRANSIENT);
    std::vector<tFilaIdioma> filas;
    // SQLite's text pointer is valid only until the next step or the finalize, so the text is
    // copied into a QString at once.
    const auto texto = [st](int Columna) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, Columna)),
                                 sqlite3_column_bytes(st, Columna));
    };
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        tFilaIdioma f;
        f.sForm = sForm;
        f.sControl = texto(0);
        f.sCampo = texto(1);
        // NULL stays as no value, distinct from a translation that is present but empty.
        if (sqlite3_column_type(st, 2) != SQLITE_NULL) f.sTraduccion = texto(2);
        filas.push_back(std::move(f));
    }
    sqlite3_finalize(st);
    // The loop stops at anything that is not a row. Only SQLITE_DONE means that the rows are
    // complete; after any other code the ones read so far are dropped with the exception.
    if (rc != SQLITE_DONE)
        throw tErrorIdioma(
            QStringLiteral("The translation table %1 cannot be read: %2").arg(g_ruta, Error_Sqlite(g_tabla)).toStdString());
    return filas;
}

void Escribir_Tabla_Idioma(const QString& Ruta, const std::vector<tFilaIdioma>& Filas) {
    const QString temporal = Ruta + QStringLiteral(".tmp");
    // A leftover from an interrupted run would already hold the table and make its creation fail.
    QFile::remove(temporal);
    sqlite3* bd = nullptr;
    // Builds the exception for the caller to throw: takes the message while the connection is
    // still there, then closes it and deletes the temporary file. Any statement must be finalized
    // beforehand, or the close would be refused.
    const auto fallo = [&](const QString& Que) {
        const QString error = Error_Sqlite(bd);
        sqlite3_close(bd);
        QFile::remove(temporal);
        return tErrorIdioma(QStringLiteral("%1 %2: %3").arg(Que, Ruta, error).toStdString());
    };
    if (sqlite3_open_v2(QFile::encodeName(temporal).constData(), &bd, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK)
        throw fallo(QStringLiteral("Cannot create the translation table"));
    // The rollback journal can be off because a failed write discards the whole temporary file.
    // One transaction spans the table's creation and all the inserts, which spares a commit for
    // each row.
    if (sqlite3_exec(bd, "PRAGMA journal_mode=OFF; BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(bd, kCrear, nullptr, nullptr, nullptr) != SQLITE_OK)
        throw fallo(QStringLiteral("Cannot create the translation table"));
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(bd, "INSERT INTO Idioma (sForm, sControl, sCampo, sTraduccion) VALUES (?1, ?2, ?3, ?4)", -1,
                           &st, nullptr) != SQLITE_OK)
        throw fallo(QStringLiteral("Cannot write the translation table"));
    for (const tFilaIdioma& f : Filas) {
        // An empty text is bound as empty, not as NULL, so a row with an empty sControl still
        // meets the NOT NULL rule.
        const QByteArray a = f.sForm.toUtf8(), b = f.sControl.toUtf8(), c = f.sCampo.toUtf8();
        const QByteArray d = f.sTraduccion ? f.sTraduccion->toUtf8() : QByteArray();
        sqlite3_bind_text(st, 1, a.constData(), int(a.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, b.constData(), int(b.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, c.constData(), int(c.size()), SQLITE_TRANSIENT);
        // Resetting the statement keeps its earlier bindings, so NULL must be bound explicitly;
        // otherwise an untranslated row would repeat the translation of the row before it.
        if (f.sTraduccion)
            sqlite3_bind_text(st, 4, d.constData(), int(d.size()), SQLITE_TRANSIENT);
        else
            sqlite3_bind_null(st, 4);
        if (sqlite3_step(st) != SQLITE_DONE) {
            sqlite3_finalize(st);
            throw fallo(QStringLiteral("Cannot write the translation table"));
        }
        sqlite3_reset(st);
    }
    sqlite3_finalize(st);
    if (sqlite3_exec(bd, "COMMIT;", nullptr, nullptr, nullptr) != SQLITE_OK)
        throw fallo(QStringLiteral("Cannot write the translation table"));
    // The connection is closed before the rename, so that SQLite no longer holds the file under
    // its temporary name.
    sqlite3_close(bd);
    bd = nullptr;
    // QFile::rename does not overwrite an existing file, so the old table has to go first.
    QFile::remove(Ruta);
    if (!QFile::rename(temporal, Ruta)) {
        QFile::remove(temporal);
        throw tErrorIdioma(QStringLiteral("Cannot replace the translation table %1").arg(Ruta).toStdString());
    }
}

std::vector<tFilaIdioma> Leer_Fuente_Idioma(const QString& Ruta) {
    QFile fichero(Ruta);
    if (!fichero.open(QIODevice::ReadOnly | QIODevice::Text))
        throw tErrorIdioma(QStringLiteral("Cannot read %1: %2").arg(Ruta, fichero.errorString()).toStdString());
    QTextStream entrada(&fichero);
    entrada.setEncoding(QStringConverter::Utf8);
    std::vector<tFilaIdioma> filas;
    QSet<QString> claves;
    bool cabecera = false;
    int numero = 0;
    while (!entrada.atEnd()) {
        const QString linea = entrada.readLine();
        // Counts skipped lines too, so the number in an error is the one an editor shows.
        ++numero;
        // The "#" must be the very first character. A line holding nothing but tabs and spaces
        // counts as blank.
        if (linea.trimmed().isEmpty() || linea.startsWith(QLatin1Char('#'))) continue;
        const auto error = [&](const QString& Que) {
            return tErrorIdioma(QStringLiteral("%1:%2: %3").arg(Ruta).arg(numero).arg(Que).toStdString());
        };
        const QStringList campos = linea.split(QLatin1Char('\t'));
        if (!cabecera) {
            // Names and order must match exactly, since the fields below are taken by position.
            if (campos != QStringList{QStringLiteral("sForm"), QStringLiteral("sControl"), QStringLiteral("sCampo"),
                                      QStringLiteral("sTraduccion"), QStringLiteral("sOriginal")})
                throw error(QStringLiteral("the first row must name the columns sForm, sControl, sCampo, sTraduccion, sOriginal"));
            cabecera = true;
            continue;
        }
        if (campos.size() != 5) throw error(QStringLiteral("%1 fields instead of 5").arg(campos.size()));
        bool correcto = true;
        tFilaIdioma f;
        f.sForm = Desescapar(campos[0], correcto);
        f.sControl = Desescapar(campos[1], correcto);
        f.sCampo = Desescapar(campos[2], correcto);
        // The mark for no value is compared before unescaping, because Desescapar rejects "\N" as
        // an unknown escape. An empty field is therefore an empty translation, not a missing one.
        if (campos[3] != QLatin1String("\\N")) f.sTraduccion = Desescapar(campos[3], correcto);
        f.sOriginal = Desescapar(campos[4], correcto);
        if (!correcto) throw error(QStringLiteral("unknown escape"));
        // sControl may be empty.
        if (f.sForm.isEmpty() || f.sCampo.isEmpty()) throw error(QStringLiteral("sForm and sCampo must not be empty"));
        // The separator keeps different splits apart: "AB" with "C" and "A" with "BC" would
        // otherwise give the same key.
        const QString clave = f.sForm + QLatin1Char('\x1f') + f.sControl + QLatin1Char('\x1f') + f.sCampo;
        if (claves.contains(clave)) throw error(QStringLiteral("repeats an earlier row"));
        claves.insert(clave);
        filas.push_back(std::move(f));
    }
    if (!cabecera) throw tErrorIdioma(QStringLiteral("%1 holds no column row").arg(Ruta).toStdString());
    return filas;
}

QString Texto_Mensaje(const QString& Clave, const QString& Original) {
    if (!g_tabla) return Original;
    try {
        // Reads all the rows of "Mensajes" on each call and stops at the first match. A missing or
        // empty translation gives Original, and so does a reading error, which is swallowed below.
        for (const tFilaIdioma& f : Filas_Idioma(QStringLiteral("Mensajes")))
            if (f.sControl == Clave && f.sCampo == QLatin1String("Texto"))
                return f.sTraduccion && !f.sTraduccion->isEmpty() ? *f.sTraduccion : Original;
    } catch (const tErrorIdioma&) {
    }
    return Original;
}
