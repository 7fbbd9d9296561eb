// A process killed in the middle of its posts leaves the SQLite database whole: it opens
// again, passes the integrity check and holds only complete records.
#include "platform/db/BaseDatos.h"
#include "platform/db/Tabla.h"

#include <QtTest>
#include <csignal>

namespace {
// The child: posts records with a long memo and its length, for ever, until it is killed.
int Escribir_Sin_Fin(const QString& Carpeta) {
    tSesion s(QStringLiteral("SesionHija"));
    tBaseDatos bd(s, QStringLiteral("DbHija"));
    bd.Directory = Carpeta;
    bd.Open();
    tTabla t(bd, QStringLiteral("TblNotas"));
    t.TableName = QStringLiteral("BdNotas");
    t.Open();
    for (int i = 0;; ++i) {
        const QString memo(20000 + (i % 7) * 5000, QChar(u'a' + i % 26));
        t.Append();
        t.FieldByName(QStringLiteral("mNotas")).SetValue(memo);
        t.FieldByName(QStringLiteral("Longitud")).SetValue(memo.size());
        t.Post();
        if (i == 20) fprintf(stderr, "escribiendo\n");
    }
}
}  // namespace

class tst_CaidaSqlite : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void proceso_matado_durante_post() {
        QTemporaryDir dir;
        {
            tSesion s(QStringLiteral("S"));
            tBaseDatos bd(s, QStringLiteral("Db"));
            bd.Directory = dir.path();
            bd.CrearSiFalta = true;
            bd.Open();
            bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdNotas (Id INTEGER PRIMARY KEY AUTOINCREMENT, mNotas TEXT, Longitud INTEGER)"));
        }
        for (int vuelta = 0; vuelta < 3; ++vuelta) {
            QProcess hijo;
            hijo.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--escribir"), dir.path()});
            QVERIFY(hijo.waitForStarted());
            hijo.setReadChannel(QProcess::StandardError);
            QVERIFY(hijo.waitForReadyRead(20000));
            QTest::qWait(50 + vuelta * 37);
            ::kill(pid_t(hijo.processId()), SIGKILL);
            QVERIFY(hijo.waitForFinished());

            tSesion s(QStringLiteral("S"));
            tBaseDatos bd(s, QStringLiteral("Db"));
            bd.Directory = dir.path();
            bd.Open();
            const auto r = bd.Conexion().Consultar(QStringLiteral("PRAGMA integrity_check"));
            QCOMPARE(r.at(0).at(0).toString(), QStringLiteral("ok"));
            QCOMPARE(bd.Conexion().Valor(QStringLiteral("SELECT count(*) FROM BdNotas WHERE length(mNotas) <> Longitud")).toInt(), 0);
            QVERIFY(bd.Num_Registros_Fisicos(QStringLiteral("BdNotas")) > 20);
        }
    }

    // The idle flush while a list still reads its rows (a statement left open on the table):
    // nothing to fold without a write-ahead log, and with one what cannot be folded now waits;
    // neither is an error. Once the reader is done, the log is folded into the file.
    void vaciar_con_lectura_abierta_data() {
        QTest::addColumn<QString>("diario");
        QTest::newRow("rollback journal") << QStringLiteral("delete");
        QTest::newRow("write-ahead log") << QStringLiteral("wal");
    }
    void vaciar_con_lectura_abierta() {
        QFETCH(QString, diario);
        QTemporaryDir dir;
        tSesion s(QStringLiteral("S"));
        tBaseDatos bd(s, QStringLiteral("Db"));
        bd.Directory = dir.path();
        bd.CrearSiFalta = true;
        bd.Open();
        bd.Conexion().Consultar(QStringLiteral("PRAGMA journal_mode = %1").arg(diario));
        bd.Ejecutar_Sql(QStringLiteral("CREATE TABLE BdNotas (Id INTEGER PRIMARY KEY, mNotas TEXT)"));
        for (int i = 0; i < 300; ++i)
            bd.Ejecutar_Sql(QStringLiteral("INSERT INTO BdNotas (mNotas) VALUES (?)"), {QString(200, QLatin1Char('n'))});
        {
            auto lector = bd.Conexion().Abrir_Lector(QStringLiteral("SELECT * FROM BdNotas"), {}, 0, -1);
            tFila f;
            QVERIFY(lector->Siguiente(f));
            try {
                bd.Vaciar_Buffers();
            } catch (const std::exception& e) {
                QFAIL(e.what());
            }
            QVERIFY(lector->Siguiente(f));
        }
        bd.Vaciar_Buffers();
        const QFileInfo wal(bd.Fichero_Local() + QStringLiteral("-wal"));
        if (diario == QLatin1String("wal")) QCOMPARE(wal.exists() ? wal.size() : 0, qint64(0));
    }
};

int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--escribir") == 0) {
        QCoreApplication app(argc, argv);
        return Escribir_Sin_Fin(QString::fromLocal8Bit(argv[2]));
    }
    QCoreApplication app(argc, argv);
    tst_CaidaSqlite t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_CaidaSqlite.moc"
