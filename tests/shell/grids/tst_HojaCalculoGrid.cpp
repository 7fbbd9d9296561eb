// A record's spreadsheet loaded from the attachments table: found and read, missing, unreadable
// (the user is told, the row stays as it was, the book is emptied to one sheet), and a read-only
// book stays read-only through loading and emptying.
#include "platform/db/Campo.h"
#include "platform/db/Dialecto.h"
#include "platform/db/Tabla.h"
#include "platform/sheet/Libro.h"
#include "platform/sheet/LibroXls.h"
#include "shell/grids/HojaCalculoGrid.h"
#include "tests/common/BdPrueba.h"

#include <QStandardPaths>
#include <QtTest>

class tst_HojaCalculoGrid : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void initTestCase();
    void cargar_data();
    void cargar();
};

void tst_HojaCalculoGrid::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // the warning about bad data goes to the error output instead of a box
    qputenv("TEVO_AVISOS_DESATENDIDOS", "1");
}

void tst_HojaCalculoGrid::cargar_data() {
    QTest::addColumn<int>("registro");
    QTest::addColumn<bool>("conTabla");
    QTest::addColumn<bool>("soloLectura");
    QTest::addColumn<bool>("cargada");
    QTest::newRow("the record's workbook") << 7 << true << false << true;
    QTest::newRow("read-only book stays so") << 7 << true << true << true;
    QTest::newRow("no row for the record") << 8 << true << false << false;
    QTest::newRow("unreadable row") << 9 << true << true << false;
    QTest::newRow("no table") << 7 << false << false << false;
}

void tst_HojaCalculoGrid::cargar() {
    QFETCH(int, registro);
    QFETCH(bool, conTabla);
    QFETCH(bool, soloLectura);
    QFETCH(bool, cargada);
    tBdPrueba p(QStringLiteral("sqlite"));
    QVERIFY(p.Disponible());
    const tMotor m = p.Bd().Motor();
    auto t = [m](tTipoCampo Tipo, int Tamano = 0) { return Dialecto::Tipo_Sql(Tipo, Tamano, m); };
    p.Bd().Ejecutar_Sql(QStringLiteral("CREATE TABLE BdBlobs (Id %1, TipoBlob %2, pFuncion %2, pRegistro %2, sNombre %3, Blob %4)")
                            .arg(t(tTipoCampo::AutoInc), t(tTipoCampo::Integer), t(tTipoCampo::String, 100),
                                 t(tTipoCampo::Blob)));
    tLibro origen;
    origen.Poner_Texto(0, 0, 0, "stored");
    QByteArray bueno;
    QString error;
    QVERIFY(Escribir_Libro_Xls(origen, &bueno, &error));
    const QByteArray malo = bueno.left(bueno.size() / 3);
    tTabla blobs(p.Bd(), QStringLiteral("TblBlobs"));
    blobs.TableName = QStringLiteral("BdBlobs");
    blobs.Open();
    // the same record id under another function, then the record's own rows
    const QList<std::tuple<int, int, QByteArray>> filas = {{5, 7, malo}, {3, 7, bueno}, {3, 9, malo}};
    for (const auto& [funcion, reg, datos] : filas) {
        blobs.Append();
        blobs.FieldByName("TipoBlob").SetValue(2);
        blobs.FieldByName("pFuncion").SetValue(funcion);
        blobs.FieldByName("pRegistro").SetValue(reg);
        blobs.FieldByName("sNombre").SetValue(QString(""));
        blobs.FieldByName("Blob").SetValue(datos);
        blobs.Post();
    }

    tLibro libro;
    libro.Anadir_Hoja();
    libro.Poner_Texto(1, 3, 3, "before");
    Hoja_Calculo_Solo_Lectura(libro, soloLectura);
    QCOMPARE(Cargar_Hoja_Calculo(libro, conTabla ? &blobs : nullptr, 3, registro, QString()), cargada);
    QCOMPARE(libro.Solo_Lectura(), soloLectura);
    for (int h = 0; h < libro.Hojas(); ++h) QCOMPARE(libro.Hoja(h).Solo_Lectura, soloLectura);
    QCOMPARE(libro.Hojas(), 1);
    if (cargada) {
        QCOMPARE(Texto_Valor(libro.Valor(0, 0, 0)), QString("stored"));
    } else {
        QVERIFY(libro.Hoja(0).Celdas.empty());
    }
    // the unreadable row is left as it was
    QVERIFY(blobs.Locate("pFuncion;pRegistro", {3, 9}));
    QCOMPARE(blobs.FieldByName("Blob").Value().toByteArray(), malo);
}

QTEST_GUILESS_MAIN(tst_HojaCalculoGrid)
#include "tst_HojaCalculoGrid.moc"
