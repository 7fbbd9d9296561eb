// Window placement under a real window manager: a list window opened and closed ten times, and
// the program started three times, keep the same place and size. Frames exist only under a
// window manager, so the suite starts its own virtual display with openbox on it.
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "shell/Configuracion.h"
#include "shell/FormBase.h"
#include "shell/FormMdi.h"
#include "shell/UsuarioActual.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/ProgramaPrueba.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>
#include <cstring>

namespace {
QString Fichero_Defecto() {
    return qEnvironmentVariable("TEVO_PROGRAM_DIR") + QLatin1String("/Datos/") + QLatin1String(NOMBRE_FICHERO_BD);
}

// A virtual display of its own with openbox managing it, for the life of the suite.
class tPantallaConGestor {
   public:
    tPantallaConGestor() {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty() ||
            QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
            return;
        int n = 140;
        while (n < 400 && (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)) ||
                           QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))))
            ++n;
        const QString display = QStringLiteral(":%1").arg(n);
        m_x.start(QStringLiteral("Xvfb"), {display, QStringLiteral("-screen"), QStringLiteral("0"),
                                           QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
        QDeadlineTimer limite(20000);
        while (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)) && !limite.hasExpired() &&
               m_x.state() != QProcess::NotRunning)
            QThread::msleep(50);
        if (!QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n))) return;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        m_gestor.setProcessEnvironment(env);
        m_gestor.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!m_gestor.waitForStarted(10000)) return;
        // The window manager announces itself on the root window once it manages the display.
        while (!limite.hasExpired()) {
            QProcess p;
            p.setProcessEnvironment(env);
            p.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
            p.waitForFinished(5000);
            if (p.readAllStandardOutput().contains("window id")) {
                Display = display;
                return;
            }
            QThread::msleep(100);
        }
    }
    ~tPantallaConGestor() {
        for (QProcess* p : {&m_gestor, &m_x}) {
            if (p->state() == QProcess::NotRunning) continue;
            p->terminate();
            if (!p->waitForFinished(5000)) p->kill();
            p->waitForFinished(5000);
        }
    }
    QString Display;  // empty: no display with a window manager

   private:
    QProcess m_x, m_gestor;
};

tPantallaConGestor* g_pantalla = nullptr;

// The program's main window is framed by the window manager: its client is in the manager's
// list and carries the frame's extents.
bool Ventana_Enmarcada(const QString& Display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), Display);
    QProcess lista;
    lista.setProcessEnvironment(env);
    lista.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
    lista.waitForFinished(5000);
    const QString salida = QString::fromLatin1(lista.readAllStandardOutput());
    const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
    for (auto it = id.globalMatch(salida); it.hasNext();) {
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), it.next().captured(0), QStringLiteral("_NET_FRAME_EXTENTS")});
        p.waitForFinished(5000);
        if (p.readAllStandardOutput().contains(" = ")) return true;
    }
    return false;
}

QRect Leer_Posicion_Opciones(const QString& Fichero) {
    QFile f(Fichero);
    if (!f.open(QIODevice::ReadOnly)) return {};
    const QByteArray d = f.readAll();
    if (d.size() != 15999) return {};
    int32_t v[4];
    std::memcpy(v, d.constData() + 5655, sizeof v);  // left, top, width, height (little-endian)
    return QRect(v[0], v[1], v[2], v[3]);
}
}  // namespace

class tst_GeometriaVentanas : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        if (g_pantalla->Display.isEmpty()) QSKIP("Xvfb, openbox and xprop are needed (scripts/install-deps.sh)");
        if (!QFile::exists(Fichero_Defecto())) QSKIP("TEVO_PROGRAM_DIR names no generated data (run through ctest)");
    }

    void lista_abierta_y_cerrada_diez_veces() {
        auto programa = Nueva_Carpeta_Programa_Prueba();
        const QString datos = programa->filePath(QStringLiteral("Datos"));
        QVERIFY(QDir().mkpath(datos));
        const QString bd = QDir(datos).filePath(QLatin1String(NOMBRE_FICHERO_BD));
        QVERIFY(QFile::copy(Fichero_Defecto(), bd));
        QFile(bd).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        Opciones.sDirectorioDatos = datos;
        Servidor_Conectado = false;
        Usar_Posiciones_Guardadas(true, &Opciones.fRecordarPosiciones, &Opciones.fRecordarParametros,
                                  &Opciones.iNumEjecuciones, &Id_Usuario_Actual);
        qputenv("TEVO_AVISOS_DESATENDIDOS", "1");
        auto modulo = std::make_unique<TFormModuloDatos>();

        QList<QRect> vistas, guardadas;
        for (int i = 0; i < 10; ++i) {
            QPointer<tFormMdiProvisional> lista = new tFormMdiProvisional(nullptr, 1, 0, false);
            lista->show();
            QVERIFY(QTest::qWaitForWindowExposed(lista));
            // Framed by the window manager, so that a frame could be taken for the window.
            QTRY_VERIFY_WITH_TIMEOUT(lista->frameGeometry().top() < lista->geometry().top(), 60000);
            vistas << lista->geometry();
            lista->close();
            QSettings ini(Fichero_Posiciones(), QSettings::IniFormat);
            ini.beginGroup(lista->objectName());
            guardadas << QRect(ini.value(QStringLiteral("Left")).toInt(), ini.value(QStringLiteral("Top")).toInt(),
                               ini.value(QStringLiteral("Width")).toInt(), ini.value(QStringLiteral("Height")).toInt());
            delete lista.data();
        }
        for (int i = 1; i < 10; ++i) {
            QCOMPARE(vistas[i], vistas[0]);
            QCOMPARE(guardadas[i], guardadas[0]);
        }
        QCOMPARE(guardadas[0], vistas[0]);
        modulo.reset();
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    }

    void programa_arrancado_tres_veces() {
        QTemporaryDir carpeta, runtime;
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString programa = Copiar_Programa(carpeta.path());
        QVERIFY(!programa.isEmpty());
        QList<QRect> posiciones;
        for (int i = 0; i < 3; ++i) {
            tProcesoPrograma p(programa, runtime.path());
            QProcessEnvironment env = p.Proceso().processEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), g_pantalla->Display);
            p.Proceso().setProcessEnvironment(env);
            p.Iniciar();
            QVERIFY2(p.Esperar_Salida(QStringLiteral("Program ready"), 30000), qPrintable(p.Salida()));
            QTRY_VERIFY_WITH_TIMEOUT(Ventana_Enmarcada(g_pantalla->Display), 20000);
            p.Proceso().terminate();
            QVERIFY(p.Esperar_Fin(20000));
            posiciones << Leer_Posicion_Opciones(carpeta.filePath(QStringLiteral("Coleccionestevo.opc")));
            QVERIFY(posiciones.last().isValid());
        }
        QCOMPARE(posiciones[1], posiciones[0]);
        QCOMPARE(posiciones[2], posiciones[0]);
    }
};

int main(int argc, char** argv) {
    // Before the application exists: it connects to the display with the window manager.
    tPantallaConGestor pantalla;
    g_pantalla = &pantalla;
    if (!pantalla.Display.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        qputenv("DISPLAY", pantalla.Display.toLatin1());
    }
    int r;
    {
        QApplication app(argc, argv);
        tst_GeometriaVentanas t;
        r = QTest::qExec(&t, argc, argv);
    }
    return r;
}

#include "tst_GeometriaVentanas.moc"
