#include "tests/common/ServidorPrueba.h"

#include "data/BackupServidorRed.h"
#include "data/EstructuraBd.h"
#include "platform/db/TransaccionBd.h"
#include "tests/common/MantenimientoPrueba.h"

#include <QRandomGenerator>
#include <QThread>

tUsuarioRed Usuario_Prueba(const QString& Nombre, const QString& Derechos, const QString& Ip) {
    tUsuarioRed u;
    u.Usuario = Nombre;
    u.NombreCompleto = Nombre;
    u.fAdmin = Derechos.contains(QLatin1Char('A'));
    u.fBdsAux = Derechos.contains(QLatin1Char('X'));
    u.fCrear = Derechos.contains(QLatin1Char('C'));
    u.fModificar = Derechos.contains(QLatin1Char('M'));
    u.fEliminar = Derechos.contains(QLatin1Char('E'));
    u.fImprimir = Derechos.contains(QLatin1Char('P'));
    u.fIpConexion = !Ip.isEmpty();
    u.IpConexion = Ip_Tres_Digitos(Ip);
    return u;
}

tServidorPrueba::tServidorPrueba(const QString& Version_Admin, const QString& Version_Min) {
    if (qEnvironmentVariable("TEVO_PG_HOST").isEmpty()) return;
    const quint32 n = QRandomGenerator::global()->generate() % 1000000;
    m_sufijo = QStringLiteral("_%1").arg(n);
    m_bd = QStringLiteral("TevoMU_%1").arg(n);
    Crear_Bd_Esquema_Prueba(m_bd);
    m_admin = std::make_unique<tConexionPostgres>(Servidor_Prueba(m_bd));
    m_admin->Ejecutar(QStringLiteral("INSERT INTO BdRedConfig (sVersionAdmin, sVersionMinPrograma) VALUES (?, ?)"),
                      {Version_Admin, Version_Min});
    Preparar_Servidor_Multiusuario(*m_admin);
    m_disponible = true;
}

tConexionPostgres& tServidorPrueba::Admin() {
    if (!m_admin) m_admin = std::make_unique<tConexionPostgres>(Servidor_Prueba(m_bd));
    return *m_admin;
}

void tServidorPrueba::Quitar_Bases_Restauracion() {
    auto m = Mantenimiento();
    for (const QString& b : Bases_Anteriores_Red(*m, m_bd))
        m->Ejecutar(QStringLiteral("DROP DATABASE \"%1\" WITH (FORCE)").arg(b));
}

QString tServidorPrueba::Administrador_Backup(const QString& Password) {
    const QString adm = Nombre(QStringLiteral("adm"));
    Usuario(Usuario_Prueba(adm, QStringLiteral("A")), Password);
    auto m = Mantenimiento();
    Instalar_Funciones_Backup_Red(Admin(), *m);
    return adm;
}

std::shared_ptr<tConexionPostgres> tServidorPrueba::Mantenimiento() const { return Conexion_Mantenimiento_Prueba(); }

tServidorPrueba::~tServidorPrueba() {
    if (!m_disponible) return;
    try {
        for (const QString& u : m_usuarios) Eliminar_Usuario_Red(Admin(), u);
    } catch (...) {
    }
    m_admin.reset();
    try {
        Quitar_Bases_Restauracion();
    } catch (...) {
    }
    try {
        // A restore may have made it a template, which cannot be dropped.
        Ejecutar_Mantenimiento(QStringLiteral("ALTER DATABASE \"%1\" IS_TEMPLATE false").arg(m_bd));
        Ejecutar_Mantenimiento(QStringLiteral("DROP DATABASE IF EXISTS \"%1\" WITH (FORCE)").arg(m_bd));
    } catch (...) {
    }
}

void tServidorPrueba::Usuario(const tUsuarioRed& U, const QString& Password) {
    Aplicar_Derechos_Usuario(Admin(), U, Password);
    Registrar(U.Usuario);
}

void tServidorPrueba::Registrar(const QString& Usuario) {
    const QString rol = Rol_Usuario(Usuario);
    if (std::find(m_usuarios.begin(), m_usuarios.end(), rol) == m_usuarios.end()) m_usuarios.push_back(rol);
}

tDatosConexionPostgres tServidorPrueba::Datos(const QString& Usuario, const QString& Password) const {
    tDatosConexionPostgres d = Servidor_Prueba(m_bd);
    d.Usuario = Usuario;
    d.Password = Password;
    return d;
}

std::unique_ptr<tConexionPostgres> tServidorPrueba::Conectar(const QString& Usuario, const QString& Password) const {
    return std::make_unique<tConexionPostgres>(Datos(Usuario, Password));
}

QString tServidorPrueba::Fichero_Reglas() {
    tConexionPostgres& su = Admin();
    tTransaccionBd t(su);
    su.Ejecutar(QStringLiteral("LOCK TABLE pg_catalog.pg_db_role_setting IN SHARE UPDATE EXCLUSIVE MODE"));
    const QString r = su.Valor(QStringLiteral("SELECT pg_read_file(current_setting('hba_file'))")).toString();
    t.Commit();
    return r;
}

void tServidorPrueba::Reescribir_Reglas(const std::function<QString(const QString&)>& Cambio) {
    tConexionPostgres& su = Admin();
    {
        tTransaccionBd t(su);
        su.Ejecutar(QStringLiteral("LOCK TABLE pg_catalog.pg_db_role_setting IN SHARE UPDATE EXCLUSIVE MODE"));
        const QString ruta = su.Valor(QStringLiteral("SELECT current_setting('hba_file')")).toString();
        const QString antes = su.Valor(QStringLiteral("SELECT pg_read_file(current_setting('hba_file'))")).toString();
        su.Escribir_Fichero_Servidor(ruta, Cambio(antes).toUtf8());
        t.Commit();
    }
    const QVariant cargado = su.Valor(QStringLiteral("SELECT pg_conf_load_time()"));
    su.Valor(QStringLiteral("SELECT pg_reload_conf()"));
    // The next login meets the new rules only once the server has read them.
    for (int i = 0; i < 250 && su.Valor(QStringLiteral("SELECT pg_conf_load_time()")) == cargado; ++i) QThread::msleep(20);
    QThread::msleep(100);
}

QString tServidorPrueba::Inicio_Bloque() const {
    return QStringLiteral("# ColeccionesTevo users of %1: written by the program, not to be edited by hand").arg(m_bd);
}

QString tServidorPrueba::Fin_Bloque() const { return QStringLiteral("# ColeccionesTevo end of the users of %1").arg(m_bd); }
