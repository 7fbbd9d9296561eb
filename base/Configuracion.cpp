// The configuration record and its options file.
#include "base/Configuracion.h"

#include "base/ClaveApiPeliculas.h"

#include "platform/system/TiposBinarios.h"
#include "base/Avisos.h"
#include "base/CarpetaDatos.h"
#include "base/CarpetaPrograma.h"
#include "base/ConfigDocRtf.h"
#include "base/ListasFunciones.h"
#include "base/PasswordDatos.h"
#include "base/UtilFicheros.h"
#include "base/VerificadorClave.h"
#include "base/Version.h"

#include <QGuiApplication>
#include <QDir>
#include <QFile>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QScreen>
#include <QWindow>
#include <cstring>
#include <stdexcept>

Q_LOGGING_CATEGORY(lcConfig, "tevo.shell.config", QtWarningMsg)

trOpciones Opciones;
QString Fichero_Opciones;
bool Configuracion_Cargada = false;
QString Version_Anterior;
QString Nombre_Paquete_Datos;
bool Programa_Actualizado = false;

namespace {
class ErrorLectura : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
};

unsigned char* Bytes_Opciones() { return reinterpret_cast<unsigned char*>(&Opciones); }

constexpr int kLongitudCampoPassword = 50;
constexpr int kMaximoPassword = 15;
// Slow enough to make each guess cost a tenth of a second or more, once per entry.
constexpr int kIteracionesVerificador = 600000;

// The earlier versions' password field holds random bytes, whether a password is stored or not.
void Rellenar_Ruido_Password() {
    QByteArray ruido(kLongitudCampoPassword, '\0');
    for (char& c : ruido) c = char(QRandomGenerator::system()->bounded(256));
    Opciones.sPassword.Asignar_Bytes(ruido);
}

QByteArray Bloque_Verificador(const trOpciones& o) {
    return QByteArray(reinterpret_cast<const char*>(o.VerificadorPassword.b), sizeof(o.VerificadorPassword.b));
}

QString Carpeta_Backup_Defecto() {
#ifdef Q_OS_WIN
    return QStringLiteral("A:\\");
#else
    // There is no floppy drive to propose here: the user's home folder takes its place.
    return QDir::toNativeSeparators(QDir::homePath());
#endif
}

// Texts longer than their field, which no writer of this record produces.
template <int N>
bool Longitud_Valida(const tCadenaCorta<N>& Cadena) {
    return Cadena.Longitud <= N;
}

bool Es_Flag(tFlag Valor) { return Valor == 0 || Valor == 1; }
}  // namespace

bool Configuracion_Plausible(const trOpciones& o) {
    // The version text as written by the program: "d.dd".
    const tCadenaCorta<4>& v = o.sVersion;
    const auto digito = [](char c) { return c >= '0' && c <= '9'; };
    if (v.Longitud != 4 || !digito(v.Caracteres[0]) || v.Caracteres[1] != '.' || !digito(v.Caracteres[2]) ||
        !digito(v.Caracteres[3]))
        return false;
    // The protected block decides on passwords and encryption: every flag exactly 0 or 1.
    for (tFlag f : {o.fEncriptarDatos, o.fPasswordInicio, o.fPasswordBandeja, o.fPasswordOpciones,
                    o.fPasswordSeguridad, o.fPasswordGuardado})
        if (!Es_Flag(f)) return false;
    // The options dialog offers encryption and the password questions only with a stored
    // password, and removing it switches them off: on without one, the record is not ours.
    if (!o.fPasswordGuardado && (o.fEncriptarDatos || o.fPasswordInicio || o.fPasswordBandeja || o.fPasswordOpciones))
        return false;
    if (o.fPasswordGuardado && !Es_Verificador_Clave(Bloque_Verificador(o))) {
        // An earlier version's stored form has the password's length (1 to 15) and starts at 2 to 18.
        const int s = uchar(o.sPassword.Caracteres[6]);
        const int n = uchar(o.sPassword.Caracteres[7]);
        if (o.sPassword.Longitud != kLongitudCampoPassword || s < 2 || s > 18 || n < 1 || n > kMaximoPassword)
            return false;
    }
    if (o.iNumEjecuciones < 0) return false;
    return Longitud_Valida(o.sPassword) && Longitud_Valida(o.sTextoCabecera) && Longitud_Valida(o.sTextoPie) &&
           Longitud_Valida(o.VentanaLibros.sFiltroTitulo) && Longitud_Valida(o.VentanaRevistas.sFiltroTitulo) &&
           Longitud_Valida(o.VentanaPeliculas.sFiltroTitulo) && Longitud_Valida(o.VentanaMusica.sFiltroTitulo) &&
           Longitud_Valida(o.VentanaProgramas.sFiltroTitulo) && Longitud_Valida(o.VentanaCanciones.sFiltroTitulo) &&
           Longitud_Valida(o.sPoblacionContactos) && Longitud_Valida(o.sProvinciaContactos) &&
           Longitud_Valida(o.sServidorCddb) && Longitud_Valida(o.sRutaCddb) && Longitud_Valida(o.sPuertoCddb) &&
           Longitud_Valida(o.DialogoCddb.sCorreoCddb) &&
           Longitud_Valida(o.Conexion.Direccion) && Longitud_Valida(o.Conexion.Usuario) &&
           Longitud_Valida(o.Conexion.Password);
}

namespace {
void Leer_Fichero_Completo() {
    QFile f(Fichero_Opciones);
    if (!f.open(QIODevice::ReadOnly)) throw ErrorLectura(f.errorString().toStdString());
    if (f.read(reinterpret_cast<char*>(&Opciones), TAMANIO_OPCIONES) != TAMANIO_OPCIONES)
        throw ErrorLectura(f.errorString().toStdString());
    if (!Configuracion_Plausible(Opciones)) throw ErrorLectura("implausible record");
}
}  // namespace

int Ancho_Monitor_Opciones() {
    QScreen* pantalla = nullptr;
    if (QWindow* activa = QGuiApplication::focusWindow()) pantalla = activa->screen();
    if (!pantalla && !QGuiApplication::screens().isEmpty()) pantalla = QGuiApplication::screens().first();
    return pantalla ? pantalla->geometry().width() : 1024;
}

void Inicializar_Comun() {
    Inicializar_Listas_Funciones();
    Fichero_Opciones = Fichero_Programa(QStringLiteral(".opc"), true);
    Configuracion_Por_Defecto();
    Olvidar_Password_Sesion();
    Datos_Con_Password = false;
    Configuracion_Cargada = false;
    Version_Anterior.clear();
    Programa_Actualizado = false;
    Nombre_Paquete_Datos = Titulo_Programa() + QStringLiteral(".pak");
}

void Inicializar_Seguridad() {
    std::memset(Bytes_Opciones(), 0, FIN_BLOQUE_PROTEGIDO);
    Opciones.sVersion = QStringLiteral("0.00");
    Opciones.fEncriptarDatos = 0;
    Opciones.fPasswordInicio = 0;
    Opciones.fPasswordBandeja = 0;
    Opciones.fPasswordOpciones = 0;
    Opciones.fPasswordSeguridad = 0;
    Opciones.fPasswordGuardado = 0;
    Rellenar_Ruido_Password();
    Opciones.dUltimoBackup = 0.0;
}

void Apariencia_Por_Defecto(uint8_t Tipo) {
    const int ancho = Ancho_Monitor_Opciones();
    const int s = ancho >= 1024 ? 9 : 8;
    const QString arial = QStringLiteral("Arial");
    if (Tipo == 0 || Tipo == 1) {
        Asignar_Info_Fuente(Opciones.fuGeneral, arial, s, 0, 0, 1);
        Asignar_Info_Fuente(Opciones.fuCabeceraGrids, arial, s, 0, 0, 1);
        Asignar_Info_Fuente(Opciones.fuGrids, arial, s, 0, 0, 1);
        Asignar_Info_Fuente(Opciones.fuEdicion, arial, s, fsNegrita, 0, 1);
        Opciones.fuMemoAmpliado = Opciones.fuEdicion;
        Opciones.fuMemoAmpliado.Tamanio = s + 1;
        Asignar_Info_Fuente(Opciones.fuCamposInfo, arial, s + 1, ancho > 800 ? fsNegrita : 0, 0x800000, 1);
        Asignar_Info_Fuente(Opciones.fuImpresion, arial, s, 0, 0, 1);
        Asignar_Info_Fuente(Opciones.fuMemosImpresion, arial, s + 1, 0, 0, 1);
    }
    if (Tipo == 0 || Tipo == 2) {
        Opciones.cTextoResaltado = 0x800000;
        Opciones.cGrids = 0xFFFFFF;
        Opciones.cColumnasEspeciales = 0xF7F0F4;
        Opciones.cCamposInfo = 0xE1FFFF;
        Opciones.cCampoFoco = 0xFFFFE0;
    }
    if (Tipo == 0 || Tipo == 3) {
        Opciones.fReservado4514 = 0;
        Opciones.sReservado4515 = QString();
        Opciones.fReservado4771 = 1;
        Opciones.sReservado4772 = QString();
        Opciones.iReservado5028 = 0;
        Opciones.fReservado5032 = 0;
        Opciones.fReservado5033 = 1;
        Opciones.fReservado5034 = 1;
        Opciones.fReservado5035 = 0;
        Opciones.fReservado5036 = 1;
        Opciones.fReservado5037 = 0;
    }
}

void Configuracion_Por_Defecto() {
    std::memset(Bytes_Opciones(), 0, TAMANIO_OPCIONES);
    const int ancho = Ancho_Monitor_Opciones();
    Inicializar_Seguridad();
    Apariencia_Por_Defecto(0);
    Inicializar_Conexion_Servidor(Opciones.Conexion);
    Opciones.Conexion.Puerto = 12011;
    Valores_Defecto_Config_DocRtf(Opciones.ConfigDocRtf);

    Opciones.fRecordarPosiciones = 1;
    Opciones.fRecordarParametros = 1;
    Opciones.fVerBarraHerramientas = 1;
    Opciones.fVerTextosBarra = 1;
    Opciones.fVerBarraEstado = 1;
    Opciones.fResaltarTexto = ancho > 800 ? 1 : 0;
    Opciones.fMemoAmpliado = 1;
    Opciones.fAvisoDatosInseguros = 1;
    Opciones.fVerSugerencias = 1;
    Opciones.fRecordarBackup = 1;
    Opciones.fPermitirBandeja = 1;
    Opciones.fPanelTitulo = 1;
    Opciones.fNombresPestanas = 1;
    Opciones.iDiasBackup = 10;
    Opciones.bPosicionBarra = 1;
    Opciones.fBarrasMultilinea = ancho > 640 ? 1 : 0;
    // Relative to the program folder: a copy of the program folder carries its own data.
    Opciones.sDirectorioDatos = QStringLiteral("Datos");
    Opciones.fConfirmarBorrado = 1;
    Opciones.sDirBackup = Carpeta_Backup_Defecto();
    Opciones.iModuloInicio = 5;
    Opciones.fInfoSigueRegistro = 1;
    Opciones.iReservado7386 = 1200;
    Opciones.iEdicionLookup = 1;
    Opciones.iDiasPrestamo = 7;
    Opciones.iSitioPeliculas = -1;
    Opciones.iCampoPeliculas = -1;
    Asignar_Clave_Api_Peliculas(Opciones, Clave_Api_Peliculas_Inicial());
    Opciones.iReservado13691 = -1;
    Cddb_Por_Defecto();
    Opciones.fBarrasDegradado = 1;
    Opciones.fExpandirGrupos = 1;
    Opciones.fBarraModulos = 1;
}

void Cddb_Por_Defecto() {
    // The public server answers over HTTPS (port 443): the user's e-mail address, which every
    // request names, does not cross the network in clear.
    Opciones.sServidorCddb = QStringLiteral("gnudb.gnudb.org");
    Opciones.sRutaCddb = QStringLiteral("/~cddb/cddb.cgi");
    Opciones.sPuertoCddb = QStringLiteral("443");
}

namespace {
// A record of an older program that still holds its defaults for the look-up, the same public
// server asked over plain HTTP on port 80, asks it over HTTPS from now on. A server or port the
// user chose is left as it is.
void Cddb_Antiguo_A_Https(trOpciones& o) {
    if (o.sServidorCddb.Texto().trimmed().compare(QLatin1String("gnudb.gnudb.org"), Qt::CaseInsensitive) == 0 &&
        o.sRutaCddb.Texto().trimmed() == QLatin1String("/~cddb/cddb.cgi") &&
        o.sPuertoCddb.Texto().trimmed() == QLatin1String("80"))
        o.sPuertoCddb = QStringLiteral("443");
}
}  // namespace

void Opciones_Por_Defecto() {
    unsigned char copia[FIN_BLOQUE_PROTEGIDO];
    std::memcpy(copia, Bytes_Opciones(), FIN_BLOQUE_PROTEGIDO);
    struct Restaurar {
        unsigned char* copia;
        ~Restaurar() { std::memcpy(Bytes_Opciones(), copia, FIN_BLOQUE_PROTEGIDO); }
    } restaurar{copia};
    Configuracion_Por_Defecto();
}

void Guardar_Configuracion() {
    if (!Configuracion_Cargada) return;
    QSaveFile f(Fichero_Opciones);
    // Readable by its owner only: it holds the start-up password's verifier.
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(reinterpret_cast<const char*>(&Opciones), TAMANIO_OPCIONES) != TAMANIO_OPCIONES || !f.commit()) {
        throw std::runtime_error(
            QStringLiteral("Error writing the options file \"%1\": %2").arg(Fichero_Opciones, f.errorString()).toStdString());
    }
}

void Guardar_Password(const QString& Password) {
    QByteArray utf8 = Password.toUtf8();
    const QByteArray v = Verificador_Clave(utf8, kIteracionesVerificador);
    utf8.fill('\0');
    static_assert(sizeof(Opciones.VerificadorPassword.b) == TAMANO_VERIFICADOR_CLAVE, "verifier field");
    std::memcpy(Opciones.VerificadorPassword.b, v.constData(), size_t(TAMANO_VERIFICADOR_CLAVE));
    // Whatever an earlier version left in the password field goes with it.
    Rellenar_Ruido_Password();
    Opciones.fPasswordGuardado = 1;
}

void Guardar_Password_En_Fichero() {
    if (!Configuracion_Cargada) return;
    QByteArray contenido;
    {
        QFile f(Fichero_Opciones);
        if (f.open(QIODevice::ReadOnly)) contenido = f.readAll();
    }
    if (contenido.size() != TAMANIO_OPCIONES) {
        Guardar_Configuracion();
        return;
    }
    constexpr int desde = offsetof(trOpciones, fPasswordGuardado);
    constexpr int hasta = offsetof(trOpciones, Reservado142);
    contenido.replace(desde, hasta - desde, reinterpret_cast<const char*>(Bytes_Opciones()) + desde, hasta - desde);
    QSaveFile f(Fichero_Opciones);
    if (!f.open(QIODevice::WriteOnly) || !f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
        f.write(contenido) != TAMANIO_OPCIONES || !f.commit()) {
        throw std::runtime_error(
            QStringLiteral("Error writing the options file \"%1\": %2").arg(Fichero_Opciones, f.errorString()).toStdString());
    }
}

void Quitar_Password() {
    Opciones.fPasswordGuardado = 0;
    Opciones.fEncriptarDatos = 0;
    Opciones.fPasswordInicio = 0;
    Opciones.fPasswordBandeja = 0;
    Opciones.fPasswordOpciones = 0;
    std::memset(Opciones.VerificadorPassword.b, 0, sizeof(Opciones.VerificadorPassword.b));
    Rellenar_Ruido_Password();
}

QByteArray Verificador_Password_Guardado() {
    if (Opciones.fPasswordGuardado != 1) return QByteArray();
    const QByteArray v = Bloque_Verificador(Opciones);
    return Es_Verificador_Clave(v) ? v : QByteArray();
}

QByteArray Password_Guardado_Anterior() {
    if (Opciones.fPasswordGuardado != 1 || Es_Verificador_Clave(Bloque_Verificador(Opciones))) return QByteArray();
    const int s = uchar(Opciones.sPassword.Caracteres[6]);
    const int n = uchar(Opciones.sPassword.Caracteres[7]);
    // A damaged record never makes us read past the field.
    const int desde = qBound(0, s + 6, kLongitudCampoPassword);
    const int hasta = qBound(desde, s + 6 + n, kLongitudCampoPassword);
    return QByteArray(Opciones.sPassword.Caracteres + desde, hasta - desde);
}

void Crear_Configuracion() {
    Configuracion_Por_Defecto();
    Configuracion_Cargada = true;
    Guardar_Configuracion();
}

void Leer_Configuracion_Antigua(qint64 Tamanio) {
    Configuracion_Por_Defecto();
    QFile f(Fichero_Opciones);
    if (!f.open(QIODevice::ReadOnly)) throw ErrorLectura(f.errorString().toStdString());
    // A longer file comes from a newer layout: only the record's own bytes are taken.
    const qint64 n = qMin<qint64>(Tamanio, TAMANIO_OPCIONES);
    if (n > 0 && f.read(reinterpret_cast<char*>(&Opciones), n) != n) throw ErrorLectura(f.errorString().toStdString());
    f.close();
    // Read over the defaults, a damaged file could still switch on a password or encryption.
    if (!Configuracion_Plausible(Opciones)) throw ErrorLectura("implausible record");
    if (!Configuracion_Cargada) {
        Configuracion_Cargada = true;
        Guardar_Configuracion();
    }
}

void Actualizar_Configuracion_Version(const QString& Version_Previa) {
    if (Version_Previa < QLatin1String("1.70")) {
        Opciones.VentanaLibros.iAnio = -1;
        Opciones.VentanaRevistas.iAnio = -1;
        Opciones.VentanaProgramas.iAnio = -1;
    }
}

void Leer_Configuracion(bool& Actualizado) {
    Actualizado = false;
    Version_Anterior.clear();
    try {
        if (!Existe_Fichero(Fichero_Opciones)) {
            Crear_Configuracion();
        } else {
            try {
                const qint64 tamanio = Tamanio_Fichero(Fichero_Opciones);
                if (tamanio == TAMANIO_OPCIONES)
                    Leer_Fichero_Completo();
                else
                    Leer_Configuracion_Antigua(tamanio);
            } catch (const ErrorLectura& e) {
                qCWarning(lcConfig) << "Options file unreadable:" << e.what();
                Avisar(Titulo_Programa(), QStringLiteral("The program configuration has been initialized due to a read error."),
                       taError);
                Crear_Configuracion();
            }
        }
    } catch (const std::exception& e) {
        // The settings stay in memory and are written again at shut-down.
        Configuracion_Cargada = true;
        Avisar(Titulo_Programa(), QString::fromStdString(e.what()), taError);
    }

    // A record from before the movie database's key field starts with the keys file's key.
    Completar_Clave_Api_Peliculas(Opciones);
    Normalizar_Directorio_Datos();
    Cddb_Antiguo_A_Https(Opciones);
    Opciones.iNumEjecuciones = Opciones.iNumEjecuciones + 1;
    const QString version = Texto_Version().left(4);
    const QString guardada = Opciones.sVersion.Texto();
    if (guardada < version) {
        Actualizado = true;
        Version_Anterior = guardada;
        Actualizar_Configuracion_Version(guardada);
        Opciones.sVersion = version;
    }
    Configuracion_Cargada = true;
}
