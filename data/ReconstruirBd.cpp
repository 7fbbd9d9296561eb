// Rebuilding a damaged database file from the rows that can still be read.
#include "data/ReconstruirBd.h"

#include "data/EnlacesNombres.h"
#include "data/EstructuraBd.h"
#include "data/IntercambioDatos.h"
#include "data/NombreRegistros.h"
#include "platform/db/ConexionSqlite.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLoggingCategory>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>
#include <cstdio>
#include <limits>
#include <memory>
#include <sqlite3.h>

Q_LOGGING_CATEGORY(lcReconstruir, "tevo.data.rebuild", QtWarningMsg)

namespace {

const char kCabeceraSqlite[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f', 'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};
// Resuming a damaged scan further on: so many tries per table at most.
constexpr int kMaximoSaltos = 64;

QString Comillas(const QString& Nombre) {
    QString n = Nombre;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

struct tBd {
    sqlite3* db = nullptr;
    ~tBd() {
        if (db) sqlite3_close_v2(db);
    }
};

struct tSentencia {
    sqlite3_stmt* st = nullptr;
    tSentencia(sqlite3* Db, const QString& Sql) {
        const QByteArray u = Sql.toUtf8();
        if (sqlite3_prepare_v2(Db, u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK) st = nullptr;
    }
    ~tSentencia() { sqlite3_finalize(st); }
    explicit operator bool() const { return st != nullptr; }
};

bool Ejecutar(sqlite3* Db, const QString& Sql, QString* Error = nullptr) {
    char* mensaje = nullptr;
    const int rc = sqlite3_exec(Db, Sql.toUtf8().constData(), nullptr, nullptr, &mensaje);
    if (rc != SQLITE_OK && Error) *Error = QString::fromUtf8(mensaje ? mensaje : sqlite3_errstr(rc));
    sqlite3_free(mensaje);
    return rc == SQLITE_OK;
}

// Read-only and immutable: the engine writes nothing, not even a journal's roll-back.
bool Abrir_Lectura(const QString& Fichero, tBd& Bd) {
    const QByteArray uri = (QUrl::fromLocalFile(QFileInfo(Fichero).absoluteFilePath()).toString(QUrl::FullyEncoded) +
                            QStringLiteral("?immutable=1"))
                               .toUtf8();
    if (sqlite3_open_v2(uri.constData(), &Bd.db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
        return false;
    Registrar_Funciones_Texto(Bd.db);
    return true;
}

struct tObjeto {
    QString Tipo, Nombre, Tabla, Sql;
};

// The structure as the damaged file holds it; false when it cannot be read.
bool Leer_Estructura(sqlite3* Db, std::vector<tObjeto>& Objetos) {
    Objetos.clear();
    tSentencia s(Db, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master ORDER BY rowid"));
    if (!s) return false;
    int rc;
    while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
        tObjeto o;
        for (int i = 0; i < 4; ++i) {
            const QString v = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, i)));
            (i == 0 ? o.Tipo : i == 1 ? o.Nombre : i == 2 ? o.Tabla : o.Sql) = v;
        }
        // Only statements that build a structure are taken from the file (an index the engine
        // made for a constraint has none, and serves to find keys). The name links are the items'
        // names over again: left out with their triggers, they are made afresh from the rows saved
        // when the file is next opened, where a damaged copy of them could miss some.
        if (Es_Objeto_Enlaces_Nombres(o.Nombre)) continue;
        if (o.Sql.isEmpty() || o.Sql.startsWith(QLatin1String("CREATE "), Qt::CaseInsensitive)) Objetos.push_back(o);
    }
    return rc == SQLITE_DONE;
}

// A damaged first 16 bytes hide a file that may otherwise be whole: a copy with them mended is
// read instead (the damaged file itself is never written).
QString Copia_Con_Cabecera(const QString& Fichero) {
    const QString copia = Fichero + QStringLiteral(".reading");
    QFile::remove(copia);
    if (!QFile::copy(Fichero, copia)) return QString();
    QFile f(copia);
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (!f.open(QIODevice::ReadWrite) || f.write(kCabeceraSqlite, 16) != 16) {
        f.close();
        QFile::remove(copia);
        return QString();
    }
    return copia;
}

// The highest key each table of a schema of Db has ever given (its AUTOINCREMENT counter);
// empty when the counters cannot all be read.
QHash<QString, qint64> Contadores_Claves(sqlite3* Db, const QString& Esquema) {
    QHash<QString, qint64> r;
    tSentencia s(Db, QStringLiteral("SELECT name, seq FROM %1.sqlite_sequence").arg(Esquema));
    int rc = SQLITE_ERROR;
    while (s && (rc = sqlite3_step(s.st)) == SQLITE_ROW)
        r.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0))).toLower(),
                 sqlite3_column_int64(s.st, 1));
    if (rc != SQLITE_DONE) r.clear();
    return r;
}

// The damaged file's key counters, Contadores, carried into the new file Db: each table's
// counter goes on from where it was, so a key of a lost record is never handed out again (a loan
// or a picture may still name it), and each table learns how many records it had at most.
// Completos: the counters were read whole, so a table without one never had a record and has lost
// none.
void Aplicar_Contadores(sqlite3* Db, const QHash<QString, qint64>& Contadores, tResultadoReconstruccion& R,
                        bool Completos) {
    if (Contadores.isEmpty()) return;
    for (tFilasTabla& f : R.Tablas) {
        const qint64 c = Contadores.value(f.Tabla.toLower(), 0);
        if (c <= 0) {
            if (Completos && f.Perdidas < 0 && f.Salvadas == 0) f.Perdidas = 0;
            continue;
        }
        f.Maximo = qMax(f.Maximo, c);
        // Every key up to the counter came back: nothing of the table was lost.
        if (f.Perdidas < 0 && f.Salvadas >= c) f.Perdidas = 0;
        const QByteArray nombre = f.Tabla.toUtf8();
        tSentencia poner(Db, QStringLiteral("UPDATE main.sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"));
        if (!poner) continue;
        sqlite3_bind_int64(poner.st, 1, c);
        sqlite3_bind_text(poner.st, 2, nombre.constData(), int(nombre.size()), SQLITE_TRANSIENT);
        if (sqlite3_step(poner.st) != SQLITE_DONE || sqlite3_changes(Db) > 0) continue;
        tSentencia nuevo(Db, QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) VALUES (?, ?)"));
        if (!nuevo) continue;
        sqlite3_bind_text(nuevo.st, 1, nombre.constData(), int(nombre.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int64(nuevo.st, 2, c);
        sqlite3_step(nuevo.st);
    }
}

qint64 Contar(sqlite3* Db, const QString& Tabla) {
    tSentencia s(Db, QStringLiteral("SELECT count(*) FROM %1").arg(Comillas(Tabla)));
    if (!s || sqlite3_step(s.st) != SQLITE_ROW) return -1;
    return sqlite3_column_int64(s.st, 0);
}

// Copies one table from the damaged file (Lectura, its own read-only connection, so that its
// damage never reaches the new file) into the new one (Escritura), by key.
class tCopiaTabla {
   public:
    tCopiaTabla(sqlite3* Lectura, sqlite3* Escritura, const QString& Tabla) : m_lee(Lectura) {
        m_r.Tabla = Tabla;
        const QString t = Comillas(Tabla);
        QStringList columnas;
        int claves_primarias = 0;
        bool clave_entera = false;  // a single INTEGER PRIMARY KEY is the row's key itself
        {
            tSentencia s(Escritura, QStringLiteral("PRAGMA main.table_info(%1)").arg(t));
            while (s && sqlite3_step(s.st) == SQLITE_ROW) {
                columnas << Comillas(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 1))));
                if (sqlite3_column_int(s.st, 5) > 0) {
                    ++claves_primarias;
                    clave_entera = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 2)))
                                       .compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
                }
            }
        }
        m_con_rowid = !(claves_primarias == 1 && clave_entera);
        m_columnas = QStringLiteral("rowid, ") + columnas.join(QStringLiteral(", "));
        m_num_columnas = int(columnas.size());
        QStringList marcas;
        for (int i = 0; i < m_num_columnas + (m_con_rowid ? 1 : 0); ++i) marcas << QStringLiteral("?");
        m_insertar = std::make_unique<tSentencia>(
            Escritura, QStringLiteral("INSERT INTO %1(%2) VALUES (%3)")
                           .arg(t, m_con_rowid ? m_columnas : columnas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))));
        m_tabla = t;
    }

    tFilasTabla Copiar(const QStringList& Indices) {
        const qint64 esperadas = Contar(m_lee, m_r.Tabla);
        bool incompleto = false;
        // The table's own pages in key order; a damaged page ends a scan, which resumes further
        // on, in growing steps, a limited number of times.
        qint64 desde = std::numeric_limits<qint64>::min();
        qint64 ultima = 0;  // the last key read (keys are numbered from 1)
        qint64 salto = 0;
        for (int intento = 0; intento < kMaximoSaltos; ++intento) {
            tSentencia s(m_lee, QStringLiteral("SELECT %1 FROM %2 NOT INDEXED WHERE rowid > ? ORDER BY rowid").arg(m_columnas, m_tabla));
            if (!s) {
                incompleto = true;
                break;
            }
            sqlite3_bind_int64(s.st, 1, desde);
            int rc;
            bool alguna = false;
            while ((rc = sqlite3_step(s.st)) == SQLITE_ROW) {
                ultima = sqlite3_column_int64(s.st, 0);
                Guardar(s.st);
                alguna = true;
            }
            if (rc == SQLITE_DONE) break;
            incompleto = true;
            // Growing steps stop growing before they overflow; the test below ends the scan.
            salto = alguna || salto == 0 ? 1 : salto > std::numeric_limits<qint64>::max() / 4 ? std::numeric_limits<qint64>::max() : salto * 4;
            if (ultima > std::numeric_limits<qint64>::max() - salto) break;
            desde = ultima + salto;
        }
        // The keys each index still gives (up to its own damage), fetched one by one.
        QSet<qint64> claves = m_guardadas;
        for (const QString& i : Indices) {
            tSentencia s(m_lee, QStringLiteral("SELECT rowid FROM %1 INDEXED BY %2").arg(m_tabla, Comillas(i)));
            while (s && sqlite3_step(s.st) == SQLITE_ROW) claves.insert(sqlite3_column_int64(s.st, 0));
        }
        tSentencia fila(m_lee, QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(m_columnas, m_tabla));
        for (qint64 k : std::as_const(claves)) {
            if (m_guardadas.contains(k) || !fila) continue;
            sqlite3_reset(fila.st);
            sqlite3_bind_int64(fila.st, 1, k);
            if (sqlite3_step(fila.st) == SQLITE_ROW) Guardar(fila.st);
        }
        m_r.Salvadas = m_guardadas.size();
        const qint64 conocidas = qMax<qint64>(esperadas, claves.size());
        // Nothing at all could be read: how much was lost is not known.
        m_r.Perdidas = (incompleto && conocidas == 0) ? -1 : qMax<qint64>(0, conocidas - m_r.Salvadas);
        return m_r;
    }

   private:
    void Guardar(sqlite3_stmt* Fila) {
        const qint64 clave = sqlite3_column_int64(Fila, 0);
        if (m_guardadas.contains(clave) || !m_insertar || !*m_insertar) return;
        sqlite3_stmt* ins = m_insertar->st;
        sqlite3_reset(ins);
        const int primera = m_con_rowid ? 0 : 1;  // the key column is among the columns
        for (int i = primera; i <= m_num_columnas; ++i) sqlite3_bind_value(ins, i - primera + 1, sqlite3_column_value(Fila, i));
        if (sqlite3_step(ins) == SQLITE_DONE) m_guardadas.insert(clave);
    }

    sqlite3* m_lee;
    tFilasTabla m_r;
    QString m_tabla, m_columnas;
    int m_num_columnas = 0;
    bool m_con_rowid = true;
    std::unique_ptr<tSentencia> m_insertar;
    QSet<qint64> m_guardadas;
};
QString Nombre_Libre(const QString& Base) {
    QString n = Base;
    for (int i = 2; QFileInfo::exists(n) || QFileInfo(n).isSymLink(); ++i) n = Base + QStringLiteral("-%1").arg(i);
    return n;
}

bool Mover(const QString& De, const QString& A) {
    return std::rename(QFile::encodeName(De).constData(), QFile::encodeName(A).constData()) == 0;
}

// The folder holding the page-table extension: beside the program, or the program folder the
// test runs name.
QString Carpeta_Extension() {
    QStringList carpetas;
    if (QCoreApplication::instance()) carpetas << QCoreApplication::applicationDirPath();
    if (qEnvironmentVariableIsSet("TEVO_PROGRAM_DIR")) carpetas << qEnvironmentVariable("TEVO_PROGRAM_DIR");
    for (const QString& c : carpetas)
        for (const char* sufijo : {".so", ".dll", ".dylib"})
            if (QFileInfo::exists(QDir(c).filePath(QLatin1String(EXTENSION_PAGINAS_SQLITE) + QLatin1String(sufijo))))
                return c;
    return QString();
}

// Runs the sqlite3 program on its arguments, never through a shell: standard input and output
// from and to files. Its error text when it could not run or failed.
bool Ejecutar_Sqlite3(const QString& Programa, const QStringList& Argumentos, const QString& Carpeta,
                      const QString& Entrada, const QString& Salida, bool Aceptar_Fallos, QString* Error) {
    QProcess p;
    p.setProgram(Programa);
    p.setArguments(Argumentos);
    if (!Carpeta.isEmpty()) p.setWorkingDirectory(Carpeta);
    if (!Entrada.isEmpty()) p.setStandardInputFile(Entrada);
    else p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(Salida.isEmpty() ? QProcess::nullDevice() : Salida);
    p.start();
    if (!p.waitForStarted(30000)) {
        *Error = QStringLiteral("the sqlite3 program could not be started: %1").arg(p.errorString());
        return false;
    }
    p.waitForFinished(-1);
    const QString errores = QString::fromUtf8(p.readAllStandardError()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || (p.exitCode() != 0 && !Aceptar_Fallos)) {
        *Error = QStringLiteral("the sqlite3 program failed: %1").arg(errores.left(500));
        return false;
    }
    if (!errores.isEmpty()) qCInfo(lcReconstruir) << "sqlite3:" << errores.left(2000);
    return true;
}

// SQLite's own recovery of every row still on a readable page of Lectura, into the new file
// Destino (tables as the damaged file named them, and "lost_and_found" for rows whose table
// could not be told). Lectura itself is read from a copy, so nothing ever writes to it.
bool Recuperar_Paginas(const QString& Lectura, const QString& Destino, QString* Error) {
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    if (programa.isEmpty()) {
        *Error = QStringLiteral("the sqlite3 program is not installed");
        return false;
    }
    const QString carpeta = Carpeta_Extension();
    if (carpeta.isEmpty()) {
        *Error = QStringLiteral("the page reader %1 is not beside the program").arg(QLatin1String(EXTENSION_PAGINAS_SQLITE));
        return false;
    }
    QTemporaryDir trabajo(QFileInfo(Destino).absolutePath() + QStringLiteral("/recovery-XXXXXX"));
    if (!trabajo.isValid()) {
        *Error = QStringLiteral("no work folder could be made beside the file");
        return false;
    }
    const QString copia = trabajo.filePath(QStringLiteral("damaged.db"));
    const QString guion = trabajo.filePath(QStringLiteral("recovered.sql"));
    const QString inicio = trabajo.filePath(QStringLiteral("empty.init"));
    if (!QFile::copy(Lectura, copia)) {
        *Error = QStringLiteral("the damaged file could not be copied");
        return false;
    }
    QFile::setPermissions(copia, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    {
        QFile f(inicio);
        f.open(QIODevice::WriteOnly);
    }
    // The extension is loaded by a fixed relative name from its own folder: no path of ours
    // becomes part of a command's text. The file names go as arguments of their own.
    const QString cargar = QStringLiteral(".load ./%1 sqlite3_paginassqlite_init").arg(QLatin1String(EXTENSION_PAGINAS_SQLITE));
    if (!Ejecutar_Sqlite3(programa, {QStringLiteral("-init"), inicio, QStringLiteral("-batch"), copia, cargar,
                                     QStringLiteral(".recover")},
                          carpeta, QString(), guion, false, Error))
        return false;
    QFile::remove(Destino);
    // The recovered statements are run one by one; one that fails does not stop the others.
    if (!Ejecutar_Sqlite3(programa, {QStringLiteral("-init"), inicio, QStringLiteral("-batch"), Destino}, QString(),
                          guion, QString(), true, Error))
        return false;
    if (!QFileInfo::exists(Destino)) {
        *Error = QStringLiteral("the recovered rows could not be written");
        return false;
    }
    return true;
}

// The columns of a table in one of the connection's databases.
QStringList Columnas(sqlite3* Db, const QString& Esquema, const QString& Tabla, bool* Clave_Entera = nullptr) {
    QStringList r;
    int claves = 0;
    bool entera = false;
    tSentencia s(Db, QStringLiteral("PRAGMA %1.table_info(%2)").arg(Esquema, Comillas(Tabla)));
    while (s && sqlite3_step(s.st) == SQLITE_ROW) {
        r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 1)));
        if (sqlite3_column_int(s.st, 5) > 0) {
            ++claves;
            entera = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 2)))
                         .compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;
        }
    }
    if (Clave_Entera) *Clave_Entera = claves == 1 && entera;
    return r;
}

// The rows the table walk could not reach are looked for page by page with SQLite's own
// recovery and added by key to the new file (Db, already holding what the walk saved): a row
// already there, or one a unique index refuses, is left as it is.
void Completar_Con_Paginas(sqlite3* Db, const QString& Lectura, const QString& Nuevo, tResultadoReconstruccion& R) {
    const QString recuperada = Nuevo + QStringLiteral(".pages");
    struct tBorrar {
        QString ruta;
        ~tBorrar() { QFile::remove(ruta); }
    } borrar{recuperada};
    QString error;
    if (!Recuperar_Paginas(Lectura, recuperada, &error)) {
        R.Recuperacion = error;
        qCWarning(lcReconstruir) << "Page recovery not done:" << error;
        return;
    }
    tSentencia adjuntar(Db, QStringLiteral("ATTACH ? AS recuperada"));
    const QByteArray ruta = recuperada.toUtf8();
    if (!adjuntar) return;
    sqlite3_bind_text(adjuntar.st, 1, ruta.constData(), int(ruta.size()), SQLITE_TRANSIENT);
    if (sqlite3_step(adjuntar.st) != SQLITE_DONE) {
        R.Recuperacion = QString::fromUtf8(sqlite3_errmsg(Db));
        return;
    }
    Ejecutar(Db, QStringLiteral("BEGIN"));
    for (tFilasTabla& t : R.Tablas) {
        if (t.Perdidas == 0) continue;
        bool clave_entera = false;
        const QStringList nuevas = Columnas(Db, QStringLiteral("main"), t.Tabla, &clave_entera);
        const QStringList viejas = Columnas(Db, QStringLiteral("recuperada"), t.Tabla);
        QStringList comunes;
        for (const QString& c : nuevas)
            if (viejas.contains(c, Qt::CaseInsensitive)) comunes << Comillas(c);
        if (comunes.isEmpty()) continue;
        // A table keyed by its rowid alone keeps it.
        if (!clave_entera) comunes.prepend(QStringLiteral("rowid"));
        const QString lista = comunes.join(QStringLiteral(", "));
        if (!Ejecutar(Db, QStringLiteral("INSERT OR IGNORE INTO main.%1 (%2) SELECT %2 FROM recuperada.%1")
                              .arg(Comillas(t.Tabla), lista),
                      &error)) {
            qCWarning(lcReconstruir) << "Recovered rows not added to" << t.Tabla << error;
            continue;
        }
        const qint64 n = sqlite3_changes64(Db);
        t.Recuperadas += n;
        t.Salvadas += n;
        if (t.Perdidas > 0) t.Perdidas = qMax<qint64>(0, t.Perdidas - n);
    }
    // The key counters the pages still held. Whether they came back whole is not known, unless
    // every kind of the user's records that came back has its counter: only then does a table
    // without one count as never having had a record.
    const QHash<QString, qint64> contadores = Contadores_Claves(Db, QStringLiteral("recuperada"));
    bool completos = !contadores.isEmpty();
    for (const tFilasTabla& t : R.Tablas)
        if (t.Salvadas > 0 && !Titulo_Registros(t.Tabla).isEmpty() && contadores.value(t.Tabla.toLower(), 0) <= 0)
            completos = false;
    Aplicar_Contadores(Db, contadores, R, completos);
    if (Columnas(Db, QStringLiteral("recuperada"), QStringLiteral("lost_and_found")).size() > 0) {
        tSentencia s(Db, QStringLiteral("SELECT count(*) FROM recuperada.lost_and_found"));
        if (s && sqlite3_step(s.st) == SQLITE_ROW) R.Sin_Tabla = sqlite3_column_int64(s.st, 0);
    }
    Ejecutar(Db, QStringLiteral("COMMIT"));
    Ejecutar(Db, QStringLiteral("DETACH recuperada"));
}

}  // namespace

bool tResultadoReconstruccion::Perdidas() const {
    for (const tFilasTabla& t : Tablas)
        if (t.Perdidas != 0) return true;
    return false;
}

bool tResultadoReconstruccion::Perdidas_Registros() const {
    for (const tFilasTabla& t : Tablas)
        if (t.Perdidas != 0 && !Titulo_Registros(t.Tabla).isEmpty()) return true;
    return false;
}

bool tResultadoReconstruccion::Poco_Salvado() const {
    qint64 salvadas = 0, perdidas = 0;
    bool desconocidas = false;
    for (const tFilasTabla& t : Tablas) {
        salvadas += t.Salvadas;
        if (t.Perdidas < 0) desconocidas = true;
        else perdidas += t.Perdidas;
    }
    return salvadas == 0 || perdidas > salvadas || Parte_Presente < 0.4 ||
           (desconocidas && salvadas < perdidas + Sin_Tabla);
}

bool Bd_Sqlite_Danada(const QString& Fichero) {
    if (!QFileInfo(Fichero).isFile()) return false;
    tBd bd;
    if (!Abrir_Lectura(Fichero, bd)) return true;
    tSentencia s(bd.db, QStringLiteral("PRAGMA quick_check"));
    if (!s || sqlite3_step(s.st) != SQLITE_ROW) return true;
    return qstrcmp(reinterpret_cast<const char*>(sqlite3_column_text(s.st, 0)), "ok") != 0;
}

tResultadoReconstruccion Reconstruir_Bd_Sqlite(const QString& Fichero) {
    tResultadoReconstruccion r;
    r.Fichero = QDir::toNativeSeparators(Fichero);
    const auto fallo = [&r](const QString& Texto) {
        r.Error = Texto;
        qCWarning(lcReconstruir) << "Rebuild failed:" << Texto;
        return r;
    };
    if (!QFileInfo(Fichero).isFile()) return fallo(QStringLiteral("The file %1 does not exist").arg(r.Fichero));
    {
        // A sound header states the page size and the number of pages: a cut file holds fewer.
        QFile f(Fichero);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray c = f.read(100);
            if (c.size() == 100 && c.startsWith(QByteArray(kCabeceraSqlite, 16))) {
                const auto u = [&c](int i) { return quint32(quint8(c[i])); };
                qint64 pagina = (u(16) << 8) | u(17);
                if (pagina == 1) pagina = 65536;
                const qint64 paginas = qint64((u(28) << 24) | (u(29) << 16) | (u(30) << 8) | u(31));
                if (pagina >= 512 && paginas > 0) r.Parte_Presente = qBound(0.0, double(f.size()) / double(pagina * paginas), 1.0);
            }
        }
    }

    // What to read: the file itself, or a copy with its header mended when that alone is wrong.
    std::vector<tObjeto> objetos;
    QString lectura = Fichero;
    QString copia;
    bool estructura = false;
    {
        tBd bd;
        estructura = Abrir_Lectura(Fichero, bd) && Leer_Estructura(bd.db, objetos);
    }
    if (!estructura) {
        copia = Copia_Con_Cabecera(Fichero);
        tBd bd;
        if (!copia.isEmpty() && Abrir_Lectura(copia, bd) && Leer_Estructura(bd.db, objetos)) {
            estructura = true;
            lectura = copia;
        }
    }
    struct tBorrarCopia {
        QString ruta;
        ~tBorrarCopia() {
            if (!ruta.isEmpty()) QFile::remove(ruta);
        }
    } borrar_copia{copia};

    const QString nuevo = Fichero + QStringLiteral(".rebuilt");
    QFile::remove(nuevo);
    struct tBorrarNuevo {
        QString ruta;
        bool hecho = false;
        ~tBorrarNuevo() {
            if (!hecho) QFile::remove(ruta);
        }
    } borrar_nuevo{nuevo};
    {
        tBd bd;
        if (sqlite3_open_v2(QFile::encodeName(nuevo).constData(), &bd.db,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI, nullptr) != SQLITE_OK)
            return fallo(QStringLiteral("The file %1 cannot be created").arg(QDir::toNativeSeparators(nuevo)));
        Registrar_Funciones_Texto(bd.db);
        QString error;
        if (!Ejecutar(bd.db, QStringLiteral("BEGIN"), &error)) return fallo(error);

        // The tables first, their rows, then indexes, views and triggers over the rows.
        QStringList tablas;
        if (estructura) {
            for (const tObjeto& o : objetos) {
                if (o.Tipo != QLatin1String("table") || o.Sql.isEmpty() || o.Nombre.startsWith(QLatin1String("sqlite_")))
                    continue;
                if (!Ejecutar(bd.db, o.Sql, &error)) return fallo(QStringLiteral("Creating %1: %2").arg(o.Nombre, error));
                tablas << o.Nombre;
            }
        } else {
            // Nothing of the file can be read: the program's own structure, empty.
            for (const QString& s : Sentencias_Crear_Bd(MotorBd::SQLite))
                if (!Ejecutar(bd.db, s, &error)) return fallo(error);
            for (const TablaBd& t : Tablas_Bd()) r.Tablas.push_back({t.Nombre, 0, -1});
        }
        if (estructura) {
            tBd lee;
            if (!Abrir_Lectura(lectura, lee)) return fallo(QStringLiteral("The file %1 cannot be read").arg(r.Fichero));
            for (const QString& t : std::as_const(tablas)) {
                QStringList indices;
                for (const tObjeto& o : objetos)
                    if (o.Tipo == QLatin1String("index") && o.Tabla == t) indices << o.Nombre;
                r.Tablas.push_back(tCopiaTabla(lee.db, bd.db, t).Copiar(indices));
            }
            // Each table's key counter goes on from where it was: a key of a lost record is never
            // handed out again (a loan or a picture may still name it). A table whose counter
            // was never started never had a record, so it has lost none.
            const QHash<QString, qint64> contadores = Contadores_Claves(lee.db, QStringLiteral("main"));
            Aplicar_Contadores(bd.db, contadores, r, true);
            // The structure version the program reads lives in the file's header.
            {
                tSentencia v(lee.db, QStringLiteral("PRAGMA user_version"));
                if (v && sqlite3_step(v.st) == SQLITE_ROW)
                    Ejecutar(bd.db, QStringLiteral("PRAGMA main.user_version = %1").arg(sqlite3_column_int(v.st, 0)));
            }
            for (const tObjeto& o : objetos) {
                if (o.Tipo == QLatin1String("table") || o.Sql.isEmpty()) continue;
                // An index the saved rows cannot satisfy is left out rather than losing them.
                if (!Ejecutar(bd.db, o.Sql, &error))
                    qCWarning(lcReconstruir) << "Not rebuilt:" << o.Nombre << error;
            }
        }
        if (!Ejecutar(bd.db, QStringLiteral("COMMIT"), &error)) return fallo(QStringLiteral("Saving the rows: %1").arg(error));
        if (r.Perdidas()) Completar_Con_Paginas(bd.db, copia.isEmpty() ? Fichero : copia, nuevo, r);
    }
    Sincronizar_Fichero(nuevo);

    // The damaged file and its journals go aside under a name of their own, unchanged.
    const QString apartado =
        Nombre_Libre(Fichero + QLatin1String(SUFIJO_BD_DANADA) + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")));
    if (!Mover(Fichero, apartado)) return fallo(QStringLiteral("The file %1 cannot be moved aside").arg(r.Fichero));
    for (const char* sufijo : {"-journal", "-wal", "-shm"})
        if (QFileInfo::exists(Fichero + QLatin1String(sufijo)))
            Mover(Fichero + QLatin1String(sufijo), apartado + QLatin1String(sufijo));
    QFile::setPermissions(nuevo, QFileInfo(apartado).permissions());
    if (!Mover(nuevo, Fichero)) {
        Mover(apartado, Fichero);
        return fallo(QStringLiteral("The rebuilt file cannot be put in place of %1").arg(r.Fichero));
    }
    borrar_nuevo.hecho = true;
    Sincronizar_Carpeta(QFileInfo(Fichero).absolutePath());
    r.Apartado = QDir::toNativeSeparators(apartado);
    r.Hecha = true;
    return r;
}

QString Informe_Reconstruccion(const tResultadoReconstruccion& R) {
    if (!R.Hecha)
        return QStringLiteral("The database file \"%1\" could not be rebuilt:\r\r%2\r\rThe file has not been changed.")
            .arg(R.Fichero, R.Error);
    qint64 salvadas = 0;
    for (const tFilasTabla& f : R.Tablas) salvadas += f.Salvadas;
    QString t;
    // "Little" speaks of the user's records: a cut that took only the program's own rows (saved
    // layouts, which it makes again) lost nothing of them, and the account below says so.
    if (R.Poco_Salvado() && R.Perdidas_Registros())
        t = salvadas == 0 ? QStringLiteral("Nothing could be saved from the damaged database file \"%1\".\r\r").arg(R.Fichero)
                          : QStringLiteral("Little could be saved from the damaged database file \"%1\": only %2 "
                                           "records came back.\r\r")
                                .arg(R.Fichero)
                                .arg(salvadas);
    t += QStringLiteral("The database file \"%1\" has been rebuilt with every record that could still be read.\r\r"
                        "The damaged file has been kept unchanged as \"%2\".\r\r")
             .arg(R.Fichero, R.Apartado);
    if (!R.Recuperacion.isEmpty())
        t += QStringLiteral("The records on the file's other pages could not be looked for: %1.\r\r").arg(R.Recuperacion);
    // The user's records by kind; of the program's own tables only the saved layouts are worth a
    // word (the fixed lists are written again, the server's tables are not used here).
    QStringList lineas;
    bool disposiciones = false, alguna_leida = false;
    for (const tFilasTabla& f : R.Tablas) {
        if (f.Perdidas == 0) continue;
        const QString titulo = Titulo_Registros(f.Tabla);
        if (titulo.isEmpty()) {
            if (f.Tabla.compare(QLatin1String("BdConfig"), Qt::CaseInsensitive) == 0) disposiciones = true;
            continue;
        }
        if (f.Perdidas > 0 || f.Salvadas > 0 || f.Maximo > 0) alguna_leida = true;
        // How many there were is known from the keys that could still be read; otherwise the
        // key counter says how many there were at most.
        const QString maximo = f.Maximo > 0 ? QStringLiteral(" (there were up to %1)").arg(f.Maximo) : QString();
        if (f.Perdidas > 0)
            lineas << QStringLiteral("%1: %2 of %3 lost").arg(titulo).arg(f.Perdidas).arg(f.Perdidas + f.Salvadas);
        else if (f.Salvadas > 0)
            lineas << QStringLiteral("%1: %2 saved, the others lost%3").arg(titulo).arg(f.Salvadas).arg(maximo);
        else if (f.Maximo > 0)
            lineas << QStringLiteral("%1: all lost%2").arg(titulo, maximo);
        else
            lineas << QStringLiteral("%1: none could be read; how many there were is not known").arg(titulo);
    }
    if (lineas.isEmpty())
        t += QStringLiteral("No record has been lost.");
    else if (!alguna_leida && salvadas == 0)
        t += QStringLiteral("None of the records could be read, and how many there were is not known.");
    else
        t += QStringLiteral("Records lost:\r") + lineas.join(QLatin1Char('\r'));
    if (disposiciones)
        t += QStringLiteral("\r\rSome saved layouts of the lists could not be read: those lists open as they were "
                            "designed.");
    if (R.Sin_Tabla > 0)
        t += QStringLiteral("\r\r%1 more records were found whose kind could not be told; they are not in the rebuilt "
                            "file (the damaged file still holds them).")
                 .arg(R.Sin_Tabla);
    return t;
}
