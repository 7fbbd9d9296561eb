// The structure upgrade on both engines: a database at the oldest structure versions reaches the
// current one with its rows kept, a database half way there takes only the missing steps, one
// that fails half-way is left exactly as it was, and an up-to-date one is not touched.
#include "data/ActualizarEstructuraBd.h"
#include "data/EstructuraBd.h"
#include "data/FilasPrimeraEjecucion.h"
#include "platform/db/Conexion.h"
#include "tests/common/BdPrueba.h"
#include "tests/common/ContadorSql.h"
#include "base/Avisos.h"
#include "tests/common/GrabadorAvisos.h"

#include <QStandardPaths>
#include <QtTest>

namespace {

// The structure each upgradable table had at version 1: the fields later versions brought are
// missing and the ISBN is shorter.
QVector<TablaBd> Esquema_Antiguo(int Version_Libros) {
    QVector<TablaBd> r = Tablas_Bd();
    auto quitar = [](TablaBd& t, const char* Campo) {
        for (int i = 0; i < t.Campos.size(); ++i)
            if (t.Campos[i].Nombre == QLatin1String(Campo)) t.Campos.remove(i);
    };
    for (TablaBd& t : r) {
        if (t.Nombre == QLatin1String("BdLibros")) {
            if (Version_Libros < 2) quitar(t, "pPropiedad");
            for (CampoBd& c : t.Campos)
                if (c.Nombre == QLatin1String("sISBN")) c.Tamano = 13;
            t.Version = Version_Libros;
        } else if (t.Nombre == QLatin1String("BdRevistas")) {
            quitar(t, "pPropiedad"), quitar(t, "sISSN"), t.Version = 1;
        } else if (t.Nombre == QLatin1String("BdPeliculas")) {
            quitar(t, "fVersionOriginal"), t.Version = 1;
        } else if (t.Nombre == QLatin1String("BdProgramas")) {
            quitar(t, "pPropiedad"), quitar(t, "Anio"), t.Version = 1;
        } else if (t.Nombre == QLatin1String("BdTipoRevista")) {
            quitar(t, "sISSN"), t.Version = 1;
        }
    }
    return r;
}

void Crear(tConexion& C, const QVector<TablaBd>& Tablas) {
    const MotorBd motor = C.Motor() == tMotor::Sqlite ? MotorBd::SQLite : MotorBd::PostgreSQL;
    for (const TablaBd& t : Tablas)
        for (const QString& s : Sentencias_Crear_Tabla(t, motor)) C.Ejecutar(s);
    for (const TablaBd& t : Tablas)
        C.Ejecutar(QStringLiteral("INSERT INTO BdVersiones (sTabla, Version) VALUES (?, ?)"), {t.Nombre, t.Version});
    C.Ejecutar(QStringLiteral("INSERT INTO BdLibros (sISBN, sTitulo) VALUES ('8445071416', 'Uno'), ('8445071417', 'Dos')"));
    C.Ejecutar(QStringLiteral("INSERT INTO BdPeliculas (sTitulo) VALUES ('Tres')"));
    C.Ejecutar(QStringLiteral("INSERT INTO BdProgramas (sNombre) VALUES ('Cuatro')"));
    C.Ejecutar(QStringLiteral("INSERT INTO BdTipoRevista (sNombre) VALUES ('Cinco')"));
    // The last key given is above the rows left: it must not be handed out again.
    C.Ejecutar(QStringLiteral("INSERT INTO BdLibros (sTitulo) VALUES ('Borrado')"));
    C.Ejecutar(QStringLiteral("DELETE FROM BdLibros WHERE sTitulo = 'Borrado'"));
}

// Lower-cased field name -> declared text size (0 for other types).
QMap<QString, int> Campos(tConexion& C, const QString& Tabla) {
    QMap<QString, int> r;
    if (C.Motor() == tMotor::Sqlite) {
        for (const tFila& f : C.Consultar(QStringLiteral("PRAGMA table_info(%1)").arg(Tabla))) {
            const QString tipo = f.at(2).toString();
            const int a = tipo.indexOf(QLatin1Char('('));
            r.insert(f.at(1).toString().toLower(), a < 0 ? 0 : tipo.mid(a + 1, tipo.size() - a - 2).toInt());
        }
    } else {
        for (const tFila& f : C.Consultar(QStringLiteral("SELECT column_name, character_maximum_length FROM "
                                                         "information_schema.columns WHERE table_name = ?"),
                                          {Tabla.toLower()}))
            r.insert(f.at(0).toString(), f.at(1).toInt());
    }
    return r;
}

QStringList Columna(tConexion& C, const QString& Sql) {
    QStringList r;
    for (const tFila& f : C.Consultar(Sql)) r << f.at(0).toString();
    return r;
}

// Everything the upgrade may touch, to compare before and after.
QString Foto(tConexion& C) {
    QStringList r;
    for (const char* t : {"BdLibros", "BdRevistas", "BdPeliculas", "BdProgramas", "BdTipoRevista"}) {
        const QMap<QString, int> c = Campos(C, QLatin1String(t));
        QStringList campos;
        for (auto i = c.begin(); i != c.end(); ++i) campos << QStringLiteral("%1:%2").arg(i.key()).arg(i.value());
        r << QLatin1String(t) + QLatin1Char('=') + campos.join(QLatin1Char(','));
    }
    r << Columna(C, QStringLiteral("SELECT sTabla || ' ' || Version FROM BdVersiones ORDER BY sTabla"));
    r << Columna(C, QStringLiteral("SELECT Id || ' ' || sTitulo FROM BdLibros ORDER BY Id"));
    return r.join(QLatin1Char('\n'));
}

}  // namespace

class tst_ActualizarEstructuraBd : public QObject {
    Q_OBJECT
   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
        Pausa_Fin_Estructura_Ms = 0;
    }

    // From the oldest versions, or with the books already at 2, every table reaches its target
    // with its rows and keys; only the missing steps run.
    void paso_a_paso_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("libros");
        for (const char* m : {"sqlite", "postgres"}) {
            QTest::addRow("%s desde la 1", m) << m << 1;
            QTest::addRow("%s libros en la 2", m) << m << 2;
        }
    }
    void paso_a_paso() {
        QFETCH(QString, motor);
        QFETCH(int, libros);
        tBdPrueba bd(motor);
        if (!bd.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        tConexion& c = bd.Bd().Conexion();
        Crear(c, Esquema_Antiguo(libros));
        {
            // The versions are read at once (every start asks), not a statement per table.
            const tContadorSql lecturas(QRegularExpression(QStringLiteral("BdVersiones|information_schema|sqlite_master"),
                                                           QRegularExpression::CaseInsensitiveOption));
            QCOMPARE(Tablas_A_Actualizar(c),
                     (QStringList{"BdLibros", "BdTipoRevista", "BdRevistas", "BdPeliculas", "BdProgramas"}));
            QVERIFY2(lecturas.Cuenta() <= 3, qPrintable(QString::number(lecturas.Cuenta())));
        }
        tGrabadorAvisos avisos;
        QCOMPARE(Actualizar_Estructura_Bd(c, true), QStringList());
        QCOMPARE(avisos.Avisos.size(), 0);
        QCOMPARE(Tablas_A_Actualizar(c), QStringList());
        for (const TablaBd& t : Tablas_Bd()) {
            QCOMPARE(Version_Tabla(c, t.Nombre), t.Version);
            const QMap<QString, int> campos = Campos(c, t.Nombre);
            for (const CampoBd& f : t.Campos) {
                QVERIFY2(campos.contains(f.Nombre.toLower()), qPrintable(t.Nombre + QLatin1Char('.') + f.Nombre));
                if (f.Tipo == TipoCampoBd::Texto) QCOMPARE(campos.value(f.Nombre.toLower()), f.Tamano);
            }
        }
        QCOMPARE(Columna(c, QStringLiteral("SELECT sTitulo FROM BdLibros ORDER BY Id")), (QStringList{"Uno", "Dos"}));
        QCOMPARE(Columna(c, QStringLiteral("SELECT sNombre FROM BdProgramas")), QStringList{"Cuatro"});
        // The new Boolean field reads False on the film that was there.
        QCOMPARE(c.Valor(QStringLiteral("SELECT count(*) FROM BdPeliculas WHERE fVersionOriginal = FALSE")).toInt(), 1);
        // A 17-character ISBN fits now; the next book gets a new key, not the deleted one's.
        c.Ejecutar(QStringLiteral("INSERT INTO BdLibros (sISBN, sTitulo) VALUES ('978-84-450-7141-6', 'Nuevo')"));
        QCOMPARE(c.Valor(QStringLiteral("SELECT Id FROM BdLibros WHERE sTitulo = 'Nuevo'")).toInt(), 4);
        // The indexes are there again (the unique title index refuses nothing, the lookup finds).
        QCOMPARE(c.Valor(QStringLiteral("SELECT count(*) FROM BdLibros WHERE sTitulo = 'Dos'")).toInt(), 1);
        // A second pass finds nothing to do.
        QCOMPARE(Actualizar_Estructura_Bd(c, true), QStringList());
    }

    // A table that cannot be altered: every table stays as it was, the box names it.
    void fallo_a_mitad_data() {
        QTest::addColumn<QString>("motor");
        QTest::newRow("sqlite") << "sqlite";
        QTest::newRow("postgres") << "postgres";
    }
    void fallo_a_mitad() {
        QFETCH(QString, motor);
        tBdPrueba bd(motor);
        if (!bd.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        tConexion& c = bd.Bd().Conexion();
        Crear(c, Esquema_Antiguo(1));
        // Widening the ISBN fails: SQLite cannot make the table anew under a name in use, and
        // PostgreSQL does not change the type of a column a view reads.
        if (motor == QLatin1String("sqlite"))
            c.Ejecutar(QStringLiteral("CREATE TABLE BdLibros_Nueva (x INTEGER)"));
        else
            c.Ejecutar(QStringLiteral("CREATE VIEW VistaIsbn AS SELECT sISBN FROM BdLibros"));
        const QString antes = Foto(c);
        tGrabadorAvisos avisos;
        QCOMPARE(Actualizar_Estructura_Bd(c, true), QStringList{"BdLibros"});
        QCOMPARE(Foto(c), antes);
        QCOMPARE(avisos.Avisos.size(), 1);
        QCOMPARE(avisos.Avisos.first().Tipo, uint8_t(taError));
        QVERIFY(avisos.Avisos.first().Mensaje.endsWith(QLatin1String("\r\rBdLibros")));
        // Without the obstacle the next start gets there.
        c.Ejecutar(motor == QLatin1String("sqlite") ? QStringLiteral("DROP TABLE BdLibros_Nueva")
                                                    : QStringLiteral("DROP VIEW VistaIsbn"));
        QCOMPARE(Actualizar_Estructura_Bd(c, false), QStringList());
        QCOMPARE(Version_Tabla(c, QStringLiteral("BdLibros")), 3);
    }

    // The data folder's pass: nothing to do asks nothing; otherwise the backup is offered once
    // and made only on Yes.
    void carpeta_y_backup_data() {
        QTest::addColumn<bool>("antigua");
        QTest::addColumn<bool>("respuesta");
        QTest::addColumn<int>("preguntas");
        QTest::addColumn<int>("backups");
        QTest::newRow("al dia") << false << true << 0 << 0;
        QTest::newRow("antigua, si") << true << true << 1 << 1;
        QTest::newRow("antigua, no") << true << false << 1 << 0;
    }
    void carpeta_y_backup() {
        QFETCH(bool, antigua);
        QFETCH(bool, respuesta);
        QFETCH(int, preguntas);
        QFETCH(int, backups);
        tBdPrueba bd(QStringLiteral("sqlite"));
        Crear(bd.Bd().Conexion(), antigua ? Esquema_Antiguo(1) : Tablas_Bd());
        const QString carpeta = bd.Bd().Directory;
        bd.Bd().Close();
        tGrabadorAvisos avisos({respuesta});
        int hechos = 0;
        QVERIFY(Actualizar_Estructura_Bd(carpeta, true, true, [&hechos] { ++hechos; }));
        QCOMPARE(avisos.Avisos.size(), preguntas);
        QCOMPARE(hechos, backups);
        bd.Bd().Open();
        QCOMPARE(Tablas_A_Actualizar(bd.Bd().Conexion()), QStringList());
    }

    // The storage type an earlier first run added as "Vinilo": renamed when it stands alone,
    // merged into the basic list's "Vinyl" when that is there (every record keeps its value), and
    // left alone once the user has made it theirs.
    void vinilo_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<bool>("con_vinyl");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("notas");
        QTest::addColumn<QStringList>("despues");
        for (const char* m : {"sqlite", "postgres"}) {
            QTest::addRow("%s alone", m) << m << false << "Vinilo" << QString() << QStringList{"CD", "Vinyl"};
            QTest::addRow("%s beside Vinyl", m) << m << true << "Vinilo" << QString() << QStringList{"CD", "Vinyl"};
            QTest::addRow("%s with the user's notes", m)
                << m << true << "Vinilo" << "Grandad's records" << QStringList{"CD", "Vinilo", "Vinyl"};
            QTest::addRow("%s renamed by the user", m)
                << m << true << "Vinilo LP" << QString() << QStringList{"CD", "Vinilo LP", "Vinyl"};
        }
    }
    void vinilo() {
        QFETCH(QString, motor);
        QFETCH(bool, con_vinyl);
        QFETCH(QString, nombre);
        QFETCH(QString, notas);
        QFETCH(QStringList, despues);
        tBdPrueba bd(motor);
        if (!bd.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        tConexion& c = bd.Bd().Conexion();
        Crear(c, Tablas_Bd());
        c.Ejecutar(QStringLiteral("INSERT INTO BdTipoSoporte (sNombre) VALUES ('CD')"));
        if (con_vinyl) c.Ejecutar(QStringLiteral("INSERT INTO BdTipoSoporte (sNombre) VALUES ('Vinyl')"));
        c.Ejecutar(QStringLiteral("INSERT INTO BdTipoSoporte (sNombre, mNotas) VALUES (?, ?)"),
                   {nombre, notas.isEmpty() ? QVariant() : QVariant(notas)});
        auto id = [&c](const QString& N) {
            return c.Valor(QStringLiteral("SELECT Id FROM BdTipoSoporte WHERE sNombre = ?"), {N}).toLongLong();
        };
        const qint64 cd = id(QStringLiteral("CD")), espanol = id(nombre);
        // A medium and a film on each type, as a user's records would be.
        for (qint64 t : {cd, espanol}) {
            c.Ejecutar(QStringLiteral("INSERT INTO BdSoportes (sNombre, pTipoSoporte) VALUES (?, ?)"),
                       {QStringLiteral("Medium %1").arg(t), t});
            c.Ejecutar(QStringLiteral("INSERT INTO BdPeliculas (sTitulo, pTipoSoporte) VALUES (?, ?)"),
                       {QStringLiteral("Film %1").arg(t), t});
        }
        QCOMPARE(Actualizar_Estructura_Bd(c, true), QStringList());
        QCOMPARE(Columna(c, QStringLiteral("SELECT sNombre FROM BdTipoSoporte ORDER BY sNombre")), despues);
        // Every record's type is a row that exists and reads as before, in English where the
        // Spanish row went; the CD records are untouched.
        const QString esperado = despues.contains(nombre) ? nombre : QStringLiteral("Vinyl");
        for (const char* t : {"BdSoportes", "BdPeliculas"}) {
            const QString tabla = QLatin1String(t);
            const bool soportes = tabla == QLatin1String("BdSoportes");
            const QString campo = soportes ? QStringLiteral("sNombre") : QStringLiteral("sTitulo");
            const QString rotulo = soportes ? QStringLiteral("Medium %1") : QStringLiteral("Film %1");
            QCOMPARE(c.Valor(QStringLiteral("SELECT count(*) FROM %1 x LEFT JOIN BdTipoSoporte t ON t.Id = x.pTipoSoporte "
                                            "WHERE x.pTipoSoporte IS NOT NULL AND t.Id IS NULL").arg(tabla)).toInt(), 0);
            QCOMPARE(c.Valor(QStringLiteral("SELECT t.sNombre FROM %1 x JOIN BdTipoSoporte t ON t.Id = x.pTipoSoporte "
                                            "WHERE x.%2 = ?").arg(tabla, campo),
                             {rotulo.arg(espanol)})
                         .toString(),
                     esperado);
            QCOMPARE(c.Valor(QStringLiteral("SELECT pTipoSoporte FROM %1 WHERE %2 = ?").arg(tabla, campo),
                             {rotulo.arg(cd)})
                         .toLongLong(),
                     cd);
        }
        // A second pass changes nothing.
        QCOMPARE(Traducir_Filas_Primera_Ejecucion(c), 0);
    }

    // The music groups and types an earlier first run added in Spanish. Each is looked for among
    // the groups of its own kind: a film type with the same name is neither renamed nor merged into.
    // "otra" is a row already there, as "function:name".
    void grupos_musica_data() {
        QTest::addColumn<QString>("motor");
        QTest::addColumn<int>("funcion");
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("notas");
        QTest::addColumn<QString>("otra");
        QTest::addColumn<QString>("leido");   // what the album's field reads afterwards
        QTest::addColumn<QStringList>("despues");  // every group, as "function:name", sorted
        for (const char* m : {"sqlite", "postgres"}) {
            QTest::addRow("%s group alone", m) << m << 22 << "Música clásica" << QString() << QString()
                                               << "Classical music" << QStringList{"22:Classical music"};
            QTest::addRow("%s type alone", m) << m << 44 << "Grandes éxitos" << QString() << QString()
                                              << "Greatest hits" << QStringList{"44:Greatest hits"};
            QTest::addRow("%s type beside the English one", m)
                << m << 44 << "Álbum completo" << QString() << "44:full album" << "full album"
                << QStringList{"44:full album"};
            QTest::addRow("%s film type of the same name", m)
                << m << 44 << "Mezcla" << QString() << "41:Mix" << "Mix" << QStringList{"41:Mix", "44:Mix"};
            QTest::addRow("%s a film type keeps its Spanish name", m)
                << m << 41 << "Maqueta" << QString() << QString() << "Maqueta" << QStringList{"41:Maqueta"};
            QTest::addRow("%s with the user's notes", m)
                << m << 22 << "Mí música favorita" << "Mine" << "22:My favorite music" << "Mí música favorita"
                << QStringList{"22:My favorite music", "22:Mí música favorita"};
            QTest::addRow("%s renamed by the user", m) << m << 44 << "Sencillo 7\"" << QString() << "44:Single"
                                                       << "Sencillo 7\"" << QStringList{"44:Sencillo 7\"", "44:Single"};
        }
    }
    void grupos_musica() {
        QFETCH(QString, motor);
        QFETCH(int, funcion);
        QFETCH(QString, nombre);
        QFETCH(QString, notas);
        QFETCH(QString, otra);
        QFETCH(QString, leido);
        QFETCH(QStringList, despues);
        tBdPrueba bd(motor);
        if (!bd.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server");
        tConexion& c = bd.Bd().Conexion();
        Crear(c, Tablas_Bd());
        auto anadir = [&c](int Funcion, const QString& Nombre, const QVariant& Notas) {
            c.Ejecutar(QStringLiteral("INSERT INTO BdGrupos (pFuncion, sNombre, mNotas) VALUES (?, ?, ?)"),
                       {Funcion, Nombre, Notas});
            return c.Valor(QStringLiteral("SELECT Id FROM BdGrupos WHERE pFuncion = ? AND sNombre = ?"),
                           {Funcion, Nombre})
                .toLongLong();
        };
        if (!otra.isEmpty()) anadir(otra.section(u':', 0, 0).toInt(), otra.section(u':', 1), QVariant());
        const qint64 fila = anadir(funcion, nombre, notas.isEmpty() ? QVariant() : QVariant(notas));
        const qint64 clasica = anadir(45, QStringLiteral("Classical"), QVariant());  // a style no one renames
        // An album on the row in both fields that hold groups, and one on another row.
        c.Ejecutar(QStringLiteral("INSERT INTO BdMusica (sTitulo, pTipo, pGrupo) VALUES ('Album', ?, ?)"),
                   {fila, fila});
        c.Ejecutar(QStringLiteral("INSERT INTO BdMusica (sTitulo, pTipo) VALUES ('Other', ?)"), {clasica});
        QCOMPARE(Actualizar_Estructura_Bd(c, true), QStringList());
        QStringList filas = Columna(c, QStringLiteral("SELECT pFuncion || ':' || sNombre FROM BdGrupos "
                                                      "WHERE pFuncion <> 45 "
                                                      "ORDER BY pFuncion, sNombre"));
        filas.sort();  // the same order on both engines, whatever the server's collation
        QCOMPARE(filas, despues);
        for (const char* campo : {"pTipo", "pGrupo"})
            QCOMPARE(c.Valor(QStringLiteral("SELECT g.sNombre FROM BdMusica m JOIN BdGrupos g ON g.Id = m.%1 "
                                            "WHERE m.sTitulo = 'Album'").arg(QLatin1String(campo)))
                         .toString(),
                     leido);
        QCOMPARE(c.Valor(QStringLiteral("SELECT pTipo FROM BdMusica WHERE sTitulo = 'Other'")).toLongLong(), clasica);
        QCOMPARE(Traducir_Filas_Primera_Ejecucion(c), 0);
    }
};

QTEST_MAIN(tst_ActualizarEstructuraBd)
#include "tst_ActualizarEstructuraBd.moc"
