// The table catalogue: the table behind a function number, and the walk over list positions.
#include "data/CarpetasTrabajo.h"
#include "data/EstructuraBd.h"

#include <QtTest>

// Checks two lookups of table names, one by function number and one by list position, against
// fixed tables of expected names and then against each other. Position p stands for function p + 1
// up to position 48; the list goes on to position 49, which has no function of its own. Numbers
// outside either range must give an empty name and not an error. The last test walks the whole
// list and looks each name up in the database structure.
class tst_CarpetasTrabajo : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void tabla_de_funcion_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QString>("tabla");
        QTest::newRow("books") << 1 << "BdLibros";
        QTest::newRow("software") << 5 << "BdProgramas";
        QTest::newRow("publishers") << 6 << "BdAgenda";
        QTest::newRow("authors") << 9 << "BdAgenda";
        QTest::newRow("storage media") << 18 << "BdSoportes";
        QTest::newRow("book groups") << 19 << "BdGrupos";
        QTest::newRow("software groups") << 23 << "BdGrupos";
        QTest::newRow("contacts") << 25 << "BdAgenda";
        QTest::newRow("shops") << 27 << "BdAgenda";
        QTest::newRow("loans") << 28 << "BdPrestamos";
        QTest::newRow("months") << 32 << "BdMeses";
        QTest::newRow("manufacturers") << 35 << "BdAgenda";
        QTest::newRow("licence kinds") << 36 << "BdTipoLicencia";
        QTest::newRow("audio formats") << 38 << "BdGrupos";
        QTest::newRow("movie people") << 39 << "BdAgendaPeliculas";
        QTest::newRow("music styles") << 45 << "BdGrupos";
        QTest::newRow("music people") << 46 << "BdAgendaMusica";
        QTest::newRow("songs") << 48 << "BdMusicaCanciones";
        QTest::newRow("album songs") << 49 << "BdMusicaCanciones";
        // 0x81 is 0x80 plus 1, so with the high bit dropped it is function 1, the books.
        QTest::newRow("bit 0x80: books") << 0x81 << "BdLibros";
        QTest::newRow("bit 0x80: album songs") << (0x80 | 49) << "BdMusicaCanciones";
        QTest::newRow("0") << 0 << "";
        QTest::newRow("50") << 50 << "";
        QTest::newRow("127") << 127 << "";
        // Dropping the high bit leaves 0, which is no function.
        QTest::newRow("0x80 alone") << 0x80 << "";
        QTest::newRow("0x80 | 50") << (0x80 | 50) << "";
    }
    void tabla_de_funcion() {
        // The lookup takes one byte; the test values stay within 0 to 255, so the cast loses
        // nothing.
        QFETCH(int, funcion);
        QFETCH(QString, tabla);
        QCOMPARE(Nombre_Tabla_Funcion(quint8(funcion)), tabla);
    }

    void tabla_de_posicion_data() {
        QTest::addColumn<int>("posicion");
        QTest::addColumn<QString>("tabla");
        QTest::newRow("0") << 0 << "BdLibros";
        QTest::newRow("29") << 29 << "BdTipoRevista";
        QTest::newRow("47") << 47 << "BdMusicaCanciones";
        // Functions 48 and 49 share a table, so positions 47 and 48 repeat the same name.
        QTest::newRow("48") << 48 << "BdMusicaCanciones";
        // Function 50 has no table, yet position 49 does: here the rule of position plus one
        // stops.
        QTest::newRow("49 server control") << 49 << "BdRedConfig";
        QTest::newRow("50") << 50 << "";
        QTest::newRow("255") << 255 << "";
    }
    void tabla_de_posicion() {
        QFETCH(int, posicion);
        QFETCH(QString, tabla);
        QCOMPARE(Nombre_Tabla_Indice(quint8(posicion)), tabla);
    }

    // The walk over positions 0 to 48 meets the tables of functions 1 to 49 in order, and every
    // table it names exists in the database structure.
    void recorrido() {
        for (int p = 0; p < NUM_POSICIONES_TABLAS; ++p) {
            const QString t = Nombre_Tabla_Indice(quint8(p));
            // The name is the failure text, so a table absent from the structure is named in the
            // report.
            QVERIFY2(Buscar_Tabla_Bd(t), qPrintable(t));
            // Position 49 is left out because function 50 gives an empty name.
            if (p < 49) QCOMPARE(t, Nombre_Tabla_Funcion(quint8(p + 1)));
        }
    }
};

QTEST_GUILESS_MAIN(tst_CarpetasTrabajo)
#include "tst_CarpetasTrabajo.moc"
