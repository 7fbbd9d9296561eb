// A record's spreadsheet loaded from the attachments table: found and read, missing, unreadable
// (the user is told, the row stays as it was, the book is emptied to one sheet), and a read-only
// book stays read-only through loading and emptying.
#include "platform/db/Campo.h"
#include "platform/db/Dialecto.h"
#include "platform/db/Tabla.h"
#include "platform/sheet/Libro.h"
#include "platform/sheet/LibroXls.h"
#include "platform/report/Informe.h"
#include "platform/report/RenderizadorBandas.h"
#include "shell/grids/HojaCalculoGrid.h"
#include "tests/common/BdPrueba.h"

#include <QDir>
#include <QStandardPaths>
#include <QtTest>

class tst_HojaCalculoGrid : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void initTestCase();
    void cargar_data();
    void cargar();
    void impresa_como_se_ve_data();
    void impresa_como_se_ve();
    void combinada_enmarcada_data();
    void combinada_enmarcada();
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

namespace {
// A sheet as a user lays one out: a bold, right-aligned, boxed title merged over A1:C1, a row
// of numbers and texts, a wider column B and a taller row 2.
void Hoja_Con_Forma(tLibro& L) {
    L.Poner_Texto(0, 0, 0, QStringLiteral("Total"));
    L.Combinar(0, {0, 0, 0, 2});
    L.Cambiar_Estilo(0, {0, 0, 0, 2}, [](tEstiloCelda& e) {
        e.Estilo_Fuente = Fuente_Negrita;
        e.Horizontal = tAlineacionH::Derecha;
        for (uint8_t& b : e.Bordes) b = Borde_Fino;
        e.Tamano = 280;
    });
    L.Poner_Texto(0, 1, 0, QStringLiteral("12.5"));
    L.Poner_Texto(0, 1, 1, QStringLiteral("pears"));
    L.Poner_Texto(0, 1, 2, QStringLiteral("3"));
    L.Poner_Ancho_Columna(0, 1, 20 * 256);
    L.Poner_Alto_Fila(0, 1, 600);
}
}  // namespace

// The sheet printed as it looks: no column letters or row numbers, no grid lines; the merged
// title over its three columns in its own font, aligned and boxed; numbers to the right and
// texts to the left where the cell says nothing; the columns' widths and the rows' heights; the
// title in the page header's left part and no report title; a print area prints only itself.
void tst_HojaCalculoGrid::impresa_como_se_ve_data() {
    QTest::addColumn<bool>("con_area");
    QTest::newRow("used cells") << false;
    QTest::newRow("print area") << true;
}

void tst_HojaCalculoGrid::impresa_como_se_ve() {
    QFETCH(bool, con_area);
    tLibro l;
    Hoja_Con_Forma(l);
    tDisenoInforme d;
    d.Cabecera.Izquierda = QStringLiteral("DB Spreadsheet [The book]");
    tInforme informe;
    const tRango area{1, 1, 1, 2};
    informe.Poner_Generador(Generador_Informe_Hoja(l, 0, con_area ? &area : nullptr, d, informe));
    informe.Generar_Todo();
    QCOMPARE(informe.Paginas(), 1);
    // With TEVO_CAPTURAS naming a folder, the page is saved there as PDF for a person to look at.
    if (const QString carpeta = qEnvironmentVariable("TEVO_CAPTURAS"); !carpeta.isEmpty() && !con_area)
        informe.Guardar_Pdf(QDir(carpeta).filePath(QStringLiteral("sheet.pdf")));
    const auto p = informe.Pagina(0);
    QStringList textos;
    const tElementoInforme* total = nullptr;
    const tElementoInforme* numero = nullptr;
    const tElementoInforme* peras = nullptr;
    int cajas = 0, lineas = 0;
    for (const tElementoInforme& e : p->Elementos) {
        if (e.Tipo == tTipoElemento::Texto) textos << e.Texto;
        if (e.Tipo == tTipoElemento::Caja) ++cajas;
        if (e.Tipo == tTipoElemento::Linea) ++lineas;
        if (e.Texto == QLatin1String("Total")) total = &e;
        if (e.Texto == QLatin1String("12.5")) numero = &e;
        if (e.Texto == QLatin1String("pears")) peras = &e;
    }
    QVERIFY2(textos.contains(QStringLiteral("DB Spreadsheet [The book]")), qPrintable(textos.join('|')));
    for (const char* letra : {"A", "B", "C", "1", "2"}) QVERIFY2(!textos.contains(QLatin1String(letra)), letra);
    QCOMPARE(cajas, 0);  // no shaded headings, no fills
    QVERIFY(peras);
    QVERIFY(peras->Alineacion & Qt::AlignLeft);
    // Row 2 is 600 twips high: about 10.6 mm.
    QVERIFY2(qAbs(peras->Rect.height() - 106) <= 1, qPrintable(QString::number(peras->Rect.height())));
    if (con_area) {
        QVERIFY(!total && !numero);
        QCOMPARE(lineas, 2);  // the header's and the footer's rules only
        QCOMPARE(peras->Rect.x(), d.Margen + 5);
        return;
    }
    QVERIFY(total && numero);
    QVERIFY(total->Alineacion & Qt::AlignRight);
    QVERIFY(p->Fuentes.value(total->Fuente).Negrita);
    QCOMPARE(p->Fuentes.value(total->Fuente).Puntos, 14.0f);
    QVERIFY(!p->Fuentes.value(numero->Fuente).Negrita);
    QVERIFY(numero->Alineacion & Qt::AlignRight);
    // The merged title spans the three columns: as wide as the three cells of row 2 together.
    QCOMPARE(total->Rect.x(), numero->Rect.x());
    QVERIFY(total->Rect.width() > numero->Rect.width() + peras->Rect.width());
    QVERIFY(peras->Rect.width() > 2 * numero->Rect.width());  // column B is 20 characters wide
    // Its box: four sides besides the header's and the footer's rules.
    QCOMPARE(lineas, 2 + 4);
}

// A merged range boxed as the editor's border command boxes a range (each side on the cells of
// that edge) prints all four sides of its box: the right side and the bottom live in the cells
// of its last column and its last row.
void tst_HojaCalculoGrid::combinada_enmarcada_data() {
    QTest::addColumn<int>("Filas");
    QTest::newRow("one row") << 1;
    QTest::newRow("two rows") << 2;
}

void tst_HojaCalculoGrid::combinada_enmarcada() {
    QFETCH(int, Filas);
    tLibro l;
    l.Poner_Texto(0, 0, 0, QStringLiteral("Boxed"));
    const tRango r{0, 0, Filas - 1, 2};
    l.Combinar(0, r);
    const auto lado = [&](const tRango& R, int Lado) {
        l.Cambiar_Estilo(0, R, [Lado](tEstiloCelda& e) { e.Bordes[Lado] = Borde_Fino; });
    };
    lado({r.Fila1, r.Columna1, r.Fila2, r.Columna1}, Lado_Izquierdo);
    lado({r.Fila1, r.Columna1, r.Fila1, r.Columna2}, Lado_Superior);
    lado({r.Fila1, r.Columna2, r.Fila2, r.Columna2}, Lado_Derecho);
    lado({r.Fila2, r.Columna1, r.Fila2, r.Columna2}, Lado_Inferior);
    l.Poner_Texto(0, Filas, 0, QStringLiteral("below"));
    tDisenoInforme d;
    tInforme informe;
    informe.Poner_Generador(Generador_Informe_Hoja(l, 0, nullptr, d, informe));
    informe.Generar_Todo();
    const auto p = informe.Pagina(0);
    const tElementoInforme* texto = nullptr;
    QVector<QRect> lineas;
    for (const tElementoInforme& e : p->Elementos) {
        if (e.Texto == QLatin1String("Boxed")) texto = &e;
        if (e.Tipo == tTipoElemento::Linea) lineas << e.Rect;
    }
    QVERIFY(texto);
    // The box: a side at each edge of the text's cell (the text sits 5 tenths of a millimetre in).
    const QRect celda = texto->Rect.adjusted(-5, 0, 5, 0);
    QList<int> xs, ys;
    for (const QRect& x : lineas) {
        const QLine ln(x.topLeft(), x.bottomRight());
        if (ln.dx() == 0 && ln.y1() <= celda.center().y() && ln.y2() >= celda.center().y()) xs << ln.x1();
        if (ln.dy() == 0 && ln.x1() >= celda.left() - 1 && ln.x2() <= celda.right() + 1) ys << ln.y1();
    }
    std::sort(xs.begin(), xs.end());
    std::sort(ys.begin(), ys.end());
    QCOMPARE(xs.size(), 2);
    QCOMPARE(ys.size(), 2);
    QVERIFY2(qAbs(xs.first() - celda.left()) <= 1 && qAbs(xs.last() - celda.right()) <= 1,
             qPrintable(QStringLiteral("%1 %2 / %3 %4").arg(xs.first()).arg(xs.last()).arg(celda.left()).arg(celda.right())));
    QVERIFY2(qAbs(ys.first() - celda.top()) <= 1 && qAbs(ys.last() - celda.bottom()) <= 1,
             qPrintable(QStringLiteral("%1 %2 / %3 %4").arg(ys.first()).arg(ys.last()).arg(celda.top()).arg(celda.bottom())));
}

QTEST_MAIN(tst_HojaCalculoGrid)
#include "tst_HojaCalculoGrid.moc"
