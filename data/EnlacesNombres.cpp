// The names of the items' multi-name fields and their links to the items.
#include "data/EnlacesNombres.h"

#include "data/TextoSql.h"
#include "platform/db/Conexion.h"
#include "platform/db/ConexionSqlite.h"
#include "platform/db/Dialecto.h"
#include "platform/db/ResultadoPaginado.h"
#include "platform/db/TransaccionBd.h"
#include "base/IndicadorProgreso.h"
#include "base/UtilTexto.h"

#include <QHash>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>

#include <cmath>
#include <optional>

Q_LOGGING_CATEGORY(lcEnlacesNombres, "tevo.data.nombres", QtWarningMsg)

namespace {
const char kNombres[] = "BdNombresCampos";
const char kEnlaces[] = "BdEnlacesNombres";
const char kTrigramas[] = "BdNombresCamposTrg";
const char kCuentas[] = "BdEnlacesNombresCuentas";
// The objects made before the links are filled: the names' table and index, the links' table,
// the full-text table, the links' counts.
constexpr size_t kPrimeros = 5;

// The tables in the order of their codes' hundreds.
const char* const kTablas[] = {"BdPeliculas", "BdMusica", "BdMusicaCanciones"};

// The pieces of the text expression X as a JSON array: X with its separators made commas,
// quoted as a JSON string (a JSON escape never holds a comma), the commas then closing one
// string and opening the next.
QString Arreglo(const QString& X) {
    return QStringLiteral("'[' || replace(json_quote(replace(replace(replace(replace(%1, '(', ','), ')', ','), "
                          "char(13), ','), char(10), ',')), ',', '\",\"') || ']'")
        .arg(X);
}

// The full-text query for the names that hold Nombre (three characters or more): each of its
// trigrams that do not overlap, and its last three characters, all in the name. A superset of the
// names holding every trigram in a row, which the filter's own match then narrows; the engine
// reads a third of the trigrams' lists a phrase would read, and those of a common trigram hold
// thousands of names in a large collection.
QString Trigramas(const QString& Nombre) {
    const QList<uint> letras = Nombre.toUcs4();
    QStringList trozos;
    const auto anadir = [&](qsizetype Desde) {
        QString t = QString::fromUcs4(reinterpret_cast<const char32_t*>(letras.constData() + Desde), 3);
        t.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        trozos << QLatin1Char('"') + t + QLatin1Char('"');
    };
    qsizetype i = 0;
    for (; i + 3 <= letras.size(); i += 3) anadir(i);
    if (i < letras.size()) anadir(letras.size() - 3);
    return trozos.join(QLatin1String(" AND "));
}

// The fields of one table.
std::vector<tCampoNombres> Campos_Tabla(const char* Tabla) {
    std::vector<tCampoNombres> r;
    for (const tCampoNombres& c : Campos_Nombres())
        if (qstrcmp(c.Tabla, Tabla) == 0) r.push_back(c);
    return r;
}

// The statements that add the names of one field of the row Fila ("new") and link them; each
// piece's name found by its index (joined the other way, the planner reads every name). A name
// twice in a field, or already among the table's names, is let be by the upsert, which an outer
// statement's own conflict policy (an INSERT OR REPLACE of the item) does not override, so a
// name's key never changes under its other links. No DISTINCT: its work table for each field of
// each row made a bulk write of items several times slower.
QString Anadir_Campo(const tCampoNombres& C, const char* Fila) {
    const int t = C.Codigo / 100;
    const QString arreglo = Arreglo(QStringLiteral("%1.%2").arg(QLatin1String(Fila), QLatin1String(C.Campo)));
    return QStringLiteral("INSERT INTO %1 (iTabla, sNombre) SELECT %2, trim(value) FROM json_each(%3) WHERE trim(value) <> '' "
                          "ON CONFLICT DO NOTHING; "
                          "INSERT INTO %4 (pNombre, iCampo, pRegistro) SELECT n.Id, %5, %6.Id FROM json_each(%3) AS p "
                          "CROSS JOIN %1 n WHERE trim(p.value) <> '' AND n.iTabla = %2 AND n.sNombre = trim(p.value) "
                          "ON CONFLICT DO NOTHING; ")
        .arg(QLatin1String(kNombres))
        .arg(t)
        .arg(arreglo, QLatin1String(kEnlaces))
        .arg(C.Codigo)
        .arg(QLatin1String(Fila));
}

// The statement that takes away the links of the row Fila ("old" or "new") in the fields whose
// codes Codigos (SQL: "= 101", "BETWEEN 101 AND 112") selects. The names stay: a name no row
// holds any more finds no item through its links, and taking it away at once (a look for other
// links of each name, a delete from the names and their full-text table) made each written row
// several times slower. They go when the links are next made afresh.
QString Quitar(const QString& Codigos, const char* Fila) {
    return QStringLiteral("DELETE FROM %1 WHERE pRegistro = %2.Id AND iCampo %3; ")
        .arg(QLatin1String(kEnlaces), QLatin1String(Fila), Codigos);
}

QString Rango(const std::vector<tCampoNombres>& Campos) {
    return QStringLiteral("BETWEEN %1 AND %2").arg(Campos.front().Codigo).arg(Campos.back().Codigo);
}

QString Nombre_Disparador(const char* Tabla, const QString& Parte) {
    return QStringLiteral("%1_%2_%3").arg(QLatin1String(kEnlaces), QLatin1String(Tabla), Parte);
}

// Every object of the links, its name (lower case) and its statement.
const std::vector<std::pair<QString, QString>>& Objetos() {
    static const std::vector<std::pair<QString, QString>> r = [] {
        std::vector<std::pair<QString, QString>> o;
        const auto anadir = [&o](const QString& Nombre, const QString& Sql) { o.emplace_back(Nombre.toLower(), Sql); };
        anadir(QLatin1String(kNombres),
               QStringLiteral("CREATE TABLE %1 (Id INTEGER PRIMARY KEY, iTabla INTEGER NOT NULL, sNombre TEXT NOT NULL)")
                   .arg(QLatin1String(kNombres)));
        // A table's names in one run of the index: the filters read only that table's.
        anadir(QLatin1String(kNombres) + QStringLiteral("_IndNombre"),
               QStringLiteral("CREATE UNIQUE INDEX %1_IndNombre ON %1 (iTabla, sNombre)").arg(QLatin1String(kNombres)));
        anadir(QLatin1String(kEnlaces),
               QStringLiteral("CREATE TABLE %1 (pNombre INTEGER NOT NULL, iCampo INTEGER NOT NULL, pRegistro INTEGER NOT "
                              "NULL, PRIMARY KEY (pNombre, iCampo, pRegistro)) WITHOUT ROWID")
                   .arg(QLatin1String(kEnlaces)));
        // The names by their trigrams (folded to small letters): a name holding a text is found
        // among the few names holding its trigrams, not by reading every name.
        anadir(QLatin1String(kTrigramas),
               QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(sNombre, content='%2', content_rowid='Id', "
                              "tokenize='trigram')")
                   .arg(QLatin1String(kTrigramas), QLatin1String(kNombres)));
        // How many links each name has in each field, kept by the links' own triggers (below):
        // a list filtered by a name linked to a hundred thousand items is counted by one read,
        // not by a walk over its links. A name whose links all went keeps its row, at nought.
        anadir(QLatin1String(kCuentas),
               QStringLiteral("CREATE TABLE %1 (pNombre INTEGER NOT NULL, iCampo INTEGER NOT NULL, Cuenta INTEGER NOT "
                              "NULL, PRIMARY KEY (pNombre, iCampo)) WITHOUT ROWID")
                   .arg(QLatin1String(kCuentas)));
        // From here on, made once the links are filled.
        // A row's links, for the triggers that take them away.
        anadir(QLatin1String(kEnlaces) + QStringLiteral("_IndRegistro"),
               QStringLiteral("CREATE INDEX %1_IndRegistro ON %1 (pRegistro, iCampo)").arg(QLatin1String(kEnlaces)));
        // The counts follow every link written or taken away, by whatever statement (an upsert
        // that finds its link already there inserts nothing and fires nothing). Links are never
        // changed in place, only written and taken away.
        const QString suma = QStringLiteral("INSERT INTO %1 (pNombre, iCampo, Cuenta) VALUES (new.pNombre, new.iCampo, 1) "
                                            "ON CONFLICT DO UPDATE SET Cuenta = Cuenta + 1; ")
                                 .arg(QLatin1String(kCuentas));
        const QString resta = QStringLiteral("UPDATE %1 SET Cuenta = Cuenta - 1 WHERE pNombre = old.pNombre AND iCampo = "
                                             "old.iCampo; ")
                                  .arg(QLatin1String(kCuentas));
        anadir(QLatin1String(kEnlaces) + QStringLiteral("_CuentaAlta"),
               QStringLiteral("CREATE TRIGGER %1_CuentaAlta AFTER INSERT ON %1 BEGIN %2END").arg(QLatin1String(kEnlaces), suma));
        anadir(QLatin1String(kEnlaces) + QStringLiteral("_CuentaBaja"),
               QStringLiteral("CREATE TRIGGER %1_CuentaBaja AFTER DELETE ON %1 BEGIN %2END").arg(QLatin1String(kEnlaces), resta));
        anadir(QLatin1String(kNombres) + QStringLiteral("_Alta"),
               QStringLiteral("CREATE TRIGGER %1_Alta AFTER INSERT ON %1 BEGIN INSERT INTO %2 (rowid, sNombre) VALUES "
                              "(new.Id, new.sNombre); END")
                   .arg(QLatin1String(kNombres), QLatin1String(kTrigramas)));
        anadir(QLatin1String(kNombres) + QStringLiteral("_Baja"),
               QStringLiteral("CREATE TRIGGER %1_Baja AFTER DELETE ON %1 BEGIN INSERT INTO %2 (%2, rowid, sNombre) VALUES "
                              "('delete', old.Id, old.sNombre); END")
                   .arg(QLatin1String(kNombres), QLatin1String(kTrigramas)));
        for (const char* tabla : kTablas) {
            const std::vector<tCampoNombres> campos = Campos_Tabla(tabla);
            // A new row: whatever links its key had (a row written over by INSERT OR REPLACE,
            // which fires no delete trigger) go first.
            QString alta = Quitar(Rango(campos), "new");
            for (const tCampoNombres& c : campos) alta += Anadir_Campo(c, "new");
            anadir(Nombre_Disparador(tabla, QStringLiteral("Alta")),
                   QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 BEGIN %3END")
                       .arg(Nombre_Disparador(tabla, QStringLiteral("Alta")), QLatin1String(tabla), alta));
            // A field changed (or the key): its links follow, the other fields' stay.
            for (const tCampoNombres& c : campos) {
                const QString nombre = Nombre_Disparador(tabla, QLatin1String(c.Campo));
                anadir(nombre, QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF Id, %2 ON %3 WHEN old.Id IS NOT new.Id "
                                              "OR old.%2 IS NOT new.%2 BEGIN %4%5END")
                                   .arg(nombre, QLatin1String(c.Campo), QLatin1String(tabla),
                                        Quitar(QStringLiteral("= %1").arg(c.Codigo), "old"),
                                        Anadir_Campo(c, "new")));
            }
            anadir(Nombre_Disparador(tabla, QStringLiteral("Baja")),
                   QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON %2 BEGIN %3END")
                       .arg(Nombre_Disparador(tabla, QStringLiteral("Baja")), QLatin1String(tabla),
                            Quitar(Rango(campos), "old")));
        }
        return o;
    }();
    return r;
}

bool Es_Nuestro(const QString& Nombre) {
    return Nombre.startsWith(QLatin1String(kNombres), Qt::CaseInsensitive) ||
           Nombre.startsWith(QLatin1String(kEnlaces), Qt::CaseInsensitive);
}

bool Es_Tabla_Trigramas(const QString& Nombre) {
    return Nombre.startsWith(QLatin1String(kTrigramas) + QLatin1Char('_'), Qt::CaseInsensitive);
}

bool Hay_Tablas_Items(tConexion& C) {
    const QStringList hay = C.Tablas();
    for (const char* t : kTablas)
        if (!hay.contains(QLatin1String(t), Qt::CaseInsensitive)) return false;
    return true;
}

// Fills the links of one table from its rows. Each field's pieces are cut once into a work table
// (a field is read only where it holds something), the names taken from there, then every link in
// the order of the links' key, so that they are appended rather than scattered; the index by row
// is made afterwards, from them, by one sort.
void Llenar(tConexion& C, const char* Tabla) {
    const std::vector<tCampoNombres> campos = Campos_Tabla(Tabla);
    const int t = campos.front().Codigo / 100;
    C.Ejecutar(QStringLiteral("DROP TABLE IF EXISTS temp.PiezasNombres"));
    C.Ejecutar(QStringLiteral("CREATE TEMP TABLE PiezasNombres (t TEXT, k INTEGER, r INTEGER)"));
    for (const tCampoNombres& c : campos)
        // In this order: each row's pieces (the table-valued function takes the row's field).
        C.Ejecutar(QStringLiteral("INSERT INTO temp.PiezasNombres (t, k, r) SELECT trim(j.value), %1, x.Id FROM %2 x "
                                  "CROSS JOIN json_each(%3) j WHERE x.%4 IS NOT NULL AND trim(j.value) <> ''")
                       .arg(c.Codigo)
                       .arg(QLatin1String(Tabla), Arreglo(QStringLiteral("x.%1").arg(QLatin1String(c.Campo))),
                            QLatin1String(c.Campo)));
    C.Ejecutar(QStringLiteral("INSERT OR IGNORE INTO %1 (iTabla, sNombre) SELECT %2, t FROM temp.PiezasNombres")
                   .arg(QLatin1String(kNombres))
                   .arg(t));
    // Each piece's name by its index (the planner, left to itself, reads every name for each).
    C.Ejecutar(QStringLiteral("INSERT OR IGNORE INTO %1 (pNombre, iCampo, pRegistro) SELECT n.Id, p.k, p.r FROM "
                              "temp.PiezasNombres p CROSS JOIN %2 n WHERE n.iTabla = %3 AND n.sNombre = p.t ORDER BY 1, 2, 3")
                   .arg(QLatin1String(kEnlaces), QLatin1String(kNombres))
                   .arg(t));
    C.Ejecutar(QStringLiteral("DROP TABLE temp.PiezasNombres"));
}
}  // namespace

const std::vector<tCampoNombres>& Campos_Nombres() {
    // The people fields of the movies in the order of the window's roles, then the music's.
    static const std::vector<tCampoNombres> c{
        {"BdPeliculas", "sDirector", 101},         {"BdPeliculas", "mReparto", 102},
        {"BdPeliculas", "sProductor", 103},        {"BdPeliculas", "sGuion", 104},
        {"BdPeliculas", "sMusica", 105},           {"BdPeliculas", "sFotografia", 106},
        {"BdPeliculas", "sVestuario", 107},        {"BdPeliculas", "sMontaje", 108},
        {"BdPeliculas", "sDireccionArtistica", 109}, {"BdPeliculas", "sEfectosEspeciales", 110},
        {"BdPeliculas", "sEstudio", 111},          {"BdPeliculas", "sDistribuidora", 112},
        {"BdMusica", "sInterprete", 201},          {"BdMusica", "sCompositor", 202},
        {"BdMusica", "sDirector", 203},            {"BdMusica", "sDiscografica", 204},
        {"BdMusica", "sEstilo", 205},              {"BdMusicaCanciones", "sInterprete", 301},
        {"BdMusicaCanciones", "sCompositor", 302}, {"BdMusicaCanciones", "sDirector", 303},
        {"BdMusicaCanciones", "sEstilo", 304},
    };
    return c;
}

int Codigo_Campo_Nombres(const QString& Tabla, const QString& Campo) {
    for (const tCampoNombres& c : Campos_Nombres())
        if (Tabla.compare(QLatin1String(c.Tabla), Qt::CaseInsensitive) == 0 &&
            Campo.compare(QLatin1String(c.Campo), Qt::CaseInsensitive) == 0)
            return c.Codigo;
    return -1;
}

bool Nombre_En_Piezas(const QString& Nombre) {
    if (Nombre.isEmpty() || Nombre.startsWith(QLatin1Char(' ')) || Nombre.endsWith(QLatin1Char(' '))) return false;
    for (const QChar c : Nombre)
        if (c == u',' || c == u'(' || c == u')' || c == u'\n' || c == u'\r') return false;
    return true;
}

QString Condicion_Nombre_En_Campos(const QString& Tabla, const QStringList& Campos, const QString& Nombre, bool Enlaces) {
    if (Nombre.isEmpty() || Campos.isEmpty()) return QString();
    const QString patron = Comillas_Sql(Dialecto::Escapar_Like(Mayusculas_Con_Acentos(Nombre)));
    QStringList codigos;
    bool enlazados = Enlaces && Nombre_En_Piezas(Nombre);
    for (const QString& c : Campos) {
        const int k = Codigo_Campo_Nombres(Tabla, c);
        if (k < 0) enlazados = false;
        codigos << QString::number(k);
    }
    if (!enlazados) {
        QStringList partes;
        for (const QString& c : Campos) partes << QStringLiteral("upper(%1) like '%%2%' ESCAPE '\\'").arg(c, patron);
        return partes.join(QLatin1String(" or "));
    }
    const QString campos = codigos.size() == 1 ? QStringLiteral("= ") + codigos.front()
                                               : QStringLiteral("IN (%1)").arg(codigos.join(QLatin1String(", ")));
    const int tabla = codigos.front().toInt() / 100;
    // The names matched as the fields were; each match's links by their key, the items' keys
    // then by their own key. A name of three characters or more is looked for among the names
    // holding its trigrams (Trigramas: the full-text table folds letters as upper() does and
    // more, so it finds every name the match takes, and some it leaves); a shorter one reads the
    // table's names in one run of their index.
    // One substitution for all, the name's texts among them: a later one would take a "%1" of
    // the name for its own.
    if (Nombre.toUcs4().size() < 3)
        return QStringLiteral("Id IN (SELECT en.pRegistro FROM %1 nc CROSS JOIN %2 en WHERE nc.iTabla = %3 AND "
                              "upper(nc.sNombre) like '%%4%' ESCAPE '\\' AND en.pNombre = nc.Id AND en.iCampo %5)")
            .arg(QLatin1String(kNombres), QLatin1String(kEnlaces), QString::number(tabla), patron, campos);
    return QStringLiteral("Id IN (SELECT en.pRegistro FROM %1 CROSS JOIN %2 nc CROSS JOIN %3 en WHERE %1 MATCH %4 AND "
                          "nc.Id = %1.rowid AND nc.iTabla = %5 AND upper(nc.sNombre) like '%%6%' ESCAPE '\\' AND "
                          "en.pNombre = nc.Id AND en.iCampo %7)")
        .arg(QLatin1String(kTrigramas), QLatin1String(kNombres), QLatin1String(kEnlaces), Literal_Sql(Trigramas(Nombre)),
             QString::number(tabla), patron, campos);
}

namespace {
// A list's statement whose only condition is one name filter taken from the links: its table,
// the links' subquery and its order (empty: the table's own order). The name in the subquery
// holds no parenthesis (see Nombre_En_Piezas), so the subquery's own end is the last
// "AND en.iCampo" term closed by the condition's two parentheses.
struct tListaEnlazada {
    QString Tabla, Subconsulta, Orden;
};
std::optional<tListaEnlazada> Lista_Enlazada(const QString& Sql) {
    static const QRegularExpression forma(
        QStringLiteral("^\\s*select \\* from (\\w+)\\s+where \\(Id IN \\((SELECT en\\.pRegistro FROM .* "
                       "AND en\\.iCampo (?:= \\d+|IN \\([\\d, ]+\\)))\\)\\)(\\s+ORDER BY [^()]*)?\\s*$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    if (!Sql.contains(QLatin1String(kEnlaces))) return std::nullopt;
    const QRegularExpressionMatch m = forma.match(Sql);
    if (!m.hasMatch()) return std::nullopt;
    bool nuestra = false;
    for (const char* t : kTablas) nuestra = nuestra || m.captured(1).compare(QLatin1String(t), Qt::CaseInsensitive) == 0;
    if (!nuestra) return std::nullopt;
    return tListaEnlazada{m.captured(1), m.captured(2), m.captured(3)};
}

// The matched names' keys of a links' subquery (its names' part alone), and in Campos the
// subquery's condition on the links' field ("= 304", "IN (301, 302, 303)"); empty where the
// subquery is not of the form Condicion_Nombre_En_Campos writes.
QString Nombres_Enlazados(const QString& Subconsulta, QString& Campos) {
    static const QRegularExpression cola(
        QStringLiteral(" AND en\\.pNombre = nc\\.Id AND en\\.iCampo (= \\d+|IN \\([\\d, ]+\\))$"));
    const QString inicio = QStringLiteral("SELECT en.pRegistro FROM ");
    const QString union_enlaces = QStringLiteral(" CROSS JOIN %1 en").arg(QLatin1String(kEnlaces));
    const QRegularExpressionMatch m = cola.match(Subconsulta);
    if (!m.hasMatch() || !Subconsulta.startsWith(inicio) || Subconsulta.count(union_enlaces) != 1) return QString();
    Campos = m.captured(1);
    QString nombres = Subconsulta.left(m.capturedStart());
    nombres.replace(0, inicio.size(), QStringLiteral("SELECT nc.Id FROM "));
    nombres.replace(union_enlaces, QString());
    return nombres;
}

// The links of the names Nombres (a statement giving their keys) in the fields Campos ("= 304",
// "IN (301, 302)"), from their stored counts: as many as the links' rows, an item linked by
// several of those names or fields once for each.
QString Suma_Cuentas(const QString& Nombres, const QString& Campos) {
    return QStringLiteral("SELECT coalesce(sum(cu.Cuenta), 0) FROM %1 cu WHERE cu.iCampo %2 AND cu.pNombre IN (%3)")
        .arg(QLatin1String(kCuentas), Campos, Nombres);
}

// The keys of the names Nombres (a statement giving them) as a list of literals, looked up now
// ("NULL" where no name matches: no link names it); nothing where they are more than a
// statement should hold written out.
std::optional<QString> Claves_Nombres(tConexion& C, const QString& Nombres) {
    constexpr int kMaximo = 200;
    QStringList claves;
    auto lector = C.Abrir_Lector(QStringLiteral("%1 LIMIT %2").arg(Nombres).arg(kMaximo + 1), {}, 0, -1);
    tFila f;
    while (lector->Siguiente(f)) {
        if (claves.size() >= kMaximo || f.empty()) return std::nullopt;
        claves << QString::number(f[0].toLongLong());
    }
    return claves.isEmpty() ? QStringLiteral("NULL") : claves.join(QLatin1String(", "));
}

// The list's rows read in its order, each tested against the links, where the name is linked to
// so many items that a page of them lies among the first few rows in that order: against every
// match looked up and sorted for one page. With M matches among N items a page is about
// 100 * N / M rows in order, against M lookups: reading in order wins from M = 10 * sqrt(N) on.
// Either way the matched names are looked up once, here, and the form names them by their keys:
// the statement itself would look them up again for the rows and again for their count (a
// search of every name holding the text's trigrams, at a hundred thousand names a good part of
// a filter's time). A form holds the names matched when it is made: the result makes it again
// once the database is written.
QString Lectura_Enlazada(tConexion& C, const QString& Sql) {
    if (C.Motor() != tMotor::Sqlite) return QString();
    const std::optional<tListaEnlazada> l = Lista_Enlazada(Sql);
    if (!l || l->Orden.isEmpty()) return QString();
    const double items = C.Valor(QStringLiteral("SELECT max(Id) FROM %1").arg(l->Tabla)).toDouble();
    const qint64 bastan = qMax<qint64>(1, qint64(std::ceil(10 * std::sqrt(qMax(0.0, items)))));
    QString campos;
    QString nombres = Nombres_Enlazados(l->Subconsulta, campos);
    const std::optional<QString> claves = nombres.isEmpty() ? std::nullopt : Claves_Nombres(C, nombres);
    if (claves) nombres = *claves;
    // The matched names' links, from their counts where the names are known apart (the same
    // number the links would give, without walking them).
    const qint64 hay = nombres.isEmpty() ? C.Valor(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM (%1) LIMIT %2)")
                                                       .arg(l->Subconsulta, QString::number(bastan)))
                                               .toLongLong()
                                         : C.Valor(Suma_Cuentas(nombres, campos)).toLongLong();
    // Looked up from the links by the names' keys and sorted, as the statement does.
    const QString buscada = claves ? QStringLiteral("select * from %1 where (Id IN (SELECT en.pRegistro FROM %2 en WHERE "
                                                    "en.pNombre IN (%3) AND en.iCampo %4))%5")
                                         .arg(l->Tabla, QLatin1String(kEnlaces), nombres, campos, l->Orden)
                                   : QString();
    if (hay < bastan) return buscada;
    // Each row read in order is asked about its own links, through the links' index by row,
    // against the matched names gathered once: an "IN" over the links' subquery would gather
    // every matched item first, as many as the name has links, for the page's few rows. Not
    // where no index serves the order: every row would be tested, then sorted.
    if (!nombres.isEmpty()) {
        const QString en_orden = QStringLiteral("select * from %1 where (EXISTS (SELECT 1 FROM %2 en WHERE en.pRegistro = %1.Id "
                                                "AND en.iCampo %3 AND en.pNombre IN (%4)))%5")
                                     .arg(l->Tabla, QLatin1String(kEnlaces), campos, nombres, l->Orden);
        return claves && Ordena_En_Temporal_Sqlite(C, en_orden) ? buscada : en_orden;
    }
    // The key made an expression: the engine no longer looks each match up by it.
    return QStringLiteral("select * from %1 where (+Id IN (%2))%3").arg(l->Tabla, l->Subconsulta, l->Orden);
}

// The count of such a list from the links alone: every link names an item of its table (the
// triggers take a row's links away with it), an item linked by several matched names or fields
// counted once.
QString Cuenta_Enlazada(tConexion& C, const QString& Sql) {
    if (C.Motor() != tMotor::Sqlite) return QString();
    const std::optional<tListaEnlazada> l = Lista_Enlazada(Sql);
    if (!l) return QString();
    QString campos;
    QString nombres = Nombres_Enlazados(l->Subconsulta, campos);
    if (nombres.isEmpty()) {
        // The form the list is read with names its names by their keys (Lectura_Enlazada).
        static const QRegularExpression por_claves(
            QStringLiteral("^SELECT en\\.pRegistro FROM %1 en WHERE en\\.pNombre IN \\(((?:\\d+|NULL)(?:, \\d+)*)\\) AND "
                           "en\\.iCampo (= \\d+|IN \\([\\d, ]+\\))$")
                .arg(QLatin1String(kEnlaces)));
        const QRegularExpressionMatch m = por_claves.match(l->Subconsulta);
        if (m.hasMatch()) {
            nombres = m.captured(1);
            campos = m.captured(2);
        }
    }
    if (nombres.isEmpty()) return QStringLiteral("SELECT count(DISTINCT pRegistro) FROM (%1)").arg(l->Subconsulta);
    // Where one matched name in one field holds every link (the other names and fields have
    // none), its links are one to an item (the links' key), so its stored count is the list's:
    // the names are looked up once and no link is walked. Otherwise an item may be linked several
    // times, and the items are gathered to count each once; the engine runs only the branch
    // taken.
    return QStringLiteral("SELECT CASE WHEN cu.n <= 1 THEN cu.s ELSE (SELECT count(DISTINCT pRegistro) FROM (%1)) END "
                          "FROM (SELECT count(*) AS n, coalesce(sum(Cuenta), 0) AS s FROM %2 WHERE iCampo %3 AND "
                          "Cuenta > 0 AND pNombre IN (%4)) AS cu")
        .arg(l->Subconsulta, QLatin1String(kCuentas), campos, nombres);
}

[[maybe_unused]] const bool kFormasRegistradas = [] {
    tResultadoPaginado::Registrar_Formas({&Lectura_Enlazada, &Cuenta_Enlazada});
    return true;
}();
}  // namespace

namespace {
// The links' objects the file holds, by name (lower case), each with its statement.
QHash<QString, QString> Objetos_Presentes(tConexion& C) {
    QHash<QString, QString> hay;
    for (const tFila& f : C.Consultar(QStringLiteral("SELECT name, sql FROM sqlite_master WHERE type IN ('table', 'index', "
                                                     "'trigger')"))) {
        const QString nombre = f.at(0).toString();
        // The full-text table's own tables come and go with it.
        if (Es_Nuestro(nombre) && !Es_Tabla_Trigramas(nombre)) hay.insert(nombre.toLower(), f.at(1).toString().simplified());
    }
    return hay;
}

// The counts' table and its triggers on the links (names in lower case, as Objetos gives them).
bool Es_Tabla_Cuentas(const QString& Nombre) { return Nombre == QString::fromLatin1(kCuentas).toLower(); }
bool Es_Disparador_Cuentas(const QString& Nombre) {
    return Nombre.startsWith((QLatin1String(kEnlaces) + QStringLiteral("_Cuenta")).toLower());
}
bool Es_De_Cuentas(const QString& Nombre) { return Es_Tabla_Cuentas(Nombre) || Es_Disparador_Cuentas(Nombre); }

// Whether the file holds every object of the links as made now but the counts (a file of the
// program before them): its links are whole, kept by their triggers, and only the counts need
// making, from them.
bool Faltan_Solo_Cuentas(tConexion& C) {
    const QHash<QString, QString> hay = Objetos_Presentes(C);
    int otros = 0;
    for (const auto& [nombre, sql] : Objetos()) {
        if (Es_De_Cuentas(nombre)) {
            if (hay.contains(nombre)) return false;
        } else {
            if (hay.value(nombre) != sql.simplified()) return false;
            ++otros;
        }
    }
    return hay.size() == otros;
}
}  // namespace

bool Enlaces_Nombres_Al_Dia(tConexion& C) {
    // Every trigger in place means every item table is there too.
    if (C.Motor() != tMotor::Sqlite) return false;
    const QHash<QString, QString> hay = Objetos_Presentes(C);
    const auto& objetos = Objetos();
    if (hay.size() != int(objetos.size())) return false;
    for (const auto& [nombre, sql] : objetos)
        if (hay.value(nombre) != sql.simplified()) return false;
    return true;
}

bool Faltan_Enlaces_Nombres(tConexion& C) {
    return C.Motor() == tMotor::Sqlite && Hay_Tablas_Items(C) && !Enlaces_Nombres_Al_Dia(C);
}

bool Poner_Al_Dia_Enlaces_Nombres(tConexion& C, tIndicadorProgreso* Barra) {
    if (!Faltan_Enlaces_Nombres(C)) return false;
    if (Barra) {
        Barra->Limites(0, 3);
        Barra->Posicion(0);
    }
    const auto& objetos = Objetos();
    const QString contar = QStringLiteral("INSERT INTO %1 (pNombre, iCampo, Cuenta) SELECT pNombre, iCampo, count(*) FROM %2 "
                                          "GROUP BY pNombre, iCampo")
                               .arg(QLatin1String(kCuentas), QLatin1String(kEnlaces));
    if (Faltan_Solo_Cuentas(C)) {
        // Links whole but without their counts: the counts are made from them (one pass over the
        // links' key), not every link afresh from the items.
        tTransaccionBd transaccion(C);
        for (const auto& [nombre, sql] : objetos)
            if (Es_Tabla_Cuentas(nombre)) C.Ejecutar(sql);
        C.Ejecutar(contar);
        for (const auto& [nombre, sql] : objetos)
            if (Es_Disparador_Cuentas(nombre)) C.Ejecutar(sql);
        transaccion.Commit();
        if (Barra) Barra->Posicion(3);
        qCInfo(lcEnlacesNombres) << "name links' counts made";
        return true;
    }
    tTransaccionBd transaccion(C);
    // Whatever there is of them, made by an older program or left half by hand: the triggers
    // first (they name the tables), the full-text table with its own tables, then the tables
    // with their indexes.
    for (const tFila& f : C.Consultar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'trigger'"))) {
        const QString nombre = f.at(0).toString();
        if (Es_Nuestro(nombre)) C.Ejecutar(QStringLiteral("DROP TRIGGER IF EXISTS \"%1\"").arg(nombre));
    }
    C.Ejecutar(QStringLiteral("DROP TABLE IF EXISTS %1").arg(QLatin1String(kTrigramas)));
    for (const tFila& f : C.Consultar(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
        const QString nombre = f.at(0).toString();
        if (Es_Nuestro(nombre)) C.Ejecutar(QStringLiteral("DROP TABLE IF EXISTS \"%1\"").arg(nombre));
    }
    // The tables, filled, the links' index by row, then the triggers that keep them. A larger page cache while the links are sorted and written.
    const QVariant cache = C.Valor(QStringLiteral("PRAGMA cache_size"));
    C.Ejecutar(QStringLiteral("PRAGMA cache_size = -65536"));
    const auto volver = qScopeGuard([&] {
        try {
            C.Ejecutar(QStringLiteral("PRAGMA cache_size = %1").arg(cache.toLongLong()));
        } catch (const std::exception& e) {
            qCWarning(lcEnlacesNombres) << "page cache size not restored:" << e.what();
        }
    });
    for (size_t i = 0; i < kPrimeros; ++i) C.Ejecutar(objetos[i].second);
    for (const char* tabla : kTablas) {
        Llenar(C, tabla);
        if (Barra) Barra->Avanzar();
    }
    C.Ejecutar(QStringLiteral("INSERT INTO %1 (%1) VALUES ('rebuild')").arg(QLatin1String(kTrigramas)));
    C.Ejecutar(contar);
    for (size_t i = kPrimeros; i < objetos.size(); ++i) C.Ejecutar(objetos[i].second);
    transaccion.Commit();
    C.Ejecutar(QStringLiteral("ANALYZE %1").arg(QLatin1String(kNombres)));
    C.Ejecutar(QStringLiteral("ANALYZE %1").arg(QLatin1String(kEnlaces)));
    qCInfo(lcEnlacesNombres) << "name links made";
    return true;
}

QStringList Sentencias_Enlaces_Nombres() {
    QStringList r;
    for (const auto& o : Objetos()) r << o.second;
    return r;
}

QString Nombre_Indice_Trigramas(const tCampoNombres& Campo) {
    return QStringLiteral("%1_Trg_%2").arg(QLatin1String(Campo.Tabla), QLatin1String(Campo.Campo));
}

namespace {
const char kOperadores[] = "gin_trgm_ops";

QString Crear_Indice_Trigramas(const tCampoNombres& C) {
    return QStringLiteral("CREATE INDEX %1 ON %2 USING gin (upper(%3) %4)")
        .arg(Nombre_Indice_Trigramas(C), QLatin1String(C.Tabla), QLatin1String(C.Campo), QLatin1String(kOperadores));
}
}  // namespace

QString Sentencia_Trigramas_Postgres() {
    QString indices;
    for (const tCampoNombres& c : Campos_Nombres()) indices += Crear_Indice_Trigramas(c) + QStringLiteral("; ");
    return QStringLiteral("DO $trg$ BEGIN "
                          "IF EXISTS (SELECT 1 FROM pg_available_extensions WHERE name = 'pg_trgm') THEN "
                          "BEGIN CREATE EXTENSION IF NOT EXISTS pg_trgm; "
                          "EXCEPTION WHEN insufficient_privilege THEN NULL; END; END IF; "
                          "IF EXISTS (SELECT 1 FROM pg_opclass WHERE opcname = '%1' AND pg_opclass_is_visible(oid)) THEN "
                          "%2END IF; END $trg$")
        .arg(QLatin1String(kOperadores), indices);
}

bool Poner_Al_Dia_Trigramas(tConexion& C) {
    if (C.Motor() != tMotor::Postgres) return false;
    QSet<QString> hay;
    for (const tFila& f : C.Consultar(QStringLiteral("SELECT lower(indexname) FROM pg_indexes WHERE schemaname = current_schema()")))
        hay.insert(f.at(0).toString());
    const QStringList tablas = C.Tablas();
    std::vector<tCampoNombres> faltan;
    for (const tCampoNombres& c : Campos_Nombres())
        if (tablas.contains(QLatin1String(c.Tabla), Qt::CaseInsensitive) && !hay.contains(Nombre_Indice_Trigramas(c).toLower()))
            faltan.push_back(c);
    if (faltan.empty()) return false;
    const auto operadores = [&C] {
        return C.Valor(QStringLiteral("SELECT count(*) FROM pg_opclass WHERE opcname = ? AND pg_opclass_is_visible(oid)"),
                       {QLatin1String(kOperadores)})
                   .toLongLong() > 0;
    };
    tTransaccionBd transaccion(C);
    C.Ejecutar(QStringLiteral("SET LOCAL lock_timeout = '10s'"));
    if (!operadores()) {
        // A savepoint: a server without the extension, or a role that may not make it, leaves
        // the transaction usable.
        tTransaccionBd extension(C);
        try {
            C.Ejecutar(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pg_trgm"));
            extension.Commit();
        } catch (const std::exception& e) {
            qCWarning(lcEnlacesNombres) << "no trigram indexes for the name filters:" << e.what();
        }
    }
    if (!operadores()) return false;
    for (const tCampoNombres& c : faltan) C.Ejecutar(Crear_Indice_Trigramas(c));
    transaccion.Commit();
    return true;
}

bool Es_Objeto_Enlaces_Nombres(const QString& Nombre) { return Es_Nuestro(Nombre); }
