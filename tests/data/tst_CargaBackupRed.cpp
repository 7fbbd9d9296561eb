// The checker of the script pg_restore writes of a server archive's rows: the script pg_restore
// really writes is taken (its rows as rows, whatever they look like), and every line an archive
// could smuggle into it (a statement around the rows, a table or column that is not the entry's,
// a COPY of another kind, a psql command, rows never ended) refuses the archive.
#include "data/CargaBackupRed.h"
#include "data/EstructuraBd.h"
#include "platform/db/ExcepcionBd.h"

#include <QtTest>

namespace {
// The start of the script, as pg_restore 15 writes it.
const QByteArray kPreambulo =
    "--\n-- PostgreSQL database dump\n--\n\n\\restrict XK9p3pg4f3mhpCOPZl2EXIW6Vie0zmmlp95sDG8qF\n\n"
    "-- Dumped from database version 15.18 (Debian 15.18-0+deb12u1)\n"
    "-- Dumped by pg_dump version 15.18 (Debian 15.18-0+deb12u1)\n\n"
    "SET statement_timeout = 0;\nSET lock_timeout = 0;\nSET idle_in_transaction_session_timeout = 0;\n"
    "SET client_encoding = 'UTF8';\nSET standard_conforming_strings = on;\n"
    "SELECT pg_catalog.set_config('search_path', '', false);\nSET check_function_bodies = false;\n"
    "SET xmloption = content;\nSET client_min_messages = warning;\nSET row_security = off;\n\n";
// The second row carries a line break written as backslash and n, the escape COPY text uses, so it
// stays on one line of the script. That is why this block counts as 2 rows and not 3. The line
// holding just a backslash and a dot ends the rows.
const QByteArray kLibros =
    "--\n-- Data for Name: bdlibros; Type: TABLE DATA; Schema: public; Owner: -\n--\n\n"
    "COPY public.bdlibros (id, stitulo) FROM stdin;\n1\tUno\n2\tDos\\nlinea\n\\.\n\n\n";
const QByteArray kFin = "--\n-- PostgreSQL database dump complete\n--\n\n\\unrestrict XK9p3pg4f3mhpCOPZl2EXIW6Vie0zmmlp95sDG8qF\n\n";

// Copia comes without its line end, which is added here, and may hold more than one line. Filas
// must bring its own end line, so a test can put further statements after it and before kFin.
QByteArray Con_Libros(const QByteArray& Copia, const QByteArray& Filas = "1\tUno\n\\.\n") {
    return kPreambulo + Copia + '\n' + Filas + kFin;
}
}  // namespace

// Feeds scripts line by line to a tLectorGuionVolcado built with the list of tables expected. Each
// line is either classified (Inicio opens a table's rows, Fila is one row) or refused with a
// tExcepcionBd, and Terminar() judges the script as a whole once the lines run out.
class tst_CargaBackupRed : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    // Accepted scripts come first, then the refused ones, grouped by the piece of message
    // expected: a line that does not belong, or data that stops short.
    void guion_data() {
        QTest::addColumn<QByteArray>("guion");
        QTest::addColumn<QStringList>("tablas");
        QTest::addColumn<QString>("error");  // empty: taken
        // Rows handed over before the end or the refusal, so a refused script can still count
        // some.
        QTest::addColumn<int>("filas");
        // Compared only when the script is taken; the refused cases leave it empty.
        QTest::addColumn<QString>("codificacion");
        // The list uses the program's spelling, while the script carries the lower-case bdlibros;
        // the reader has to match the two.
        const QStringList libros{QStringLiteral("BdLibros")};
        QTest::newRow("the script pg_restore writes") << kPreambulo + kLibros + kFin << libros << "" << 2 << "UTF8";
        // 2 rows of bdlibros and 1 of bdpaises make 3. The tables must open in the order of the
        // list.
        QTest::newRow("two tables in the list's order")
            << kPreambulo + kLibros + "COPY public.bdpaises (id, snombre) FROM stdin;\n1\tSpain\n\\.\n" + kFin
            << QStringList{QStringLiteral("BdLibros"), QStringLiteral("BdPaises")} << "" << 3 << "UTF8";
        QTest::newRow("a setting a newer pg_restore writes")
            << "SET transaction_timeout = 0;\n" + kPreambulo + kLibros + kFin << libros << "" << 2 << "UTF8";
        // kPreambulo is left out because its own client_encoding line would name UTF8. kFin is
        // missing too, so the closing comment is not needed for a script to be complete.
        QTest::newRow("rows in another encoding") << "SET client_encoding = 'LATIN1';\n" + kLibros << libros << "" << 2
                                                  << "LATIN1";
        // Quotes around a lower-case name change nothing in PostgreSQL, so "id" is the same column
        // as id.
        QTest::newRow("a quoted column") << Con_Libros("COPY public.bdlibros (\"id\", stitulo) FROM stdin;") << libros << ""
                                         << 1 << "UTF8";
        // The second row's value is two backslashes and a dot, after a tab. Only a line that is
        // exactly one backslash and a dot ends the rows, so all three lines count as data.
        QTest::newRow("rows that look like statements")
            << Con_Libros("COPY public.bdlibros (id, stitulo) FROM stdin;",
                          "1\tALTER ROLE x SUPERUSER;\n2\t\\\\.\n3\tCOPY public.bdlibros (id) FROM stdin;\n\\.\n")
            << libros << "" << 3 << "UTF8";
        const QString no = QStringLiteral("not the program's data");
        QTest::newRow("a statement before the COPY")
            << Con_Libros("SELECT 1;\nCOPY public.bdlibros (id, stitulo) FROM stdin;") << libros << no << 0 << "";
        // The COPY itself is valid, so this fails only if the line is judged whole and not
        // searched for a COPY inside it.
        QTest::newRow("a statement on the COPY's line")
            << Con_Libros("SELECT 1; COPY public.bdlibros (id, stitulo) FROM stdin;") << libros << no << 0 << "";
        // The row before the end line has already been handed over when ALTER ROLE is met, hence 1
        // row and still a refusal.
        QTest::newRow("a statement after the rows' end")
            << Con_Libros("COPY public.bdlibros (id, stitulo) FROM stdin;", "1\tUno\n\\.\nALTER ROLE x SUPERUSER;\n")
            << libros << no << 1 << "";
        // The line begins exactly like the setting accepted in kPreambulo; what follows its
        // semicolon must be enough to refuse it.
        QTest::newRow("a statement in the search path setting")
            << "SELECT pg_catalog.set_config('search_path', '', false);SELECT 1;\n" + kLibros << libros << no << 0 << "";
        QTest::newRow("a search path of the archive's choosing")
            << "SET search_path = evil, pg_catalog;\n" + kLibros << libros << no << 0 << "";
        QTest::newRow("a setting with a quoted name") << "SET default_tablespace = \"x\";\n" + kLibros << libros << no << 0
                                                      << "";
        QTest::newRow("a psql command") << "\\! touch /tmp/x\n" + kLibros << libros << no << 0 << "";
        QTest::newRow("a psql connection") << "\\connect postgres\n" + kLibros << libros << no << 0 << "";
        QTest::newRow("another table than the entry's")
            << Con_Libros("COPY public.bdredusuarios (idregistro, susuario) FROM stdin;") << libros << no << 0 << "";
        // Without a schema the server would look the table up through the search path, so the name
        // alone does not settle which table is meant.
        QTest::newRow("a table of no schema") << Con_Libros("COPY bdlibros (id, stitulo) FROM stdin;") << libros << no << 0
                                              << "";
        QTest::newRow("a catalogue table") << Con_Libros("COPY pg_catalog.pg_authid (rolname) FROM stdin;") << libros << no
                                           << 0 << "";
        QTest::newRow("a column the table does not have")
            << Con_Libros("COPY public.bdlibros (id, rolsuper) FROM stdin;") << libros << no << 0 << "";
        // The commas and parentheses inside the call make the list hard to split; no piece of it
        // may pass as a column.
        QTest::newRow("a column list naming a function")
            << Con_Libros("COPY public.bdlibros (id, pg_catalog.set_config('a', 'b', false)) FROM stdin;") << libros << no
            << 0 << "";
        QTest::newRow("a column twice") << Con_Libros("COPY public.bdlibros (id, stitulo, id) FROM stdin;") << libros << no
                                        << 0 << "";
        // Quotes keep the case in PostgreSQL, so "sTitulo" is not the column stitulo, even though
        // it is the program's own spelling.
        QTest::newRow("a column of mixed case") << Con_Libros("COPY public.bdlibros (id, \"sTitulo\") FROM stdin;") << libros
                                                << no << 0 << "";
        // Without the list, the meaning of each value would depend on the column order of the
        // server's table.
        QTest::newRow("no column list") << Con_Libros("COPY public.bdlibros FROM stdin;") << libros << no << 0 << "";
        QTest::newRow("rows from a program on the server")
            << Con_Libros("COPY public.bdlibros (id, stitulo) FROM PROGRAM 'id';") << libros << no << 0 << "";
        QTest::newRow("rows from a file on the server")
            << Con_Libros("COPY public.bdlibros (id, stitulo) FROM '/etc/passwd';") << libros << no << 0 << "";
        QTest::newRow("options of the COPY")
            << Con_Libros("COPY public.bdlibros (id, stitulo) FROM stdin WITH (FORMAT binary);") << libros << no << 0 << "";
        QTest::newRow("rows out of the server")
            << Con_Libros("COPY (SELECT 1) TO stdout;") << libros << no << 0 << "";
        // The first block uses up the only entry of the list and gives its 2 rows; the second COPY
        // then has no entry to belong to.
        QTest::newRow("a second COPY of the same entry")
            << kPreambulo + kLibros + kLibros + kFin << libros << no << 2 << "";
        const QString incompleto = QStringLiteral("not complete");
        // No line is wrong in itself: the row is counted, and the fault shows only when Terminar()
        // finds the rows still open.
        QTest::newRow("rows never ended") << kPreambulo + "COPY public.bdlibros (id, stitulo) FROM stdin;\n1\tUno\n"
                                          << libros << incompleto << 1 << "";
        // BdPaises is still waiting in the list when the script ends after the 2 rows of BdLibros.
        QTest::newRow("an entry's rows missing") << kPreambulo + kLibros + kFin
                                                 << QStringList{QStringLiteral("BdLibros"), QStringLiteral("BdPaises")}
                                                 << incompleto << 2 << "";
    }
    void guion() {
        QFETCH(QByteArray, guion);
        QFETCH(QStringList, tablas);
        QFETCH(QString, error);
        QFETCH(int, filas);
        QFETCH(QString, codificacion);
        // The reader remembers its place between lines, so each script needs a new one.
        tLectorGuionVolcado l(tablas);
        // Declared outside the try so that the rows counted before a refusal can still be compared
        // below.
        int vistas = 0;
        QString motivo;
        try {
            QList<QByteArray> lineas = guion.split('\n');
            // A script ending in a line break splits into one empty piece too many. Left in, it
            // would be read as another line, and in "rows never ended" it would fall among the
            // rows.
            if (guion.endsWith('\n')) lineas.removeLast();
            QStringList abiertas;
            for (const QByteArray& linea : lineas) {
                const tLectorGuionVolcado::tLinea t = l.Leer(linea);
                if (t == tLectorGuionVolcado::tLinea::Fila) ++vistas;
                // Tabla() is asked right after Inicio, while the table just opened is the current
                // one.
                if (t == tLectorGuionVolcado::tLinea::Inicio) abiertas << l.Tabla().Nombre;
            }
            l.Terminar();
            QCOMPARE(abiertas, tablas);
            QCOMPARE(l.Codificacion(), codificacion);
        } catch (const tExcepcionBd& e) {
            motivo = e.Mensaje();
        }
        // Checked outside the try: a bad script that is wrongly taken leaves motivo empty, which
        // does not contain the expected text, and so fails here.
        if (error.isEmpty()) QVERIFY2(motivo.isEmpty(), qPrintable(motivo));
        else QVERIFY2(motivo.contains(error), qPrintable(motivo));
        QCOMPARE(vistas, filas);
    }

    // The columns of the rows opened last are the program's own names, in the script's order.
    void campos() {
        tLectorGuionVolcado l({QStringLiteral("BdLibros")});
        // The columns come in the opposite order to the other tests, so a reader returning the
        // table's own order would be caught.
        QCOMPARE(l.Leer("COPY public.bdlibros (stitulo, id) FROM stdin;"), tLectorGuionVolcado::tLinea::Inicio);
        QCOMPARE(l.Tabla().Nombre, QStringLiteral("BdLibros"));
        QCOMPARE(l.Campos(), (QStringList{QStringLiteral("sTitulo"), QStringLiteral("Id")}));
    }
};

QTEST_GUILESS_MAIN(tst_CargaBackupRed)
#include "tst_CargaBackupRed.moc"
