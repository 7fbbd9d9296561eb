// The data module on an empty database of either engine, in a program folder of its own, for the
// suites that drive the data module, its editors and list windows (link them with tevo_crear_bd).
// What a suite needs beyond the plain module it asks for with the options below.
#pragma once

#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "platform/db/ConexionPostgres.h"
#include "shell/Comun.h"
#include "base/Configuracion.h"
#include "shell/FormMdi.h"
#include "base/UsuarioActual.h"
#include "shell/grids/InfocxGrid.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/MantenimientoPrueba.h"
#include "tools/CrearBd.h"
#include "shell/grids/EnlaceGridsModulo.h"

#include <sqlite3.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class tModuloPrueba {
   public:
    enum tOpcion : unsigned {
        // On the server, the administrator: every right on every list, as the list windows ask.
        opDerechosTodos = 0x1,
        // The clock fixed at Ahora and the system user "ana", so audit fields can be checked.
        opRelojFijo = 0x2,
        // The grid framework wired to the data module, as the program's start does.
        opMarcoGrid = 0x4,
    };
    // Motor "sqlite" or "postgres"; Disponible() is false when the test server is not there.
    explicit tModuloPrueba(const QString& Motor, unsigned Opciones_Prueba = opDerechosTodos)
        : m_opciones(Opciones_Prueba) {
        m_programa = Nueva_Carpeta_Programa_Prueba();
        Servidor_Conectado = false;
        if (Motor == QLatin1String("postgres")) {
            if (qEnvironmentVariable("TEVO_PG_HOST").isEmpty()) return;
            m_pg.Servidor = qEnvironmentVariable("TEVO_PG_HOST");
            m_pg.Puerto = qEnvironmentVariableIntValue("TEVO_PG_PORT");
            m_pg.Usuario = qEnvironmentVariable("TEVO_PG_USER");
            m_pg.Base_Datos = QStringLiteral("postgres");
            m_nombre = QStringLiteral("tevo_cat_%1").arg(QRandomGenerator::global()->generate());
            Crear_Bd_Esquema_Prueba(m_nombre);
            QFile marcador(m_programa->filePath(QStringLiteral("ColeccionesTevo.mu")));
            marcador.open(QIODevice::WriteOnly);
            marcador.close();
            Modulo = std::make_unique<TFormModuloDatos>();
            Modulo->SesionBds->SessionType = tTipoSesion::stRemote;
            Modulo->SesionBds->RemoteAddress = m_pg.Servidor;
            Modulo->SesionBds->RemotePort = m_pg.Puerto;
            Modulo->SesionBds->RemoteUser = m_pg.Usuario;
            Modulo->DbBds->RemoteDatabase = m_nombre;
            Servidor_Conectado = true;
            Modulo->DbBds->Open();
            if (m_opciones & opDerechosTodos)
                tFormMdi::Derechos_Usuario_Dataset = [](const QString&, tDataset&) { return quint8(0xFF); };
        } else {
            const QString datos = m_programa->filePath(QStringLiteral("Datos"));
            QDir().mkpath(datos);
            if (!QFile::copy(Plantilla_Sqlite(), QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD))))
                qFatal("cannot copy the test database");
            Opciones.sDirectorioDatos = datos;
            Modulo = std::make_unique<TFormModuloDatos>();
        }
        if (m_opciones & opRelojFijo) {
            Modulo->Reloj = [this]() { return Ahora; };
            Modulo->Usuario_Sistema = []() { return QStringLiteral("ana"); };
        }
        if (m_opciones & opMarcoGrid) {
            TFormModuloDatos* m = Modulo.get();
            Enlazar_Grids_Modulo(*m, &Opciones.fRecordarParametros, &Opciones.fExpandirGrupos);
        }
    }
    ~tModuloPrueba() {
        if (m_opciones & opMarcoGrid) Inicializar_UtilDevExpress(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
        Modulo.reset();
        tFormMdi::Derechos_Usuario_Dataset = nullptr;
        Servidor_Conectado = false;
        // A suite may act as a server user; the next fixture starts as nobody.
        Id_Usuario_Actual = 0;
        Nombre_Usuario_Actual.clear();
        if (!m_nombre.isEmpty()) Quitar_Bd_Prueba(m_nombre);
    }
    tModuloPrueba(const tModuloPrueba&) = delete;
    tModuloPrueba& operator=(const tModuloPrueba&) = delete;
    bool Disponible() const { return bool(Modulo); }
    std::unique_ptr<TFormModuloDatos> Modulo;
    // The fixed clock's time (opRelojFijo); a test may move it.
    QDateTime Ahora = QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53, 589));

    // A second user on the same data: another session and database (on the same clock).
    std::unique_ptr<TFormModuloDatos> Otro_Usuario() {
        auto m = std::make_unique<TFormModuloDatos>();
        if (!m_nombre.isEmpty()) {
            m->SesionBds->SessionType = tTipoSesion::stRemote;
            m->SesionBds->RemoteAddress = m_pg.Servidor;
            m->SesionBds->RemotePort = m_pg.Puerto;
            m->SesionBds->RemoteUser = m_pg.Usuario;
            m->DbBds->RemoteDatabase = m_nombre;
            m->DbBds->Open();
        }
        if (m_opciones & opRelojFijo) m->Reloj = [this]() { return Ahora; };
        return m;
    }

    // Runs a statement and returns the greatest key of its table (the row it inserted).
    qint64 Insertar(const QString& Sql, const QVariantList& Valores = {}) {
        Modulo->DbBds->Ejecutar_Sql(Sql, Valores);
        return Valor(QStringLiteral("SELECT MAX(Id) FROM ") + Sql.section(QLatin1Char(' '), 2, 2)).toLongLong();
    }
    QVariant Valor(const QString& Sql, const QVariantList& Valores = {}) {
        return Modulo->DbBds->Conexion().Valor(Sql, Valores);
    }

   private:
    // The empty database is made once per test program and copied for each fixture: the schema's
    // few hundred statements cost a suite more than its tests, a copy of the file or of a
    // server database a fraction of it.
    static QString Plantilla_Sqlite() {
        static QTemporaryDir carpeta;
        static QString fichero;
        if (fichero.isEmpty()) {
            const QString f = carpeta.filePath(QStringLiteral("Plantilla.db"));
            sqlite3* bd = nullptr;
            QString error;
            if (!carpeta.isValid() || sqlite3_open(f.toUtf8().constData(), &bd) != SQLITE_OK || !Registrar_Colacion_Sqlite(bd) ||
                !Crear_Esquema_Sqlite(bd, &error))
                qFatal("cannot create the test database: %s", qPrintable(error));
            sqlite3_close(bd);
            fichero = f;
        }
        return fichero;
    }
    unsigned m_opciones;
    std::unique_ptr<QTemporaryDir> m_programa;
    tDatosConexionPostgres m_pg;
    QString m_nombre;
};

// The rows of a test run on both engines (column "motor").
inline void Motores() {
    QTest::addColumn<QString>("motor");
    QTest::newRow("sqlite") << "sqlite";
    QTest::newRow("postgres") << "postgres";
}

// The fixture for the row's engine (column "motor") with the given options; skips when the
// test server is not there.
#define MODULO_CON(p, Opciones_Prueba)                                                          \
    QFETCH(QString, motor);                                                                     \
    tModuloPrueba p(motor, Opciones_Prueba);                                                    \
    if (!p.Disponible()) QSKIP("Run through ./test.sh, which starts the test database server"); \
    TFormModuloDatos& m = *p.Modulo;                                                            \
    (void)m
#define MODULO(p) MODULO_CON(p, tModuloPrueba::opDerechosTodos)
