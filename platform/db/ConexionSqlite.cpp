#include "platform/db/ConexionSqlite.h"

#include "platform/db/CodigosErrorBd.h"
#include "platform/db/Dialecto.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/LogBd.h"
#include "platform/db/TextoEspanol.h"

#include <QDateTime>
#include <QDir>
#include <QRegularExpression>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStorageInfo>
#include <QtEndian>
#include <algorithm>
#include <sqlite3.h>

using namespace CodigosErrorBd;

namespace {
tExcepcionBd Error_Sqlite(sqlite3* db, int rc, const QString& Contexto = QString()) {
    const int ext = db ? sqlite3_extended_errcode(db) : rc;
    const QString mensaje = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(rc));
    int codigo = ERROR_NINGUNO;
    switch (ext & 0xFF) {
        case SQLITE_CONSTRAINT:
            if (ext == SQLITE_CONSTRAINT_UNIQUE || ext == SQLITE_CONSTRAINT_PRIMARYKEY) codigo = ERROR_CLAVE_DUPLICADA;
            break;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: codigo = ERROR_TABLA_BLOQUEADA; break;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH: codigo = ERROR_SIN_PRIVILEGIO; break;
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
        case SQLITE_CANTOPEN: codigo = ERROR_LECTURA; break;
        case SQLITE_IOERR:
        case SQLITE_FULL: codigo = ERROR_ESCRITURA; break;
        default: break;
    }
    return tExcepcionBd(codigo, mensaje, QString(), Contexto, QString::number(ext));
}

tTipoCampo Tipo_Declarado(const char* Declarado, int& Tamano) {
    Tamano = 0;
    if (!Declarado) return tTipoCampo::Desconocido;
    const QByteArray d = QByteArray(Declarado).toUpper().trimmed();
    const int p = d.indexOf('(');
    const QByteArray base = (p < 0 ? d : d.left(p)).trimmed();
    if (base == "VARCHAR" || base == "CHAR" || base == "STRING") {
        if (p >= 0) Tamano = d.mid(p + 1).split(')').value(0).split(',').value(0).trimmed().toInt();
        return tTipoCampo::String;
    }
    if (base == "TEXT" || base == "MEMO" || base == "CLOB") return tTipoCampo::Memo;
    if (base == "INTEGER" || base == "INT") return tTipoCampo::Integer;
    if (base == "SMALLINT") return tTipoCampo::Smallint;
    if (base == "BIGINT") return tTipoCampo::Largeint;
    if (base == "BOOLEAN" || base == "BOOL") return tTipoCampo::Boolean;
    if (base == "DOUBLE" || base == "FLOAT" || base == "REAL") return tTipoCampo::Float;
    if (base == "NUMERIC" || base == "DECIMAL" || base == "CURRENCY" || base == "MONEY") return tTipoCampo::Currency;
    if (base == "DATE") return tTipoCampo::Date;
    if (base == "TIME") return tTipoCampo::Time;
    if (base == "TIMESTAMP" || base == "DATETIME") return tTipoCampo::DateTime;
    if (base == "BLOB") return tTipoCampo::Blob;
    return tTipoCampo::Desconocido;
}

QString Texto16(sqlite3_value* v) {
    const void* p = sqlite3_value_text16(v);
    return QString(reinterpret_cast<const QChar*>(p), sqlite3_value_bytes16(v) / 2);
}

void Funcion_Caso(sqlite3_context* ctx, int, sqlite3_value** argv, bool Mayus) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const QString t = Texto16(argv[0]);
    const QString r = Mayus ? TextoEspanol::Mayusculas(t) : TextoEspanol::Minusculas(t);
    sqlite3_result_text16(ctx, r.utf16(), int(r.size() * 2), SQLITE_TRANSIENT);
}

// The same capitals and small letters on the database's own UTF-8 bytes, for the filters'
// "upper(sTitulo) like ..." that run it on every row: no conversion to UTF-16 and back, no
// QString. The letters the lists know beyond ASCII (á é í ó ú ü ñ and their capitals) are all
// 0xC3 and a second byte 0x20 apart in either case; every other byte is kept as it is, as the
// UTF-16 form keeps every other character.
void Funcion_Caso_Utf8(sqlite3_context* ctx, int, sqlite3_value** argv, bool Mayus) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) { sqlite3_result_null(ctx); return; }
    const auto* t = sqlite3_value_text(argv[0]);
    const int n = sqlite3_value_bytes(argv[0]);
    if (!t) { sqlite3_result_null(ctx); return; }
    auto* r = static_cast<unsigned char*>(sqlite3_malloc(n + 1));
    if (!r) { sqlite3_result_error_nomem(ctx); return; }
    // Second bytes after 0xC3: á é í ó ú ü ñ (small) and Á É Í Ó Ú Ü Ñ (capital).
    static constexpr unsigned char kPequenas[] = {0xA1, 0xA9, 0xAD, 0xB3, 0xBA, 0xBC, 0xB1};
    const unsigned char desde = Mayus ? 'a' : 'A';
    const int cambio = Mayus ? -32 : 32;
    for (int i = 0; i < n; ++i) {
        unsigned char c = t[i];
        if (c >= desde && c < desde + 26) {
            c = static_cast<unsigned char>(c + cambio);
        } else if (c == 0xC3 && i + 1 < n) {
            r[i] = c;
            unsigned char d = t[++i];
            for (unsigned char p : kPequenas) {
                if (Mayus && d == p) { d = static_cast<unsigned char>(d - 0x20); break; }
                if (!Mayus && d == p - 0x20) { d = static_cast<unsigned char>(d + 0x20); break; }
            }
            c = d;
        }
        r[i] = c;
    }
    r[n] = 0;
    sqlite3_result_text(ctx, reinterpret_cast<const char*>(r), n, sqlite3_free);
}

int Colacion_Sin_Caso(void*, int n1, const void* a, int n2, const void* b) {
    return TextoEspanol::Comparar_Orden(QStringView(reinterpret_cast<const char16_t*>(a), n1 / 2),
                                           QStringView(reinterpret_cast<const char16_t*>(b), n2 / 2));
}

// The UTF-16 code units SQLite makes of N bytes of UTF-8 text when it hands them to a UTF-16
// function, byte sequences that are not UTF-8 included (a lead byte takes every continuation
// byte after it; a value below 0x80, a surrogate or a non-character becomes U+FFFD; a value past
// U+FFFF is written as two units, masked as the engine masks them), into Salida (room for N
// units: a unit never takes less than a byte); how many.
int Unidades_Utf16_Sqlite(const unsigned char* T, int N, char16_t* Salida) {
    static constexpr unsigned char kPrimero[] = {
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
        0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x1d, 0x1e, 0x1f,
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0a, 0x0b, 0x0c, 0x0d, 0x0e, 0x0f,
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x00, 0x01, 0x02, 0x03, 0x00, 0x01, 0x00, 0x00};
    const unsigned char* fin = T + N;
    int k = 0;
    while (T < fin) {
        quint32 c = *T++;
        if (c < 0x80) {
            Salida[k++] = char16_t(c);
            continue;
        }
        if (c >= 0xC0) {
            c = kPrimero[c - 0xC0];
            while (T < fin && (*T & 0xC0) == 0x80) c = (c << 6) + (0x3F & *T++);
            if (c < 0x80 || (c & 0xFFFFF800) == 0xD800 || (c & 0xFFFFFFFE) == 0xFFFE) c = 0xFFFD;
        }
        if (c <= 0xFFFF) {
            Salida[k++] = char16_t(c);
        } else {
            Salida[k++] = char16_t(((0xD8 + (((c - 0x10000) >> 18) & 0x03)) << 8) |
                                   (((c >> 10) & 0x3F) + (((c - 0x10000) >> 10) & 0xC0)));
            Salida[k++] = char16_t(((0xDC + ((c >> 8) & 0x03)) << 8) | (c & 0xFF));
        }
    }
    return k;
}

// TEVO_NOCASE on the database's own UTF-8 text: the order of the UTF-16 form exactly (the same
// comparison on the units the engine would have made), without the engine converting both texts
// and keeping the copies at every comparison, which made a list sorted by title under a filter
// spend more on its comparisons than on reading its rows.
int Colacion_Sin_Caso_Utf8(void*, int n1, const void* a, int n2, const void* b) {
    constexpr int kCorto = 256;
    char16_t corto_a[kCorto], corto_b[kCorto];
    std::unique_ptr<char16_t[]> largo_a, largo_b;
    char16_t* ua = corto_a;
    char16_t* ub = corto_b;
    if (n1 > kCorto) ua = (largo_a = std::make_unique<char16_t[]>(size_t(n1))).get();
    if (n2 > kCorto) ub = (largo_b = std::make_unique<char16_t[]>(size_t(n2))).get();
    const int ka = Unidades_Utf16_Sqlite(static_cast<const unsigned char*>(a), n1, ua);
    const int kb = Unidades_Utf16_Sqlite(static_cast<const unsigned char*>(b), n2, ub);
    return TextoEspanol::Comparar_Orden(QStringView(ua, ka), QStringView(ub, kb));
}

QString Texto_Fecha_Hora(const QDateTime& d) {
    return d.toString(d.time().msec() ? QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz") : QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void Enlazar(sqlite3* db, sqlite3_stmt* st, const QVariantList& Parametros) {
    for (int i = 0; i < Parametros.size(); ++i) {
        const QVariant& v = Parametros[i];
        const int n = i + 1;
        int rc;
        if (v.isNull()) {
            rc = sqlite3_bind_null(st, n);
        } else {
            switch (v.metaType().id()) {
                case QMetaType::Bool: rc = sqlite3_bind_int(st, n, v.toBool() ? 1 : 0); break;
                case QMetaType::Int:
                case QMetaType::UInt:
                case QMetaType::LongLong:
                case QMetaType::ULongLong:
                case QMetaType::Short:
                case QMetaType::UShort: rc = sqlite3_bind_int64(st, n, v.toLongLong()); break;
                case QMetaType::Double:
                case QMetaType::Float: rc = sqlite3_bind_double(st, n, v.toDouble()); break;
                case QMetaType::QByteArray: {
                    const QByteArray b = v.toByteArray();
                    rc = sqlite3_bind_blob(st, n, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                    break;
                }
                default: {
                    QString t;
                    if (v.metaType().id() == QMetaType::QDate) t = v.toDate().toString(Qt::ISODate);
                    else if (v.metaType().id() == QMetaType::QTime) t = v.toTime().toString(QStringLiteral("HH:mm:ss"));
                    else if (v.metaType().id() == QMetaType::QDateTime) t = Texto_Fecha_Hora(v.toDateTime());
                    else t = v.toString();
                    rc = sqlite3_bind_text16(st, n, t.utf16(), int(t.size() * 2), SQLITE_TRANSIENT);
                }
            }
        }
        if (rc != SQLITE_OK) throw Error_Sqlite(db, rc);
    }
}

// Puts column i of the current row into the row: numbers, booleans and nulls as values at once
// (they cost nothing to make), texts, blobs and dates as bytes copied into the reader's block,
// made into a value when the column is first asked for.
// Ahora: the value is made at once (a statement of one column: its value is always wanted, and
// keeping it waiting would only copy its bytes once more).
void Leer_Valor(sqlite3_stmt* st, int i, tTipoCampo Tipo, tFila& Fila, tBloqueFilas& Bloque, size_t Primera, bool Ahora) {
    const int t = sqlite3_column_type(st, i);
    if (t == SQLITE_NULL) return;  // the row starts with nulls
    auto bytes = [&](tFila::tClase Clase, const void* p) {
        const int n = sqlite3_column_bytes(st, i);
        const qint64 largo = p ? n : (Clase == tFila::Blob ? -1 : 0);
        if (Ahora || size_t(i) >= tFila::kPendientes) {
            Fila[size_t(i)] = tFila::Valor_Bytes(Clase, static_cast<const char*>(p), largo);
            return;
        }
        tValorPendiente& v = Bloque.Celdas[Primera + size_t(i)];
        v.Desde = quint32(Bloque.Bytes.size());
        v.Largo = qint32(largo);
        v.Clase = quint8(Clase);
        if (n > 0) Bloque.Bytes.append(static_cast<const char*>(p), size_t(n));
        Fila.Pendiente(size_t(i));
    };
    switch (Tipo) {
        case tTipoCampo::Boolean: Fila[size_t(i)] = QVariant(sqlite3_column_int64(st, i) != 0); return;
        case tTipoCampo::Date:
        case tTipoCampo::Time:
        case tTipoCampo::DateTime: {
            if (t != SQLITE_TEXT) break;
            const tFila::tClase c = Tipo == tTipoCampo::Date   ? tFila::Fecha
                                    : Tipo == tTipoCampo::Time ? tFila::Hora
                                                               : tFila::FechaHora;
            bytes(c, sqlite3_column_text(st, i));
            return;
        }
        case tTipoCampo::Currency:
        case tTipoCampo::Float: Fila[size_t(i)] = QVariant(sqlite3_column_double(st, i)); return;
        default: break;
    }
    switch (t) {
        case SQLITE_INTEGER: Fila[size_t(i)] = QVariant(qint64(sqlite3_column_int64(st, i))); return;
        case SQLITE_FLOAT: Fila[size_t(i)] = QVariant(sqlite3_column_double(st, i)); return;
        case SQLITE_BLOB: bytes(tFila::Blob, sqlite3_column_blob(st, i)); return;
        default: bytes(tFila::Texto, sqlite3_column_text(st, i)); return;
    }
}

// The columns of a prepared statement as the engine describes them.
std::shared_ptr<const std::vector<tColumna>> Columnas_Sentencia(sqlite3_stmt* st) {
    auto c = std::make_shared<std::vector<tColumna>>(size_t(sqlite3_column_count(st)));
    for (size_t i = 0; i < c->size(); ++i) {
        (*c)[i].Nombre = QString::fromUtf8(sqlite3_column_name(st, int(i)));
        (*c)[i].Tipo = Tipo_Declarado(sqlite3_column_decltype(st, int(i)), (*c)[i].Tamano);
    }
    return c;
}
}  // namespace

// Kept statements, least recently given back first. Each text is kept once: a second statement
// of the same text (two results of one list open at once) is finalized when given back.
struct tConexionSqlite::tSentenciasGuardadas {
    // A few lists are open at once in a window (the list, its lookups, a twin); a statement
    // with values written into its text would only push the others out.
    static constexpr size_t kMaximo = 16;
    struct tGuardada {
        QString Sql;
        sqlite3_stmt* Sentencia;
        std::shared_ptr<const std::vector<tColumna>> Columnas;  // null: to be read again
        int Repreparada;  // the engine's count of new preparations of the statement
    };
    std::vector<tGuardada> Guardadas;
    // Counts up whenever the kept statements are dropped: a statement taken before comes back
    // with columns that may be stale, and is finalized then.
    quint64 Epoca = 0;

    ~tSentenciasGuardadas() { Vaciar(); }
    void Vaciar() {
        for (const tGuardada& g : Guardadas) sqlite3_finalize(g.Sentencia);
        Guardadas.clear();
        ++Epoca;
    }
    // Repreparada: the statement's count of new preparations when its columns were read.
    void Devolver(const QString& Sql, sqlite3_stmt* St, std::shared_ptr<const std::vector<tColumna>> Columnas,
                  int Repreparada, quint64 Tomada) {
        if (Tomada != Epoca) {
            sqlite3_finalize(St);
            return;
        }
        // Another reader may take it at once: nothing of this one's reading or values is left.
        sqlite3_reset(St);
        sqlite3_clear_bindings(St);
        for (const tGuardada& g : Guardadas)
            if (g.Sql == Sql) {
                sqlite3_finalize(St);
                return;
            }
        if (Guardadas.size() >= kMaximo) {
            sqlite3_finalize(Guardadas.front().Sentencia);
            Guardadas.erase(Guardadas.begin());
        }
        // Prepared anew by the engine as it ran (the schema changed through another connection):
        // the columns read before may not be its columns any more.
        const int r = sqlite3_stmt_status(St, SQLITE_STMTSTATUS_REPREPARE, 0);
        if (r != Repreparada) Columnas.reset();
        Guardadas.push_back({Sql, St, std::move(Columnas), r});
    }
};

namespace {
class tLectorSqlite : public tLectorFilas {
   public:
    // Guardadas: where the statement goes back to when the reader is done (nothing: it is
    // finalized).
    tLectorSqlite(sqlite3* db, sqlite3_stmt* st, std::shared_ptr<const std::vector<tColumna>> Columnas,
                  std::weak_ptr<tConexionSqlite::tSentenciasGuardadas> Guardadas, QString Sql)
        : m_db(db), m_st(st), m_columnas_compartidas(Columnas ? std::move(Columnas) : Columnas_Sentencia(st)),
          m_columnas(*m_columnas_compartidas), m_guardadas(std::move(Guardadas)), m_sql(std::move(Sql)) {
        if (auto g = m_guardadas.lock()) m_epoca = g->Epoca;
        m_repreparada = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    }
    ~tLectorSqlite() override {
        // The connection may be gone (a result kept after its database closed): then the
        // statement is finalized here, and the engine closes the connection with it.
        if (auto g = m_guardadas.lock()) g->Devolver(m_sql, m_st, std::move(m_columnas_compartidas), m_repreparada, m_epoca);
        else sqlite3_finalize(m_st);
    }
    const std::vector<tColumna>& Columnas() const override { return m_columnas; }
    bool Siguiente(tFila& Fila) override {
        if (m_fin) return false;
        const int rc = sqlite3_step(m_st);
        if (rc == SQLITE_DONE) {
            m_fin = true;
            sqlite3_reset(m_st);  // gives the read lock back at once
            return false;
        }
        if (rc != SQLITE_ROW) throw Error_Sqlite(m_db, rc);
        // A new block once this one is full, so that rows long gone free their bytes; a row
        // keeps only its own block alive.
        if (!m_bloque || qsizetype(m_bloque->Bytes.size()) >= kBloque || m_bloque->Celdas.size() >= kCeldas) {
            m_bloque = tBloqueFilas::Nuevo(8192, std::min<size_t>(kCeldas, 128 * m_columnas.size()));
        }
        const size_t primera = m_bloque->Celdas.size();
        m_bloque->Celdas.resize(primera + std::min(m_columnas.size(), tFila::kPendientes));
        Fila.Empezar(m_columnas.size(), m_bloque, primera);
        const bool ahora = m_columnas.size() == 1;
        for (size_t i = 0; i < m_columnas.size(); ++i)
            Leer_Valor(m_st, int(i), m_columnas[i].Tipo, Fila, *m_bloque, primera, ahora);
        return true;
    }
    qint64 Saltar(qint64 N) {
        qint64 n = 0;
        while (n < N && !m_fin) {
            const int rc = sqlite3_step(m_st);
            if (rc == SQLITE_DONE) {
                m_fin = true;
                sqlite3_reset(m_st);
                break;
            }
            if (rc != SQLITE_ROW) throw Error_Sqlite(m_db, rc);
            ++n;
        }
        return n;
    }

   private:
    sqlite3* m_db;
    sqlite3_stmt* m_st;
    std::shared_ptr<const std::vector<tColumna>> m_columnas_compartidas;
    const std::vector<tColumna>& m_columnas;
    std::weak_ptr<tConexionSqlite::tSentenciasGuardadas> m_guardadas;
    QString m_sql;
    quint64 m_epoca = 0;
    int m_repreparada = 0;
    bool m_fin = false;
    static constexpr qsizetype kBloque = 32 * 1024;
    static constexpr size_t kCeldas = 4096;
    std::shared_ptr<tBloqueFilas> m_bloque;  // where the rows' texts wait
};

sqlite3_stmt* Preparar(sqlite3* db, const QString& Sql) {
    sqlite3_stmt* st = nullptr;
    const QByteArray u = Sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, nullptr);
    if (rc != SQLITE_OK) throw Error_Sqlite(db, rc);
    return st;
}

bool Ordena_En_Temporal(sqlite3* Db, const QString& Sql) {
    // Without an ORDER BY there is no order for the engine to sort into a b-tree: no need to
    // have the statement planned twice to learn that.
    static const QRegularExpression orden(QStringLiteral("\\border\\s+by\\b"), QRegularExpression::CaseInsensitiveOption);
    if (!Sql.contains(orden)) return false;
    if (Dialecto::Tiene_Limit(Sql)) return false;
    sqlite3_stmt* st = nullptr;
    const QByteArray u = QByteArrayLiteral("EXPLAIN QUERY PLAN ") + Sql.toUtf8();
    if (sqlite3_prepare_v2(Db, u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;  // the statement's own preparation reports the error
    }
    bool ordena = false;
    const int detalle = sqlite3_column_count(st) - 1;
    while (!ordena && detalle >= 0 && sqlite3_step(st) == SQLITE_ROW) {
        const QByteArray d(reinterpret_cast<const char*>(sqlite3_column_text(st, detalle)));
        ordena = d.contains("TEMP B-TREE FOR") && d.contains("ORDER BY");
    }
    sqlite3_finalize(st);
    return ordena;
}
}  // namespace

// The most of a file read mapped: a database past it reads its further pages as before.
static constexpr qint64 kMapaMaximo = qint64(1) << 30;

// Whether the file lies on a disk of this machine whose file system a read error of a mapped
// file cannot come from in normal use (a share that drops, a stick pulled out): there a read
// error stops the program at once instead of reaching the user as an error, so those are left
// to plain reads.
static bool Disco_Fijo(const QString& Fichero) {
#ifdef Q_OS_LINUX
    const QStorageInfo info(QFileInfo(Fichero).absolutePath());
    if (!info.isValid() || info.isReadOnly()) return false;
    static const QByteArrayList locales{"ext2", "ext3", "ext4", "xfs", "btrfs", "f2fs", "zfs", "jfs", "tmpfs"};
    return locales.contains(info.fileSystemType().toLower());
#else
    Q_UNUSED(Fichero);
    return false;
#endif
}

void Leer_Mapeado(sqlite3* Db, const QString& Fichero) {
    if (Db && Disco_Fijo(Fichero))
        sqlite3_exec(Db, QStringLiteral("PRAGMA mmap_size = %1").arg(kMapaMaximo).toUtf8().constData(), nullptr, nullptr, nullptr);
}

QString Super_Diario_Sqlite(const QString& Fichero) {
    // The record ends the journal: the name, its length, a checksum and the journal's magic (the
    // numbers big-endian). The engine reads it without regard to what comes before; so does this,
    // and the checksum is not looked at: a name whatever its checksum is reason enough to stop.
    static const QByteArray magia = QByteArray::fromHex("d9d505f920a163d7");
    constexpr qint64 kMaximoNombre = 65536;  // far longer than any path the engine takes
    QFile f(Fichero + QStringLiteral("-journal"));
    if (!f.open(QIODevice::ReadOnly)) return {};
    const qint64 tamano = f.size();
    if (tamano < 17 || !f.seek(tamano - 16)) return {};
    const QByteArray cola = f.read(16);
    if (cola.size() != 16 || cola.mid(8) != magia) return {};
    const qint64 largo = qFromBigEndian<quint32>(cola.constData());
    if (largo == 0 || largo > kMaximoNombre || largo > tamano - 16 || !f.seek(tamano - 16 - largo)) return {};
    QByteArray nombre = f.read(largo);
    // The engine takes the name up to its first zero byte.
    const qsizetype cero = nombre.indexOf('\0');
    if (cero >= 0) nombre.truncate(cero);
    return QFile::decodeName(nombre);
}

tConexionSqlite::tConexionSqlite(const QString& Fichero, int Espera_Ms, bool Crear) : m_fichero(Fichero) {
    // Opening rolls a hot journal back, and rolling back a journal that names a super-journal
    // deletes that file: a data folder from elsewhere could name any file the user may write.
    // The journal is left where it is for the user to look at; nothing is opened.
    const QString super = Super_Diario_Sqlite(Fichero);
    if (!super.isEmpty())
        throw tExcepcionBd(ERROR_NINGUNO,
                           QStringLiteral("The journal \"%1-journal\" beside the database names another file, \"%2\", "
                                          "that the database engine would delete. This program never writes such a "
                                          "journal: move it out of the data folder to open the data.")
                               .arg(QDir::toNativeSeparators(Fichero), super),
                           QString(), QStringLiteral("Opening the database file \"%1\"").arg(QDir::toNativeSeparators(Fichero)));
    // A connection is only ever used by the thread that opened it: without the connection's own
    // mutex, each step and each column read no longer locks and unlocks it (a third of what
    // reading a row cost besides the engine's own work).
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX | (Crear ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2(Fichero.toUtf8().constData(), &m_db, flags, nullptr);
    if (rc != SQLITE_OK) {
        tExcepcionBd e = Error_Sqlite(m_db, rc, QStringLiteral("Opening the database file \"%1\"").arg(Fichero));
        sqlite3_close(m_db);
        m_db = nullptr;
        throw e;
    }
    sqlite3_extended_result_codes(m_db, 1);
    sqlite3_busy_timeout(m_db, Espera_Ms);
    Registrar_Funciones_Texto(m_db);
    Instalar_Seguimiento();
    try {
        Ejecutar(QStringLiteral("PRAGMA case_sensitive_like = ON"));
        Leer_Mapeado(m_db, Fichero);
        // A file that is not a database shows here, not at the first dataset; the message names
        // the file, so that the user knows which one the repair is about.
        Ejecutar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    } catch (const tExcepcionBd& e) {
        sqlite3_close(m_db);
        m_db = nullptr;
        throw e.Con_Contexto(QStringLiteral("Opening the database file \"%1\"").arg(QDir::toNativeSeparators(Fichero)));
    } catch (...) {
        sqlite3_close(m_db);
        m_db = nullptr;
        throw;
    }
    qCDebug(lcBd) << "SQLite opened" << Fichero;
}

void Registrar_Funciones_Texto(sqlite3* Bd) {
    // like_ascii_sin_caso(pattern, text[, escape]): the engine's own LIKE matcher without regard to
    // the case of A to Z, which the connection's LIKE operator no longer reaches (it compares
    // case). The lists' text filters use it as the quick first pass that leaves out most texts.
    const auto like_ascii = [](sqlite3_context* c, int n, sqlite3_value** v) {
        const auto* patron = reinterpret_cast<const char*>(sqlite3_value_text(v[0]));
        const auto* texto = reinterpret_cast<const char*>(sqlite3_value_text(v[1]));
        unsigned escape = 0;
        if (n == 3) {
            const auto* e = reinterpret_cast<const char*>(sqlite3_value_text(v[2]));
            if (!e || !e[0] || e[1] || (static_cast<unsigned char>(e[0]) & 0x80)) {
                sqlite3_result_error(c, "ESCAPE expression must be a single ASCII character", -1);
                return;
            }
            escape = static_cast<unsigned char>(e[0]);
        }
        if (!patron || !texto) return;  // NULL, as LIKE gives
        sqlite3_result_int(c, sqlite3_strlike(patron, texto, escape) == 0);
    };
    const int fl = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(Bd, "like_ascii_sin_caso", 2, fl, nullptr, like_ascii, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(Bd, "like_ascii_sin_caso", 3, fl, nullptr, like_ascii, nullptr, nullptr, nullptr);
    const int f = SQLITE_UTF16 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(
        Bd, "upper", 1, f, nullptr, [](sqlite3_context* c, int n, sqlite3_value** v) { Funcion_Caso(c, n, v, true); },
        nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(
        Bd, "lower", 1, f, nullptr, [](sqlite3_context* c, int n, sqlite3_value** v) { Funcion_Caso(c, n, v, false); },
        nullptr, nullptr, nullptr);
    // The engine calls the form whose text needs no conversion: on a UTF-8 database, this one.
    const int f8 = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    sqlite3_create_function_v2(
        Bd, "upper", 1, f8, nullptr, [](sqlite3_context* c, int n, sqlite3_value** v) { Funcion_Caso_Utf8(c, n, v, true); },
        nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(
        Bd, "lower", 1, f8, nullptr, [](sqlite3_context* c, int n, sqlite3_value** v) { Funcion_Caso_Utf8(c, n, v, false); },
        nullptr, nullptr, nullptr);
    sqlite3_create_collation_v2(Bd, "TEVO_NOCASE", SQLITE_UTF16, nullptr, Colacion_Sin_Caso, nullptr);
    sqlite3_create_collation_v2(Bd, "TEVO_NOCASE", SQLITE_UTF8, nullptr, Colacion_Sin_Caso_Utf8, nullptr);
}

tConexionSqlite::~tConexionSqlite() {
    m_sentencias.reset();  // finalized before the connection closes
    for (sqlite3_stmt* st : std::as_const(m_preparadas)) sqlite3_finalize(st);
    if (m_db) sqlite3_close_v2(m_db);
}

qint64 tConexionSqlite::Ejecutar(const QString& Sql, const QVariantList& Parametros) {
    qCDebug(lcBd).noquote() << "SQLite:" << Sql;
    // Any statement run here may write or end a transaction (even a ROLLBACK, which SQLite calls
    // read-only, changes what a running statement would give on).
    Acabar_Lecturas();
    Olvidar_Sentencias_Si_Estructura(Sql);
    sqlite3_stmt* st = Preparar(m_db, Sql);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guarda(st, sqlite3_finalize);
    return Correr(Sql, st, Parametros);
}

qint64 tConexionSqlite::Ejecutar_Preparada(const QString& Sql, const QVariantList& Parametros) {
    qCDebug(lcBd).noquote() << "SQLite (kept):" << Sql;
    Acabar_Lecturas();
    auto i = m_preparadas.constFind(Sql);
    if (i == m_preparadas.constEnd()) {
        // A handful of texts at most: a caller that makes ever new ones has none kept for long.
        if (m_preparadas.size() >= 8) {
            for (sqlite3_stmt* st : std::as_const(m_preparadas)) sqlite3_finalize(st);
            m_preparadas.clear();
        }
        i = m_preparadas.insert(Sql, Preparar(m_db, Sql));
    }
    return Correr(Sql, i.value(), Parametros);
}

qint64 tConexionSqlite::Correr(const QString& Sql, sqlite3_stmt* st, const QVariantList& Parametros) {
    // A kept statement starts again from its beginning, without the values of its last run.
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    const auto reiniciar = qScopeGuard([st] { sqlite3_reset(st); });
    Enlazar(m_db, st, Parametros);
    Empezar_Seguimiento();
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    }
    if (rc != SQLITE_DONE) {
        const tExcepcionBd e = Error_Sqlite(m_db, rc);
        Terminar_Seguimiento(Sql, st, false);
        throw e;
    }
    Terminar_Seguimiento(Sql, st, true);
    return sqlite3_changes64(m_db);
}

std::unique_ptr<tLectorFilas> tConexionSqlite::Abrir_Lector(const QString& Sql, const QVariantList& Parametros,
                                                             qint64 Desde, qint64) {
    QString sql = Sql;
    QVariantList p = Parametros;
    if (Desde > 0) {
        // SQLite skips the first rows without building them; the statement then streams on.
        sql = Dialecto::Tiene_Limit(Sql) ? QStringLiteral("SELECT * FROM (%1) LIMIT -1 OFFSET ?").arg(Sql)
                                         : Sql + QStringLiteral(" LIMIT -1 OFFSET ?");
        p << Desde;
    }
    qCDebug(lcBd).noquote() << "SQLite rows from" << Desde << ":" << sql;
    std::shared_ptr<const std::vector<tColumna>> columnas;
    sqlite3_stmt* st = Tomar_Sentencia(sql, columnas);
    const bool lee = sqlite3_stmt_readonly(st);
    try {
        // Rows given by a statement that writes (an INSERT ... RETURNING, a PRAGMA that sets).
        if (!lee) Acabar_Lecturas();
        Enlazar(m_db, st, p);
    } catch (...) {
        sqlite3_finalize(st);
        throw;
    }
    // Only selects are kept: a statement that writes runs once where it is written.
    return std::make_unique<tLectorSqlite>(m_db, st, std::move(columnas),
                                           lee ? std::weak_ptr<tSentenciasGuardadas>(m_sentencias)
                                               : std::weak_ptr<tSentenciasGuardadas>(),
                                           lee ? sql : QString());
}

sqlite3_stmt* tConexionSqlite::Tomar_Sentencia(const QString& Sql, std::shared_ptr<const std::vector<tColumna>>& Columnas) {
    Columnas.reset();
    if (!m_sentencias) m_sentencias = std::make_shared<tSentenciasGuardadas>();
    auto& g = m_sentencias->Guardadas;
    for (auto it = g.rbegin(); it != g.rend(); ++it) {
        if (it->Sql != Sql) continue;
        sqlite3_stmt* st = it->Sentencia;
        // Prepared again by the engine since its columns were read (the schema changed through
        // another connection): its columns are read again.
        if (it->Columnas && sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0) == it->Repreparada)
            Columnas = it->Columnas;
        g.erase(std::next(it).base());
        return st;
    }
    return Preparar(m_db, Sql);
}

void tConexionSqlite::Olvidar_Sentencias_Si_Estructura(const QString& Sql) {
    // SQLite prepares a kept statement again when it next runs after such a change, but the
    // columns its reader hands out are read before that: a new column would be missing from
    // them. A rollback may undo a change of the schema.
    static const QRegularExpression estructura(QStringLiteral(R"(^\s*(?:create|drop|alter|rollback)\b)"),
                                               QRegularExpression::CaseInsensitiveOption);
    if (m_sentencias && !m_sentencias->Guardadas.empty() && estructura.match(Sql).hasMatch()) m_sentencias->Vaciar();
}

int tConexionSqlite::Sentencias_Guardadas() const { return m_sentencias ? int(m_sentencias->Guardadas.size()) : 0; }

QVariant tConexionSqlite::Insertar(const QString& Sql, const QVariantList& Parametros, const QString&) {
    Ejecutar(Sql, Parametros);
    return QVariant(qint64(sqlite3_last_insert_rowid(m_db)));
}

QStringList tConexionSqlite::Tablas() {
    QStringList r;
    for (const tFila& f : Consultar(QStringLiteral(
             "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY name")))
        r << f[0].toString();
    return r;
}

bool tConexionSqlite::En_Transaccion() const { return m_db && !sqlite3_get_autocommit(m_db); }

bool tConexionSqlite::Ordena_En_Temporal(const QString& Sql) {
    // The plan changes only with the file: an index made or dropped, a reindex, a restore. The
    // file's data version moves with every such change (and with any other write; a change by
    // another connection shows once this one has read since), and the answers are asked again.
    // A late answer costs only speed: the rows are the same either way.
    unsigned int version = 0;
    if (sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &version) != SQLITE_OK) return ::Ordena_En_Temporal(m_db, Sql);
    if (version != m_version_planes) {
        m_planes.clear();
        m_version_planes = version;
    }
    auto it = m_planes.constFind(Sql);
    if (it != m_planes.constEnd()) return *it;
    if (m_planes.size() >= 256) m_planes.clear();  // a bound: texts with values written into them
    const bool ordena = ::Ordena_En_Temporal(m_db, Sql);
    m_planes.insert(Sql, ordena);
    return ordena;
}

bool Ordena_En_Temporal_Sqlite(tConexion& Conexion, const QString& Sql) {
    auto* c = dynamic_cast<tConexionSqlite*>(&Conexion);
    return c && c->Ordena_En_Temporal(Sql);
}

qint64 Saltar_Filas_Sqlite(tLectorFilas& Lector, qint64 N) {
    auto* l = dynamic_cast<tLectorSqlite*>(&Lector);
    return l ? l->Saltar(N) : -1;
}

// ---- Rows written, as SQLite's update hook reports them

void tConexionSqlite::Instalar_Seguimiento() {
    sqlite3_update_hook(m_db, &tConexionSqlite::Hook_Fila, this);
    // Called for a ROLLBACK and for a transaction SQLite rolls back itself after an error; a
    // rollback to a savepoint is not reported here, its statement's text tells.
    sqlite3_rollback_hook(m_db, [](void* Yo) { static_cast<tConexionSqlite*>(Yo)->m_rollback = true; }, this);
    m_cambios_totales = sqlite3_total_changes64(m_db);
}

void tConexionSqlite::Hook_Fila(void* Yo, int Operacion, const char*, const char* Tabla, long long Rowid) {
    auto* c = static_cast<tConexionSqlite*>(Yo);
    if (c->m_hook_desbordado) return;
    if (c->m_filas_hook.size() >= kMaximoFilasSeguidas) {
        c->m_hook_desbordado = true;
        c->m_filas_hook.clear();
        return;
    }
    const tFilaEscrita::tOperacion op = Operacion == SQLITE_INSERT   ? tFilaEscrita::Insercion
                                        : Operacion == SQLITE_DELETE ? tFilaEscrita::Borrado
                                                                     : tFilaEscrita::Cambio;
    // A table of another schema (temp) is told by its name only: a list reading a table of that
    // name counts it as its own, which can only drop what it kept.
    c->m_filas_hook.push_back({op, QString::fromUtf8(Tabla), qint64(Rowid)});
}

void tConexionSqlite::Empezar_Seguimiento() {
    // Rows written since the last statement run here (a writing statement read through a
    // reader) were never followed: the next write is not vouched for (the mark stays until a
    // statement that writes takes it).
    if (!m_filas_hook.empty() || sqlite3_total_changes64(m_db) != m_cambios_totales) m_hook_desbordado = true;
    m_filas_hook.clear();
    m_rollback = false;
    m_sin_transaccion = sqlite3_get_autocommit(m_db) != 0;
}

void tConexionSqlite::Terminar_Seguimiento(const QString& Sql, sqlite3_stmt* St, bool Ok) {
    const qint64 total = sqlite3_total_changes64(m_db);
    const qint64 cambios = total - m_cambios_totales;
    m_cambios_totales = total;
    static const QRegularExpression primera(QStringLiteral("^\\s*(\\w+)"));
    const QString verbo = primera.match(Sql).captured(1).toUpper();
    // SQLite calls ROLLBACK TO read-only, but rows read before it may hold what it undid. A
    // statement that fails outside a transaction has its own transaction rolled back (and the
    // hook told): that undoes only what the statement itself wrote.
    const bool propia = m_sin_transaccion && !Ok && m_filas_hook.empty() && cambios == 0;
    const bool deshace = (m_rollback && !propia) || verbo == QLatin1String("ROLLBACK");
    // A failed statement's own rows are undone by SQLite, unless it reported some (a statement
    // that failed part-way, or one whose conflict clause keeps rows written before the failure).
    const bool escribe = Ok ? !sqlite3_stmt_readonly(St) || deshace : deshace || cambios != 0 || !m_filas_hook.empty();
    if (escribe) {
        Nueva_Generacion();
        // REPLACE (a statement's, or an upsert's) deletes rows no hook reports; DDL changes
        // what statements mean; anything else but the three plain writes is not followed.
        static const QRegularExpression reemplaza(QStringLiteral("\\b(replace|conflict)\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
        const bool conocida = Ok && !deshace && !m_hook_desbordado &&
                              (verbo == QLatin1String("INSERT") || verbo == QLatin1String("UPDATE") ||
                               verbo == QLatin1String("DELETE")) &&
                              !Sql.contains(reemplaza) && cambios == qint64(m_filas_hook.size());
        m_escrituras.push_back({Generacion(), conocida, conocida ? std::move(m_filas_hook) : std::vector<tFilaEscrita>{}});
        if (m_escrituras.size() > 256) m_escrituras.pop_front();
        m_hook_desbordado = false;
    }
    m_filas_hook.clear();
    m_rollback = false;
}

bool tConexionSqlite::Filas_Escritas(quint64 Desde, quint64 Hasta, std::vector<tFilaEscrita>& Filas) {
    Filas.clear();
    if (Hasta < Desde || Hasta > Generacion()) return false;
    if (Hasta == Desde) return true;
    // Each write here moved the generation by one and was remembered with it; a generation
    // moved by anyone else (a transaction object rolling back) has no write remembered.
    auto it = std::lower_bound(m_escrituras.begin(), m_escrituras.end(), Desde + 1,
                               [](const tEscrituraSeguida& E, quint64 G) { return E.Generacion < G; });
    for (quint64 g = Desde + 1; g <= Hasta; ++g, ++it) {
        if (it == m_escrituras.end() || it->Generacion != g || !it->Conocida) return false;
        Filas.insert(Filas.end(), it->Filas.begin(), it->Filas.end());
    }
    if (Filas.empty()) return true;
    try {
        // Rows no hook reports, or reported under a name no list's statement shows: those of a
        // trigger on a table written, a REPLACE constraint's deletions in one, a foreign key's
        // actions, and any view's (a list reading one reads tables it does not name). A trigger
        // or constraint of a table nobody wrote cannot have acted: the file's name links keep
        // triggers on other catalogues' tables, and writes to the books are still vouched for.
        QStringList tablas;
        for (const tFilaEscrita& f : Filas) {
            const QString t = f.Tabla.toLower();
            if (!tablas.contains(t)) tablas << t;
        }
        tablas.sort();
        // A list following a post asks this a few times over the same writes: the answer holds
        // until the next write here or anywhere in the file (which moves the file's data
        // version), and every write it vouches for came before it was given.
        unsigned int version = 0;
        const bool con_version = sqlite3_file_control(m_db, "main", SQLITE_FCNTL_DATA_VERSION, &version) == SQLITE_OK;
        if (con_version && m_ajeno.Valido && m_ajeno.Generacion == Generacion() && m_ajeno.Version == version &&
            m_ajeno.Tablas == tablas) {
            if (m_ajeno.Ajeno) Filas.clear();
            return !m_ajeno.Ajeno;
        }
        QStringList marcas;
        QVariantList valores;
        for (const QString& t : std::as_const(tablas)) {
            marcas << QStringLiteral("?");
            valores << t;
        }
        const bool ajeno =
            Valor(QStringLiteral("SELECT EXISTS (SELECT 1 FROM (SELECT type, tbl_name, sql FROM sqlite_master UNION ALL "
                                 "SELECT type, tbl_name, sql FROM sqlite_temp_master) WHERE type = 'view' OR "
                                 "(lower(tbl_name) IN (%1) AND (type = 'trigger' OR (type = 'table' AND "
                                 "instr(upper(sql), 'REPLACE') > 0)))) OR (SELECT foreign_keys FROM pragma_foreign_keys)")
                      .arg(marcas.join(QStringLiteral(", "))),
                  valores)
                .toLongLong() != 0;
        m_ajeno = {con_version, Generacion(), version, tablas, ajeno};
        if (ajeno) Filas.clear();
        return !ajeno;
    } catch (const tExcepcionBd& e) {
        qCDebug(lcBd) << "the file's triggers could not be read:" << e.what();
        Filas.clear();
        return false;
    }
}

bool Filas_Escritas_Sqlite(tConexion& Conexion, quint64 Desde, quint64 Hasta, std::vector<tFilaEscrita>& Filas) {
    auto* c = dynamic_cast<tConexionSqlite*>(&Conexion);
    if (!c) {
        Filas.clear();
        return false;
    }
    return c->Filas_Escritas(Desde, Hasta, Filas);
}

QString Tabla_De_Rowid_Sqlite(tConexion& Conexion, const QString& Sql, int Columna) {
    auto* c = dynamic_cast<tConexionSqlite*>(&Conexion);
    if (!c) return {};
    sqlite3* db = c->Manejador();
    sqlite3_stmt* st = nullptr;
    const QByteArray u = Sql.toUtf8();
    if (sqlite3_prepare_v2(db, u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return {};
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guarda(st, sqlite3_finalize);
    if (Columna < 0 || Columna >= sqlite3_column_count(st)) return {};
    const char* bd = sqlite3_column_database_name(st, Columna);
    const char* tabla = sqlite3_column_table_name(st, Columna);
    const char* origen = sqlite3_column_origin_name(st, Columna);
    if (!bd || !tabla || !origen || qstrcmp(bd, "main") != 0) return {};
    const char* tipo = nullptr;
    const char* colacion = nullptr;
    int no_nulo = 0, clave = 0, autoinc = 0;
    if (sqlite3_table_column_metadata(db, bd, tabla, origen, &tipo, &colacion, &no_nulo, &clave, &autoinc) != SQLITE_OK ||
        !clave || !tipo || qstricmp(tipo, "INTEGER") != 0)
        return {};
    // The key alone, not part of a key of several columns: only then is it the rowid.
    try {
        if (c->Valor(QStringLiteral("SELECT count(*) FROM pragma_table_info(?) WHERE pk > 0"), {QString::fromUtf8(tabla)})
                .toLongLong() != 1)
            return {};
    } catch (const tExcepcionBd&) {
        return {};
    }
    return QString::fromUtf8(tabla);
}

bool Lee_En_Orden_De_Rowid_Sqlite(tConexion& Conexion, const QString& Sql, const QString& Tabla) {
    auto* c = dynamic_cast<tConexionSqlite*>(&Conexion);
    if (!c || Tabla.isEmpty()) return false;
    sqlite3_stmt* st = nullptr;
    const QByteArray u = QByteArrayLiteral("EXPLAIN QUERY PLAN ") + Sql.toUtf8();
    if (sqlite3_prepare_v2(c->Manejador(), u.constData(), int(u.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return false;
    }
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> guarda(st, sqlite3_finalize);
    const int detalle = sqlite3_column_count(st) - 1;
    if (detalle < 0) return false;
    // One step, "SCAN <table>" (older engines: "SCAN TABLE <table>"), nothing after its name: an
    // index named, a sort or another table would each read in an order of their own.
    int pasos = 0;
    bool escanea = false;
    while (sqlite3_step(st) == SQLITE_ROW) {
        if (++pasos > 1) return false;
        QString d = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, detalle))).simplified();
        if (d.startsWith(QLatin1String("SCAN TABLE "))) d.remove(5, 6);
        escanea = d.compare(QStringLiteral("SCAN ") + Tabla, Qt::CaseInsensitive) == 0;
    }
    return escanea;
}
