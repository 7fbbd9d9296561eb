// Function display names, colours and role lists.
#include "base/ListasFunciones.h"

#include <QtTest>

// Checks the global lists that Inicializar_Listas_Funciones() fills once before the first test.
// Plural name, singular name and colour are all looked up by the same function number, so the
// lists must stay in step. Role texts are built from a string of 0 and 1 flags matched by position
// against a list of roles.
class tst_ListasFunciones : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { Inicializar_Listas_Funciones(); }

    void nombres_data() {
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QString>("plural");
        QTest::addColumn<QString>("singular");
        QTest::addColumn<uint>("color");
        QTest::newRow("none") << 0 << "None" << "None" << 0xF4F4F4u;
        QTest::newRow("books") << 1 << "Books" << "Book" << 0xFFF5BAu;
        QTest::newRow("software") << 5 << "Programs" << "Program" << 0x95CFFFu;
        QTest::newRow("storage") << 18 << "Storage" << "Storage" << 0xF4F4F4u;
        QTest::newRow("licences") << 36 << "License types" << "License type" << 0xF4F4F4u;
        QTest::newRow("movie contacts") << 39 << "Movie contacts" << "Movie contact" << 0xF4F4F4u;
        // Functions 48 and 49 share both names, so a name alone does not identify a function.
        QTest::newRow("songs") << 48 << "Songs" << "Song" << 0xF4F4F4u;
        QTest::newRow("album songs") << 49 << "Songs" << "Song" << 0xF4F4F4u;
    }
    void nombres() {
        QFETCH(int, funcion);
        QFETCH(QString, plural);
        QFETCH(QString, singular);
        QFETCH(uint, color);
        // The sizes come first because at() requires an index within the list.
        QCOMPARE(Lista_Funciones.size(), NUM_FUNCIONES);
        QCOMPARE(Lista_Funciones_Singular.size(), NUM_FUNCIONES);
        QCOMPARE(Lista_Funciones.at(funcion), plural);
        QCOMPARE(Lista_Funciones_Singular.at(funcion), singular);
        QCOMPARE(Colores_Funciones[funcion], color);
    }

    void actividades_data() {
        QTest::addColumn<QString>("sActividad");
        QTest::addColumn<QString>("texto");
        QTest::newRow("actor only") << "01" << "Actor";
        // The first flag is Director and the second Actor, so "11" gives both in list order and
        // "01" only Actor.
        QTest::newRow("director first") << "11" << "Director, Actor";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("last role") << "000000000001" << "Distributor";
        // The 1 is in position 13 of a list of 12 roles: it is ignored and the text stays empty.
        QTest::newRow("longer than the list") << "0000000000001" << "";
    }
    void actividades() {
        QFETCH(QString, sActividad);
        QFETCH(QString, texto);
        QCOMPARE(Lista_Actividades_Peliculas.size(), 12);
        QCOMPARE(Texto_Actividades(sActividad, Lista_Actividades_Peliculas), texto);
    }
    void actividades_musica() {
        // The order counts as much as the names, because a role is found by its position.
        QCOMPARE(Lista_Actividades_Musica, QStringList({"Artist", "Composer", "Conductor", "Record label"}));
    }
};

QTEST_GUILESS_MAIN(tst_ListasFunciones)
#include "tst_ListasFunciones.moc"
