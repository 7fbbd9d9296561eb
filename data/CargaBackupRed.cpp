// Loading the rows of a server archive into the restore's new database.
#include "data/CargaBackupRed.h"

#include "data/EstructuraBd.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ConexionPostgres.h"
#include "platform/db/ExcepcionBd.h"

#include <QRegularExpression>

using namespace CodigosErrorBd;

namespace {
// Rows go to the server in pieces of about this size.
constexpr qsizetype kPieza = 256 * 1024;

// One identifier as pg_dump writes it: plain (lower-case letters, digits, "_" and "$", not
// starting with a digit) or between double quotes with "" for a quote. Its value, or a null
// string when there is none at P (which then stays where it was).
QString Identificador_Guion(const QByteArray& L, qsizetype& P) {
    // The scan runs on its own index, and P is set only once a whole identifier has been read, so
    // the early returns leave the caller's position unchanged.
    qsizetype i = P;
    QByteArray v;
    if (i < L.size() && L[i] == '"') {
        for (++i;; ++i) {
            if (i >= L.size()) return QString();
            if (L[i] == '"') {
                // A doubled quote is one quote of the value and a single one closes the name: from
                // "a""b".c the value is a"b and P ends on the dot. A name with no closing quote
                // gives a null string.
                if (i + 1 < L.size() && L[i + 1] == '"') {
                    v += '"';
                    ++i;
                    continue;
                }
                ++i;
                break;
            }
            v += L[i];
        }
        if (v.isEmpty()) return QString();
    } else {
        const auto letra = [](char c) { return (c >= 'a' && c <= 'z') || c == '_'; };
        const auto digito = [](char c) { return c >= '0' && c <= '9'; };
        if (i >= L.size() || !letra(L[i])) return QString();
        while (i < L.size() && (letra(L[i]) || digito(L[i]) || L[i] == '$')) v += L[i++];
    }
    P = i;
    return QString::fromUtf8(v);
}

// Steps P past Texto only when it stands exactly there. A failed try moves nothing, so Leer can
// test ", " and then ") FROM stdin;" at the same place.
bool Sigue(const QByteArray& L, qsizetype& P, const char* Texto) {
    const QByteArray t(Texto);
    if (L.mid(P, t.size()) != t) return false;
    P += t.size();
    return true;
}

// The line as the refusal shows it: the start of it, control characters as spaces.
QString Linea_Visible(const QByteArray& L) {
    QString t = QString::fromUtf8(L.left(200));
    for (QChar& c : t)
        if (c.category() == QChar::Other_Control) c = QLatin1Char(' ');
    return L.size() > 200 ? t + QStringLiteral("...") : t;
}

QString Identificador_Sql(const QString& Nombre) {
    QString n = Nombre;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}
}  // namespace

tLectorGuionVolcado::tLectorGuionVolcado(const QStringList& Tablas) : m_tablas(Tablas) {}

void tLectorGuionVolcado::Rechazar(const QByteArray& Linea) const {
    throw tExcepcionBd(ERROR_ESCRITURA,
                       QStringLiteral("The backup holds statements that are not the program's data, and was not "
                                      "restored:\r\r%1")
                           .arg(Linea_Visible(Linea)));
}

// One line is judged by the state the earlier ones left. Inside a table's rows only the end mark
// is looked for, so a row that happens to begin with "--" or "COPY " is still data, and an empty
// line is still a row.
tLectorGuionVolcado::tLinea tLectorGuionVolcado::Leer(const QByteArray& Linea) {
    if (m_dentro) {
        // COPY's text format writes a backslash of the data doubled, so a line of just these two
        // characters cannot be a row.
        if (Linea == "\\.") {
            m_dentro = false;
            return tLinea::Fin;
        }
        return tLinea::Fila;
    }
    if (Linea.isEmpty() || Linea.startsWith("--")) return tLinea::Fuera;
    static const QRegularExpression marca(QStringLiteral("^\\\\(restrict|unrestrict) [A-Za-z0-9]{1,100}$"));
    static const QRegularExpression ajuste(
        QStringLiteral("^SET ([a-z_]{1,63}) = ('[A-Za-z0-9_.-]{0,63}'|[A-Za-z0-9_.-]{1,63});$"));
    // Latin-1 turns each byte into one character, so a line with bytes that are not valid UTF-8
    // can still be matched against these plain patterns.
    const QString texto = QString::fromLatin1(Linea);
    if (marca.match(texto).hasMatch()) return tLinea::Fuera;
    if (Linea == "SELECT pg_catalog.set_config('search_path', '', false);") return tLinea::Fuera;
    const QRegularExpressionMatch m = ajuste.match(texto);
    if (m.hasMatch()) {
        // Other settings are accepted and dropped; this one is kept because the rows' bytes depend
        // on it. From SET client_encoding = 'LATIN1'; the value LATIN1 is stored without its
        // quotes, and an empty '' is refused.
        if (m.captured(1) == QLatin1String("client_encoding")) {
            QString v = m.captured(2);
            v.remove(QLatin1Char('\''));
            if (v.isEmpty()) Rechazar(Linea);
            m_codificacion = v;
        }
        return tLinea::Fuera;
    }
    // "COPY schema.table (column, column) FROM stdin;" for the next entry's table.
    qsizetype p = 0;
    // The bound is tested before m_tablas is indexed below: once every listed table has had its
    // rows, one more COPY is refused here.
    if (!Sigue(Linea, p, "COPY ") || m_siguiente >= m_tablas.size()) Rechazar(Linea);
    const TablaBd* tb = Buscar_Tabla_Bd(m_tablas[m_siguiente]);
    // Each test moves p on for the next, so their order is that of the text. The schema has only
    // to be a readable identifier, since the load uses its own; the table must be the expected one
    // in lower case.
    if (!tb || Identificador_Guion(Linea, p).isNull() || !Sigue(Linea, p, ".") ||
        Identificador_Guion(Linea, p) != tb->Nombre.toLower() || !Sigue(Linea, p, " ("))
        Rechazar(Linea);
    QStringList campos;
    for (;;) {
        const QString c = Identificador_Guion(Linea, p);
        const CampoBd* cb = c.isNull() ? nullptr : tb->Campo(c);
        if (!cb || c != cb->Nombre.toLower() || campos.contains(cb->Nombre)) Rechazar(Linea);
        campos << cb->Nombre;
        // After a comma the loop demands another column, so a list ending in ", )" is refused. The
        // closing text must also end the line, so nothing can follow the semicolon.
        if (Sigue(Linea, p, ", ")) continue;
        if (Sigue(Linea, p, ") FROM stdin;") && p == Linea.size()) break;
        Rechazar(Linea);
    }
    // State changes only after the whole line has been accepted. Tabla() dereferences m_tabla, so
    // it may be called only once a line has returned Inicio.
    m_tabla = tb;
    m_campos = campos;
    ++m_siguiente;
    m_dentro = true;
    return tLinea::Inicio;
}

void tLectorGuionVolcado::Terminar() const {
    // With two tables listed and one COPY read, m_siguiente is 1 and this throws, even if that
    // table's rows were properly closed.
    if (m_dentro || m_siguiente != m_tablas.size())
        throw tExcepcionBd(ERROR_ESCRITURA, QStringLiteral("The backup's data is not complete, and was not restored."));
}

// Needs an open transaction, because SET LOCAL lasts only until its end. The schema comes back
// already quoted by quote_ident and goes into the COPY text as it is.
tCargaGuionVolcado::tCargaGuionVolcado(tConexionPostgres& N, const QStringList& Tablas) : m_n(N), m_lector(Tablas) {
    m_esquema = m_n.Valor(QStringLiteral("SELECT quote_ident(current_schema())")).toString();
    // A large table takes longer than any limit a program role's statements have.
    m_n.Ejecutar(QStringLiteral("SET LOCAL statement_timeout = 0"));
    // Has to come before the change of role: EXECUTE on this routine is granted to tevo_admin and
    // taken from PUBLIC, and the loading role can insert only after it has run.
    m_n.Valor(QStringLiteral("SELECT tevo_restauracion_permitir_carga()"));
    m_n.Ejecutar(QStringLiteral("SET LOCAL ROLE %1").arg(QLatin1String(GRUPO_CARGA_BACKUP)));
}

// While a COPY is open the connection takes no other statement, not even the caller's ROLLBACK, so
// it is ended with an error message. Exceptions are swallowed because this may run while another
// one is unwinding.
tCargaGuionVolcado::~tCargaGuionVolcado() {
    if (!m_n.En_Copia()) return;
    try {
        m_n.Terminar_Copia(QStringLiteral("The restore was stopped."));
    } catch (...) {
    }
}

void tCargaGuionVolcado::Vaciar() {
    m_n.Enviar_Copia(m_pendiente);
    m_pendiente.clear();
}

void tCargaGuionVolcado::Linea(const QByteArray& L) {
    switch (m_lector.Leer(L)) {
        case tLectorGuionVolcado::tLinea::Fuera: return;
        case tLectorGuionVolcado::tLinea::Inicio: {
            // m_codificacion starts empty, so the first table sets the encoding even when it is
            // UTF8; later ones only when it changes. It must be done before the COPY opens, and it
            // lasts for the transaction.
            if (m_lector.Codificacion() != m_codificacion) {
                m_n.Valor(QStringLiteral("SELECT set_config('client_encoding', ?, true)"), {m_lector.Codificacion()});
                m_codificacion = m_lector.Codificacion();
            }
            // Our own names of the table and of its columns, never the archive's text.
            QStringList campos;
            for (const QString& c : m_lector.Campos()) campos << Identificador_Sql(c.toLower());
            m_n.Empezar_Copia(QStringLiteral("COPY %1.%2 (%3) FROM STDIN")
                                  .arg(m_esquema, Identificador_Sql(m_lector.Tabla().Nombre.toLower()),
                                       campos.join(QStringLiteral(", "))));
            return;
        }
        case tLectorGuionVolcado::tLinea::Fila:
            // The reader gets lines without their break, so it is put back here. Rows collect
            // until they reach 262144 bytes, and a piece can exceed that by part of its last line.
            m_pendiente += L;
            m_pendiente += '\n';
            if (m_pendiente.size() >= kPieza) Vaciar();
            return;
        case tLectorGuionVolcado::tLinea::Fin:
            // The last rows are still waiting here and must go before the COPY is closed. The
            // server may report a bad row only at this point, so the error is thrown again with
            // the table's name, keeping its codes.
            try {
                Vaciar();
                m_n.Terminar_Copia();
            } catch (const tExcepcionBd& e) {
                throw tExcepcionBd(e.Codigo(),
                                   QStringLiteral("The rows of the table %1 in the backup could not be loaded, and the "
                                                  "backup was not restored:\r\r%2")
                                       .arg(m_lector.Tabla().Nombre, e.Mensaje().trimmed()),
                                   QString(), QString(), e.Codigo_Nativo());
            }
            ++m_cargadas;
            return;
    }
}

// Completeness is checked first, so a short script throws before anything is closed. The role is
// reset next because the loading role may not execute the closing routine, which takes its grants
// back.
void tCargaGuionVolcado::Terminar() {
    m_lector.Terminar();
    m_n.Ejecutar(QStringLiteral("RESET ROLE"));
    m_n.Valor(QStringLiteral("SELECT tevo_restauracion_cerrar_carga()"));
}

namespace {
// %1 the schema of the program's tables (quoted), %2 the loading group.
const char* const kFuncionesCarga = R"SQL(
CREATE OR REPLACE FUNCTION %1.tevo_restauracion_permitir_carga() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
DECLARE
  t regclass;
BEGIN
  -- only in a database being restored, by an administrator
  PERFORM %1.tevo_restauracion_comprobar();
  GRANT USAGE ON SCHEMA %1 TO %2;
  FOR t IN SELECT c.oid::regclass FROM pg_class c WHERE c.relnamespace = '%1'::regnamespace AND c.relkind = 'r' LOOP
    EXECUTE format('GRANT INSERT ON %s TO %2', t);
  END LOOP;
END
$f$;

CREATE OR REPLACE FUNCTION %1.tevo_restauracion_cerrar_carga() RETURNS void
LANGUAGE plpgsql SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $f$
BEGIN
  PERFORM %1.tevo_restauracion_comprobar();
  REVOKE ALL ON ALL TABLES IN SCHEMA %1 FROM %2;
  REVOKE ALL ON ALL SEQUENCES IN SCHEMA %1 FROM %2;
  REVOKE ALL ON SCHEMA %1 FROM %2;
END
$f$;
)SQL";
}  // namespace

void Instalar_Funciones_Carga_Backup_Red(tConexionPostgres& Coleccion) {
    const QString grupo = QLatin1String(GRUPO_CARGA_BACKUP);
    // CREATE ROLE has no IF NOT EXISTS, so an existing role is caught as duplicate_object. The
    // ALTER ROLE that follows then gives a new and an old role the same attributes.
    Coleccion.Ejecutar(QStringLiteral("DO $d$ BEGIN CREATE ROLE %1 NOLOGIN; "
                                      "EXCEPTION WHEN duplicate_object THEN NULL; END $d$")
                           .arg(grupo));
    Coleccion.Ejecutar(
        QStringLiteral("ALTER ROLE %1 NOLOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS CONNECTION LIMIT 0")
            .arg(grupo));
    // Membership is what lets an administrator's connection do the SET LOCAL ROLE of the load.
    Coleccion.Ejecutar(QStringLiteral("GRANT %1 TO tevo_admin").arg(grupo));
    const QString esquema = Coleccion.Valor(QStringLiteral("SELECT quote_ident(current_schema())")).toString();
    // The live database grants the loading group nothing: only a restore database, for its load.
    Coleccion.Ejecutar(QStringLiteral("REVOKE ALL ON ALL TABLES IN SCHEMA %1 FROM %2").arg(esquema, grupo));
    Coleccion.Ejecutar(QStringLiteral("REVOKE ALL ON ALL SEQUENCES IN SCHEMA %1 FROM %2").arg(esquema, grupo));
    Coleccion.Ejecutar(QStringLiteral("REVOKE ALL ON SCHEMA %1 FROM %2").arg(esquema, grupo));
    // Both markers are replaced in one pass. The %s inside format() is no marker of QString's and
    // stays for the server to fill with each table.
    const QString texto = QString::fromLatin1(kFuncionesCarga).arg(esquema, grupo);
    // The routines are sent one at a time. Splitting removes the closing "$f$;", so "$f$" is added
    // back; the opening "$f$" has no semicolon and does not split. The blank tail after the last
    // routine is skipped.
    for (const QString& f : texto.split(QStringLiteral("$f$;"))) {
        if (f.trimmed().isEmpty()) continue;
        Coleccion.Ejecutar(f + QStringLiteral("$f$"));
    }
    for (const char* f : {"tevo_restauracion_permitir_carga()", "tevo_restauracion_cerrar_carga()"}) {
        const QString n = esquema + QLatin1Char('.') + QLatin1String(f);
        // PostgreSQL lets PUBLIC execute a new function by default, and these run with their
        // owner's rights, so that is revoked before tevo_admin gets its grant.
        Coleccion.Ejecutar(QStringLiteral("REVOKE ALL ON FUNCTION %1 FROM PUBLIC").arg(n));
        Coleccion.Ejecutar(QStringLiteral("GRANT EXECUTE ON FUNCTION %1 TO tevo_admin").arg(n));
    }
}
