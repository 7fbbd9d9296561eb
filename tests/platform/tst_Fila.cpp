// Rows share their values with their copies until one of them is changed: a change through any
// copy, whatever the way, must never show in another; values still waiting as the engine's
// bytes are made once for all of them; and room given back is handed out again whole and clean.
#include "platform/db/Fila.h"
#include "platform/db/Tabla.h"
#include "tests/common/BdPrueba.h"

#include <QtTest>
#include <functional>

namespace {
using tCambio = std::function<void(tFila&)>;

// Three values, the middle one a text still waiting in a block, as a reader leaves a row.
tFila Fila_Leida() {
    auto bloque = tBloqueFilas::Nuevo(64, 3);
    bloque->Celdas.resize(3);
    const QByteArray texto = QStringLiteral("Cien años").toUtf8();
    bloque->Celdas[1] = {0, qint32(texto.size()), tFila::Texto};
    bloque->Bytes.append(texto.constData(), size_t(texto.size()));
    tFila f;
    f.Empezar(3, bloque, 0);
    f[0] = 7;
    f[2] = 1967;
    f.Pendiente(1);
    return f;
}

QVariantList Lista(const tFila& F) {
    QVariantList r;
    for (const QVariant& v : F) r << v;
    return r;
}
}  // namespace

Q_DECLARE_METATYPE(tCambio)

class tst_Fila : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void copia_cambiada_data() {
        QTest::addColumn<tCambio>("cambio");
        QTest::addColumn<QVariantList>("esperado");
        const QString titulo = QStringLiteral("Cien años");
        QTest::newRow("value set by index") << tCambio([](tFila& f) { f[1] = QStringLiteral("Otro"); })
                                            << QVariantList{7, QStringLiteral("Otro"), 1967};
        QTest::newRow("value set by at") << tCambio([](tFila& f) { f.at(2) = 2001; }) << QVariantList{7, titulo, 2001};
        QTest::newRow("walked for writing") << tCambio([](tFila& f) {
            for (QVariant& v : f) v = QVariant();
        }) << QVariantList{QVariant(), QVariant(), QVariant()};
        QTest::newRow("grown") << tCambio([](tFila& f) { f.resize(5); })
                               << QVariantList{7, titulo, 1967, QVariant(), QVariant()};
        QTest::newRow("cut") << tCambio([](tFila& f) { f.resize(1); }) << QVariantList{7};
        QTest::newRow("filled again") << tCambio([](tFila& f) { f.assign(2, 0); }) << QVariantList{0, 0};
        QTest::newRow("cleared") << tCambio([](tFila& f) { f.clear(); }) << QVariantList{};
        QTest::newRow("one more value") << tCambio([](tFila& f) { f.push_back(f[0]); })
                                        << QVariantList{7, titulo, 1967, 7};
        QTest::newRow("many more values") << tCambio([](tFila& f) {
            for (int i = 0; i < 40; ++i) f.emplace_back(i);
            f.resize(4);
        }) << QVariantList{7, titulo, 1967, 0};
        QTest::newRow("started again by a reader") << tCambio([](tFila& f) { f.Empezar(2, nullptr, 0); })
                                                   << QVariantList{QVariant(), QVariant()};
    }
    void copia_cambiada() {
        QFETCH(tCambio, cambio);
        QFETCH(QVariantList, esperado);
        const QVariantList original{7, QStringLiteral("Cien años"), 1967};
        // The change made to the copy, then to the first row with the copy left as it was read.
        for (int cual = 0; cual < 2; ++cual) {
            tFila leida = Fila_Leida();
            tFila copia = leida;
            tFila& cambiada = cual == 0 ? copia : leida;
            const tFila& otra = cual == 0 ? leida : copia;
            cambio(cambiada);
            QCOMPARE(Lista(cambiada), esperado);
            QCOMPARE(Lista(otra), original);
            QCOMPARE(otra.size(), size_t(3));
        }
    }

    // A waiting value made through one copy is there for all of them, and the text stays after
    // the row that read it and the block's reader are gone.
    void valor_pendiente_compartido() {
        tFila copia;
        {
            tFila leida = Fila_Leida();
            copia = leida;
            QCOMPARE(copia.Pendientes(), 1);
            QCOMPARE(std::as_const(leida)[1].toString(), QStringLiteral("Cien años"));
        }
        QCOMPARE(copia.Pendientes(), 0);
        QCOMPARE(std::as_const(copia)[1].toString(), QStringLiteral("Cien años"));
        tFila tercera = copia;
        QVERIFY(tercera == copia);
        tercera[1] = QStringLiteral("Otro");
        QVERIFY(tercera != copia);
    }

    // Rooms of every size kept and handed out again: each row keeps its own values whatever was
    // freed before it.
    void reuso_de_memoria() {
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            std::vector<tFila> filas;
            for (int n = 0; n <= 70; ++n) {
                tFila f = tFila(size_t(n));
                for (int i = 0; i < n; ++i) f[size_t(i)] = QStringLiteral("%1.%2.%3").arg(vuelta).arg(n).arg(i);
                filas.push_back(f);
                filas.push_back(std::move(f));
            }
            // Freed out of order, half of them, then as many made again before checking all.
            for (size_t i = 0; i < filas.size(); i += 2) filas[i] = tFila();
            for (size_t i = 0; i < filas.size(); i += 2) filas[i] = tFila(i % 70, QVariant(int(i)));
            for (size_t k = 0; k < filas.size(); ++k) {
                if (k % 2 == 0) {
                    QCOMPARE(filas[k].size(), k % 70);
                    for (const QVariant& v : filas[k]) QCOMPARE(v.toInt(), int(k));
                    continue;
                }
                const size_t n = k / 2;
                QCOMPARE(filas[k].size(), n);
                for (size_t i = 0; i < n; ++i)
                    QCOMPARE(std::as_const(filas[k])[i].toString(), QStringLiteral("%1.%2.%3").arg(vuelta).arg(n).arg(i));
            }
        }
    }

    // The record shares the row as read until a field is set: a change, or its undoing, never
    // reaches the row as read, and the write finds what was changed.
    void registro_y_fila_leida() {
        tBdPrueba p(QStringLiteral("sqlite"));
        p.Bd().Ejecutar_Sql(QStringLiteral("CREATE TABLE BdLibros (Id INTEGER PRIMARY KEY, sTitulo TEXT, Anio INTEGER)"));
        p.Bd().Ejecutar_Sql(QStringLiteral("INSERT INTO BdLibros VALUES (1, 'Rayuela', 1963), (2, 'Ficciones', 1944)"));
        tTabla q(p.Bd(), QStringLiteral("TblLibros"));
        q.TableName = QStringLiteral("BdLibros");
        q.Open();
        q.Edit();
        q.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Otra"));
        q.Cancel();
        QCOMPARE(q.FieldByName(QStringLiteral("sTitulo")).AsString(), QStringLiteral("Rayuela"));
        // Were the record's change seen in the row as read, the write would find nothing changed.
        q.Edit();
        q.FieldByName(QStringLiteral("sTitulo")).SetValue(QStringLiteral("Rayuela (2.ª ed.)"));
        q.Post();
        const auto filas = p.Bd().Conexion().Consultar(QStringLiteral("SELECT sTitulo, Anio FROM BdLibros WHERE Id = 1"));
        QCOMPARE(filas.at(0)[0].toString(), QStringLiteral("Rayuela (2.ª ed.)"));
        QCOMPARE(filas.at(0)[1].toInt(), 1963);
        q.Next();
        QCOMPARE(q.FieldByName(QStringLiteral("sTitulo")).AsString(), QStringLiteral("Ficciones"));
        q.Prior();
        QCOMPARE(q.FieldByName(QStringLiteral("sTitulo")).AsString(), QStringLiteral("Rayuela (2.ª ed.)"));
    }
};

QTEST_GUILESS_MAIN(tst_Fila)
#include "tst_Fila.moc"
