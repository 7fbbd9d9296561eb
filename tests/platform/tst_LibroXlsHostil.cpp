// The .xls reader on damaged and hostile files: hand-made cases that lie about lengths and
// indices, and 5,000 seeded mutations of the fixtures (bytes flipped, cut, repeated, lengths
// and counts made huge), each read or refused with a message, never a crash or a hang, and a
// refused file leaves the book as it was. Probar_Libro_Xls is the entry point a fuzzing driver
// wraps.
#include "platform/sheet/Libro.h"
#include "platform/sheet/LibroXls.h"

#include <QDir>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QtEndian>
#include <QtTest>

namespace {

QByteArray Registro(uint16_t Id, const QByteArray& Datos) {
    QByteArray r(4, '\0');
    qToLittleEndian<quint16>(Id, r.data());
    qToLittleEndian<quint16>(uint16_t(Datos.size()), r.data() + 2);
    return r + Datos;
}

QByteArray Hex(const char* h) { return QByteArray::fromHex(h); }

// Where the N-th record Id of a workbook stream begins, walking the records.
int Buscar_Registro(const QByteArray& f, uint16_t Id, int N = 0) {
    int p = 0;
    while (p + 4 <= f.size()) {
        if (qFromLittleEndian<quint16>(f.constData() + p) == Id && N-- == 0) return p;
        p += 4 + qFromLittleEndian<quint16>(f.constData() + p + 2);
    }
    return -1;
}

// A workbook stream of ours with records put in before the last sheet's window record (the
// sheets before it keep their places).
QByteArray Flujo_Con(const QByteArray& Base, const QByteArray& Registros) {
    const int pos = Buscar_Registro(Base, 0x023E, 1);
    return Base.left(pos) + Registros + Base.mid(pos);
}
QByteArray Flujo_Con(const QByteArray& Base, uint16_t Id, const QByteArray& Datos) {
    return Flujo_Con(Base, Registro(Id, Datos));
}

}  // namespace

class tst_LibroXlsHostil : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void initTestCase();
    void casos_data();
    void casos();
    void mutaciones();
    void rechazo_no_toca_el_libro();
    void releidos_data();
    void releidos();

   private:
    QList<QByteArray> m_fixtures;
    QByteArray m_flujo;  // the workbook stream of a small file of ours
};

void tst_LibroXlsHostil::initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    // damaged containers make libgsf warn; thousands of them need not be printed
    qputenv("G_MESSAGES_DEBUG", "");
    const QString carpeta = QFINDTESTDATA("fixtures/xls");
    QVERIFY(!carpeta.isEmpty());
    for (const QFileInfo& fi : QDir(carpeta).entryInfoList({"*.xls"}, QDir::Files, QDir::Name)) {
        QFile f(fi.filePath());
        QVERIFY(f.open(QIODevice::ReadOnly));
        m_fixtures << f.readAll();
    }
    tLibro l;
    l.Poner_Texto(0, 0, 0, "a");
    l.Poner_Texto(0, 0, 1, "=A1&\"b\"");
    l.Anadir_Hoja();
    l.Poner_Texto(1, 0, 0, "='Sheet 1'!B1");
    l.Combinar(0, {2, 0, 3, 1});
    QByteArray datos;
    QString error;
    QVERIFY(Escribir_Libro_Xls(l, &datos, &error));
    m_fixtures << datos;
    m_flujo = Flujo_Libro_Xls(datos, &error);
    QVERIFY(!m_flujo.isEmpty());
}

void tst_LibroXlsHostil::casos_data() {
    QTest::addColumn<QByteArray>("flujo");   // workbook stream, wrapped into a compound file
    QTest::addColumn<QByteArray>("fichero"); // or the whole file, when not empty
    QTest::addColumn<QString>("error");
    const QByteArray f = m_flujo;
    QTest::newRow("not a compound file") << QByteArray() << QByteArray("PK\x03\x04 not a workbook") << "no OLE2";
    QTest::newRow("empty file") << QByteArray() << QByteArray("\0", 1) << "no OLE2";
    QTest::newRow("empty stream") << QByteArray("") << QByteArray() << "ends";
    QTest::newRow("cut in a record") << f.left(Buscar_Registro(f, 0x023E, 1) + 9) << QByteArray() << "middle of a record";
    QTest::newRow("no end of globals") << f.left(Buscar_Registro(f, 0x000A)) << QByteArray() << "outside the workbook stream";
    QTest::newRow("older format") << Registro(0x0809, Hex("000500000000000000000000")) + f.mid(20) << QByteArray()
                                  << "older than Excel 97";
    QTest::newRow("no workbook at start") << f.mid(20) << QByteArray() << "does not begin";
    // a shared string table claiming four billion strings
    {
        QByteArray g = f;
        const int sst = Buscar_Registro(g, 0x00FC);
        qToLittleEndian<quint32>(0xFFFFFFFFu, g.data() + sst + 8);
        QTest::newRow("huge string count") << g << QByteArray() << "cut short";
    }
    QTest::newRow("string index past the table") << Flujo_Con(f, 0x00FD, Hex("010000000f00000000ff")) << QByteArray()
                                                 << "shared string";
    QTest::newRow("format index past the table") << Flujo_Con(f, 0x0201, Hex("01000000ff0f")) << QByteArray()
                                                 << "cell format";
    QTest::newRow("column past the sheet") << Flujo_Con(f, 0x0201, Hex("010000010f00")) << QByteArray() << "outside the sheet";
    QTest::newRow("multiple blanks lying about their end")
        << Flujo_Con(f, 0x00BE, Hex("010000000f000f00ff00")) << QByteArray() << "multiple-cell";
    QTest::newRow("multiple numbers cut") << Flujo_Con(f, 0x00BD, Hex("010000000f00")) << QByteArray() << "multiple-cell";
    QTest::newRow("formula longer than its record")
        << Flujo_Con(f, 0x0006, Hex("010000000f00000000000000f03f00000000000010270102")) << QByteArray() << "shorter";
    QTest::newRow("formula with a broken token")
        << Flujo_Con(f, 0x0006, Hex("010000000f00000000000000f03f0000000000000200ff00")) << QByteArray() << "damaged";
    QTest::newRow("formula referring past column IV")
        << Flujo_Con(f, 0x0006, Hex("010000000f00000000000000f03f000000000000050044000000c1")) << QByteArray() << "outside";
    QTest::newRow("unknown error value") << Flujo_Con(f, 0x0205, Hex("010000000f006301")) << QByteArray() << "unknown error";
    QTest::newRow("merge upside down") << Flujo_Con(f, 0x00E5, Hex("01000500010000000000")) << QByteArray() << "merged range";
    QTest::newRow("merge count past the record") << Flujo_Con(f, 0x00E5, Hex("ff7f0000000000000000")) << QByteArray() << "shorter";
    QTest::newRow("columns upside down") << Flujo_Con(f, 0x007D, Hex("05000200000a0f00000000000000")) << QByteArray() << "column";
    {
        // both sheets start at the same place
        QByteArray g = f;
        const int b1 = Buscar_Registro(g, 0x0085, 0);
        const int b2 = Buscar_Registro(g, 0x0085, 1);
        std::memcpy(g.data() + b2 + 4, g.constData() + b1 + 4, 4);
        QTest::newRow("sheets sharing their data") << g << QByteArray() << "share";
        QByteArray h = f;
        qToLittleEndian<quint32>(0x7FFFFFF0u, h.data() + b1 + 4);
        QTest::newRow("sheet outside the stream") << h << QByteArray() << "outside";
    }
    {
        // 255 blanks from 520 bytes a row: as many cells as such a file may claim, and no more
        QByteArray muchos;
        for (int fila = 0; fila < 500; ++fila) {
            QByteArray d;
            d += char(fila & 0xFF);
            d += char(fila >> 8);
            d += Hex("0000");
            for (int c = 0; c < 255; ++c) d += Hex("0f00");
            d += Hex("fe00");
            muchos += Registro(0x00BE, d);
        }
        QTest::newRow("blanks within the budget") << Flujo_Con(f, muchos) << QByteArray() << "";
    }
}

void tst_LibroXlsHostil::casos() {
    QFETCH(QByteArray, flujo);
    QFETCH(QByteArray, fichero);
    QFETCH(QString, error);
    const QByteArray datos = fichero.isEmpty() ? Fichero_Con_Flujo_Xls(flujo) : fichero;
    tLibro l;
    QString mensaje;
    const bool leido = Leer_Libro_Xls(datos, l, &mensaje);
    if (QTest::currentDataTag() == QLatin1String("blanks within the budget")) {
        QVERIFY2(leido, qPrintable(mensaje));
        QCOMPARE(l.Hoja(1).Celdas.size(), size_t(500 * 255));  // A1 is one of the blanks now
        return;
    }
    QVERIFY2(!leido, "a damaged file was read");
    QVERIFY2(mensaje.contains(error), qPrintable(mensaje));
    QCOMPARE(l.Hojas(), 1);
    QVERIFY(l.Hoja(0).Celdas.empty());
    QCOMPARE(Probar_Libro_Xls(reinterpret_cast<const uint8_t*>(datos.constData()), size_t(datos.size())), 0);
}

void tst_LibroXlsHostil::mutaciones() {
    QRandomGenerator azar(20261213);
    int leidos = 0, rechazados = 0;
    for (int i = 0; i < 5000; ++i) {
        // most mutations go to the workbook stream, where the records are; some to the container
        const bool enFlujo = i % 4 != 0;
        QString e;
        QByteArray base = m_fixtures[int(azar.bounded(m_fixtures.size()))];
        QByteArray d = enFlujo ? Flujo_Libro_Xls(base, &e) : base;
        QVERIFY(!d.isEmpty());
        const int cambios = 1 + int(azar.bounded(8));
        for (int k = 0; k < cambios && !d.isEmpty(); ++k) {
            const int pos = int(azar.bounded(d.size()));
            switch (azar.bounded(6)) {
                case 0: d[pos] = char(azar.bounded(256)); break;
                case 1: d[pos] = char(d[pos] ^ (1 << azar.bounded(8))); break;
                case 2: d.truncate(pos); break;
                case 3: d.insert(pos, d.mid(int(azar.bounded(d.size())), int(azar.bounded(64)))); break;
                case 4:  // a 16-bit field made huge (record lengths, counts, rows, indices)
                    if (pos + 1 < d.size()) qToLittleEndian<quint16>(uint16_t(0xFFFF - azar.bounded(3)), d.data() + pos);
                    break;
                case 5: d.remove(pos, int(azar.bounded(16))); break;
            }
        }
        const QByteArray fichero = enFlujo ? Fichero_Con_Flujo_Xls(d) : d;
        tLibro l;
        QString mensaje;
        if (Leer_Libro_Xls(fichero, l, &mensaje)) {
            ++leidos;
            QCOMPARE(Probar_Libro_Xls(reinterpret_cast<const uint8_t*>(fichero.constData()), size_t(fichero.size())), 0);
        } else {
            ++rechazados;
            QVERIFY(!mensaje.isEmpty());
            QCOMPARE(l.Hojas(), 1);
        }
    }
    qInfo("%d mutated workbooks read, %d refused", leidos, rechazados);
    QVERIFY(leidos > 0 && rechazados > 0);
}

void tst_LibroXlsHostil::rechazo_no_toca_el_libro() {
    tLibro l;
    l.Poner_Texto(0, 0, 0, "keep me");
    l.Anadir_Hoja("Second");
    l.Poner_Solo_Lectura(true);
    QString error;
    QVERIFY(!Leer_Libro_Xls(Fichero_Con_Flujo_Xls(m_flujo.left(Buscar_Registro(m_flujo, 0x000A, 2))), l, &error));
    QVERIFY(error.contains("ends before its end record"));
    QCOMPARE(l.Hojas(), 2);
    QCOMPARE(Texto_Valor(l.Valor(0, 0, 0)), QString("keep me"));
    QCOMPARE(l.Acciones_Deshacer().size(), 2);
    QVERIFY(l.Solo_Lectura());
}

// Files that read, whose recalculated book we then wrote in a form we (or other spreadsheet
// programs) refused: a formula holding an error constant of no known kind, and a formula joining
// texts past what a cell may hold (its result's length was written wrapped at 16 bits); and a
// formula stored without its result; and a file whose root directory entry has a sibling (the
// workbook's own entry, which the container library then lost, with the memory of the entries
// it reached so). Each is read, shows what its formulas compute, and is written and read back
// with the value a user sees.
void tst_LibroXlsHostil::releidos_data() {
    QTest::addColumn<QString>("fichero");
    QTest::addColumn<int>("columna");
    QTest::addColumn<QString>("valor");
    QTest::addColumn<QString>("formula");
    QTest::newRow("unknown error constant") << "unknown-error-token.xls" << 0 << "#VALUE!" << "=#VALUE!";
    QTest::newRow("joined text past a cell") << "long-formula-result.xls" << 1 << "#VALUE!" << "=A1&A1&A1";
    QTest::newRow("formula without its result") << "formula-without-result.xls" << 1 << "42" << "=A1*2";
    QTest::newRow("root entry with a sibling") << "root-entry-with-sibling.xls" << 1 << "42" << "=A1*2";
}

void tst_LibroXlsHostil::releidos() {
    QFETCH(QString, fichero);
    QFETCH(int, columna);
    QFETCH(QString, valor);
    QFETCH(QString, formula);
    QFile f(QFINDTESTDATA(QStringLiteral("fixtures/xls/") + fichero));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray datos = f.readAll();
    tLibro l;
    QString error;
    QVERIFY2(Leer_Libro_Xls(datos, l, &error), qPrintable(error));
    // as opened: the formulas are worked out on loading
    QCOMPARE(Texto_Valor(l.Valor(0, 0, columna)), valor);
    l.Recalcular();
    QCOMPARE(Texto_Valor(l.Valor(0, 0, columna)), valor);
    QCOMPARE(l.Texto_Formula_Celda(0, 0, columna), formula);
    QByteArray escrito;
    QVERIFY2(Escribir_Libro_Xls(l, &escrito, &error), qPrintable(error));
    tLibro otra;
    QVERIFY2(Leer_Libro_Xls(escrito, otra, &error), qPrintable(error));
    QCOMPARE(Texto_Valor(otra.Valor(0, 0, columna)), valor);
    QCOMPARE(Probar_Libro_Xls(reinterpret_cast<const uint8_t*>(datos.constData()), size_t(datos.size())), 0);
}

QTEST_GUILESS_MAIN(tst_LibroXlsHostil)
#include "tst_LibroXlsHostil.moc"
