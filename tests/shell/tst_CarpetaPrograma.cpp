// The program folder: a writable executable folder is used as it is; an installed copy works
// from the per-user folder, laid out from the installed files without overwriting the user's.
#include "base/CarpetaPrograma.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {
void Escribir(const QString& ruta, const QByteArray& datos) {
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(datos);
}
QByteArray Leer(const QString& ruta) {
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}  // namespace

class tst_CarpetaPrograma : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void portatil() {
        QTemporaryDir instalada, usuario;
        Escribir(instalada.filePath(QStringLiteral("ColeccionesTevo")), "exe");
        Preparar_Carpeta_Programa(instalada.filePath(QStringLiteral("ColeccionesTevo")), usuario.path());
        QCOMPARE(Carpeta_Programa(), QDir(instalada.path()).absolutePath());
        QCOMPARE(Nombre_Ejecutable(), QStringLiteral("ColeccionesTevo"));
        QVERIFY(QFileInfo(instalada.filePath(QStringLiteral("Datos"))).isDir());
        QVERIFY(QDir(usuario.path()).isEmpty());
    }

    // A program folder copied or unpacked by hand (or laid out by the build) may bring its keys
    // file readable by everyone: the program makes it its owner's alone when it starts there, as
    // the per-user copy is; the other companion files keep their mode.
    void portatil_claves_privadas_data() {
        QTest::addColumn<int>("modo");
        QTest::newRow("readable by everyone") << 0644;
        QTest::newRow("readable by the group") << 0640;
        QTest::newRow("writable by others") << 0602;
        QTest::newRow("already private") << 0600;
    }
    void portatil_claves_privadas() {
        QFETCH(int, modo);
        QTemporaryDir instalada, usuario;
        Escribir(instalada.filePath(QStringLiteral("ColeccionesTevo")), "exe");
        const QString claves = instalada.filePath(QStringLiteral("ColeccionesTevo_claves.ini"));
        const QString tabla = instalada.filePath(QStringLiteral("ColeccionesTevo_eng.dat"));
        Escribir(claves, "keys");
        Escribir(tabla, "translation");
        const auto permisos = [](int m) {
            return QFileDevice::Permissions((m & 0700) << 6 | (m & 0700) << 2 | (m & 070) << 1 | (m & 07));
        };
        QVERIFY(QFile::setPermissions(claves, permisos(modo)));
        QVERIFY(QFile::setPermissions(tabla, permisos(0644)));
        Preparar_Carpeta_Programa(instalada.filePath(QStringLiteral("ColeccionesTevo")), usuario.path());
        QCOMPARE(Carpeta_Programa(), QDir(instalada.path()).absolutePath());
        QCOMPARE(int(QFile::permissions(claves) & 0x7077), 0x6000);  // owner read/write; group and others nothing
        QCOMPARE(Leer(claves), QByteArray("keys"));
        QCOMPARE(int(QFile::permissions(tabla) & 0x7077), 0x6044);
    }

    void instalada_sin_escritura() {
        QTemporaryDir instalada, usuario;
        Escribir(instalada.filePath(QStringLiteral("ColeccionesTevo")), "exe");
        Escribir(instalada.filePath(QStringLiteral("ColeccionesTevo_eng.dat")), "installed translation");
        Escribir(instalada.filePath(QStringLiteral("ColeccionesTevo_claves.ini")), "installed keys");
        Escribir(instalada.filePath(QStringLiteral("Datos/Bd.db")), "sample data");
        Escribir(instalada.filePath(QStringLiteral("Otro.txt")), "not ours");
        Escribir(usuario.filePath(QStringLiteral("ColeccionesTevo_eng.dat")), "user's copy");
        Usar_Carpeta_Usuario(instalada.path(), QStringLiteral("ColeccionesTevo"), usuario.path());

        QCOMPARE(Carpeta_Programa(), QDir(usuario.path()).absolutePath());
        QCOMPARE(Leer(usuario.filePath(QStringLiteral("ColeccionesTevo_eng.dat"))), QByteArray("user's copy"));
        QCOMPARE(Leer(usuario.filePath(QStringLiteral("ColeccionesTevo_claves.ini"))), QByteArray("installed keys"));
        // The user's copy of the keys is its own: no other user of the computer reads it.
        QCOMPARE(int(QFile::permissions(usuario.filePath(QStringLiteral("ColeccionesTevo_claves.ini"))) & 0x7077), 0x6000);  // owner read/write; group and others nothing
        QCOMPARE(Leer(usuario.filePath(QStringLiteral("Datos/Bd.db"))), QByteArray("sample data"));
        QVERIFY(!QFile::exists(usuario.filePath(QStringLiteral("Otro.txt"))));
        QVERIFY(!QFile::exists(usuario.filePath(QStringLiteral("ColeccionesTevo"))));
    }
};

QTEST_GUILESS_MAIN(tst_CarpetaPrograma)
#include "tst_CarpetaPrograma.moc"
