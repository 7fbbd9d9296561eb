// The shared picture lists: each one's pictures where the windows look for them (ownership by
// pPropiedad - 1, the state entries with the catalogue's own first, loans, original and no/yes),
// the copies a window starts further down, and a combo showing them.
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "shell/ListasImagenesComunes.h"

#include <QtTest>

class tst_ListasImagenesComunes : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void tamanos_data() {
        QTest::addColumn<int>("lista");
        QTest::addColumn<int>("cuantas");
        QTest::newRow("ownership") << int(tListaComun::Propiedad) << 3;
        QTest::newRow("states") << int(tListaComun::Estado) << 9;
        QTest::newRow("loan") << int(tListaComun::Prestado) << 2;
        QTest::newRow("original") << int(tListaComun::Original) << 2;
        QTest::newRow("no/yes") << int(tListaComun::Boolean) << 2;
    }
    void tamanos() {
        QFETCH(int, lista);
        QFETCH(int, cuantas);
        const auto l = tListaComun(lista);
        QCOMPARE(Lista_Imagenes_Comun(l)->Count(), cuantas);
        // Made once: every caller shares the same list.
        QCOMPARE(Lista_Imagenes_Comun(l), Lista_Imagenes_Comun(l));
        QCOMPARE(Iconos_Comunes(l).size(), cuantas);
        for (int i = 0; i < cuantas; ++i) QVERIFY2(!Icono_Comun(l, i).isNull(), qPrintable(QString::number(i)));
        QVERIFY(Icono_Comun(l, cuantas).isNull());
        // The two values of a flag look different.
        if (cuantas == 2)
            QVERIFY(Lista_Imagenes_Comun(l)->Imagen(0).toImage() != Lista_Imagenes_Comun(l)->Imagen(1).toImage());
    }

    // A window with two states of its own (movies) starts one picture down: its first own state
    // takes the second reading picture, its first common state the first common picture.
    void copia_desde() {
        QObject dueno;
        const int propios = 2;
        tListaImagenes* c = Copia_Lista_Comun(tListaComun::Estado, PRIMER_ESTADO_COMUN - propios, &dueno);
        QCOMPARE(c->Count(), propios + 6);
        const tListaImagenes* todas = Lista_Imagenes_Comun(tListaComun::Estado);
        QCOMPARE(c->Imagen(0).toImage(), todas->Imagen(1).toImage());
        QCOMPARE(c->Imagen(propios).toImage(), todas->Imagen(PRIMER_ESTADO_COMUN).toImage());
    }

    void combo() {
        TImgComboBox c;
        c.addItems({QStringLiteral("In my collection"), QStringLiteral("Borrowed"), QStringLiteral("Not in my collection")});
        Asignar_Imagenes_Combo(&c, tListaComun::Propiedad);
        QCOMPARE(c.ImageList(), Lista_Imagenes_Comun(tListaComun::Propiedad));
        QVERIFY(c.Alto_Elemento() > 0);
        TImgComboBox software;
        Asignar_Imagenes_Combo(&software, tListaComun::Estado, PRIMER_ESTADO_COMUN);
        QCOMPARE(software.ImageList()->Count(), 6);
    }
};

QTEST_MAIN(tst_ListasImagenesComunes)
#include "tst_ListasImagenesComunes.moc"
