// Which spreadsheet commands a list offers: by records, by whether the record has a sheet, and in
// multi-user mode by the user's modify and print rights (none while the connection is lost).
#include "shell/ComunHojaCalculo.h"
#include "shell/FormMdi.h"

#include <QtTest>

class tst_ComunHojaCalculo : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void acciones_data();
    void acciones();
};

void tst_ComunHojaCalculo::acciones_data() {
    QTest::addColumn<bool>("registros");
    QTest::addColumn<bool>("existe");
    QTest::addColumn<bool>("multiusuario");
    QTest::addColumn<bool>("conectado");
    QTest::addColumn<int>("derechos");
    QTest::addColumn<QString>("esperado");  // view, edit, delete, print
    QTest::newRow("empty list") << false << false << false << true << 0 << "0000";
    QTest::newRow("record without sheet: only edit (creates it)") << true << false << false << true << 0 << "0100";
    QTest::newRow("record with sheet, single user") << true << true << false << true << 0 << "1111";
    QTest::newRow("server user who may only print") << true << true << true << true << int(drImprimir) << "0001";
    QTest::newRow("server user who may modify") << true << true << true << true << int(drModificar) << "1110";
    QTest::newRow("connection lost") << true << true << true << false << int(drModificar | drImprimir) << "0000";
}

void tst_ComunHojaCalculo::acciones() {
    QFETCH(bool, registros);
    QFETCH(bool, existe);
    QFETCH(bool, multiusuario);
    QFETCH(bool, conectado);
    QFETCH(int, derechos);
    QFETCH(QString, esperado);
    const tAccionesHojaCalc a = Acciones_Hoja_Calc(registros, existe, multiusuario, conectado, quint8(derechos));
    const QString r = QStringLiteral("%1%2%3%4").arg(int(a.Ver)).arg(int(a.Editar)).arg(int(a.Eliminar)).arg(int(a.Imprimir));
    QCOMPARE(r, esperado);
}

QTEST_MAIN(tst_ComunHojaCalculo)
#include "tst_ComunHojaCalculo.moc"
