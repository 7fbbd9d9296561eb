// Window placement under a real window manager: a list window opened and closed ten times, and
// the program started three times, keep the same place and size; the main window's bounds moved
// by the user survive a maximised exit and come back at the first restore; a session end with a
// dialog open still ends cleanly. Frames exist only under a
// window manager, so the suite starts its own virtual display with openbox on it.
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "base/Configuracion.h"
#include "shell/FormBase.h"
#include "shell/FormMdi.h"
#include "base/UsuarioActual.h"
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
        // Xvfb picks a free display itself and writes its number to standard output, so that
        // suites started side by side never share one.
        m_x.start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                                           QStringLiteral("0"), QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"),
                                           QStringLiteral("tcp")});
        QDeadlineTimer limite(30000);
        QByteArray numero;
        while (!numero.endsWith('\n') && !limite.hasExpired() && m_x.state() != QProcess::NotRunning) {
            m_x.waitForReadyRead(200);
            numero += m_x.readAllStandardOutput();
        }
        if (!numero.endsWith('\n')) return;
        const QString display = QLatin1Char(':') + QString::fromLatin1(numero.trimmed());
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

QProcessEnvironment Entorno_Pantalla(const QString& Display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), Display);
    return env;
}

// The window manager has framed this X window: it carries the frame's extents. Asked of the X
// server, not of Qt: a widget's cached frame is only refreshed by its next move or resize, so
// under load Qt can go on reporting no frame for a window that has one.
bool Id_Enmarcada(const QString& Display, const QString& Id) {
    QProcess p;
    p.setProcessEnvironment(Entorno_Pantalla(Display));
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), Id, QStringLiteral("_NET_FRAME_EXTENTS")});
    p.waitForFinished(5000);
    return p.readAllStandardOutput().contains(" = ");
}

// Where the X server has the window's client area, on the screen.
QRect Geometria_X(const QString& Display, const QString& Id) {
    QProcess p;
    p.setProcessEnvironment(Entorno_Pantalla(Display));
    p.start(QStringLiteral("xwininfo"), {QStringLiteral("-id"), Id});
    p.waitForFinished(5000);
    const QString salida = QString::fromLatin1(p.readAllStandardOutput());
    auto valor = [&](const char* Nombre) {
        const QRegularExpression re(QLatin1String(Nombre) + QLatin1String(":\\s*(-?\\d+)"));
        return re.match(salida).captured(1).toInt();
    };
    return QRect(valor("Absolute upper-left X"), valor("Absolute upper-left Y"), valor("Width"), valor("Height"));
}

// The X window of the program's main window once the window manager has framed it (its client
// is in the manager's list and carries the frame's extents); empty before.
QString Id_Ventana_Enmarcada(const QString& Display) {
    QProcess lista;
    lista.setProcessEnvironment(Entorno_Pantalla(Display));
    lista.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
    lista.waitForFinished(5000);
    const QString salida = QString::fromLatin1(lista.readAllStandardOutput());
    const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
    for (auto it = id.globalMatch(salida); it.hasNext();) {
        const QString candidata = it.next().captured(0);
        if (Id_Enmarcada(Display, candidata)) return candidata;
    }
    return QString();
}

bool Ventana_Enmarcada(const QString& Display) { return !Id_Ventana_Enmarcada(Display).isEmpty(); }

// How many of the program's windows the window manager has framed (main window, dialogs, boxes).
int Ventanas_Enmarcadas(const QString& Display) {
    QProcess lista;
    lista.setProcessEnvironment(Entorno_Pantalla(Display));
    lista.start(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_CLIENT_LIST")});
    lista.waitForFinished(5000);
    const QString salida = QString::fromLatin1(lista.readAllStandardOutput());
    const QRegularExpression id(QStringLiteral("0x[0-9a-f]+"));
    int n = 0;
    for (auto it = id.globalMatch(salida); it.hasNext();)
        if (Id_Enmarcada(Display, it.next().captured(0))) ++n;
    return n;
}

// A key pressed as the user would, into the window that has the focus.
bool Pulsar_Tecla(const QString& Display, const QString& Tecla) {
    QProcess p;
    p.setProcessEnvironment(Entorno_Pantalla(Display));
    p.start(QStringLiteral("xdotool"), {QStringLiteral("key"), Tecla});
    return p.waitForFinished(5000) && p.exitCode() == 0;
}

// The title of the window that has the focus.
QString Titulo_Activa(const QString& Display) {
    QProcess p;
    p.setProcessEnvironment(Entorno_Pantalla(Display));
    p.start(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow"), QStringLiteral("getwindowname")});
    p.waitForFinished(5000);
    return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

// The X window that has the focus, in the window list's hexadecimal form.
QString Id_Activa(const QString& Display) {
    QProcess p;
    p.setProcessEnvironment(Entorno_Pantalla(Display));
    p.start(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")});
    p.waitForFinished(5000);
    bool ok = false;
    const quint64 id = p.readAllStandardOutput().trimmed().toULongLong(&ok);
    return ok ? QStringLiteral("0x%1").arg(id, 0, 16) : QString();
}

// What the program writes when its window has been still for a moment after a move, a resize or
// a restore, and it has kept these bounds as the ones to start with next time.
QString Limites_Guardados(const QRect& r) {
    return QStringLiteral("Window settled: bounds %1,%2 %3x%4 kept").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// Asks the window manager for something, as a user's click on the frame would.
bool Pedir_Al_Gestor(const QString& Display, const QStringList& Argumentos) {
    QProcess p;
    p.setProcessEnvironment(Entorno_Pantalla(Display));
    p.start(QStringLiteral("wmctrl"), Argumentos);
    return p.waitForFinished(10000) && p.exitCode() == 0;
}

bool Maximizada_X(const QString& Display, const QString& Id) {
    QProcess p;
    p.setProcessEnvironment(Entorno_Pantalla(Display));
    p.start(QStringLiteral("xprop"), {QStringLiteral("-id"), Id, QStringLiteral("_NET_WM_STATE")});
    p.waitForFinished(5000);
    const QByteArray salida = p.readAllStandardOutput();
    return salida.contains("_NET_WM_STATE_MAXIMIZED_VERT") && salida.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
}

quint8 Leer_Estado_Opciones(const QString& Fichero) {
    QFile f(Fichero);
    if (!f.open(QIODevice::ReadOnly)) return 0xFF;
    const QByteArray d = f.readAll();
    return d.size() == 15999 ? quint8(d.at(5654)) : 0xFF;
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
            const QString id = QStringLiteral("0x%1").arg(quint64(lista->winId()), 0, 16);
            QTRY_VERIFY_WITH_TIMEOUT(Id_Enmarcada(g_pantalla->Display, id), 120000);
            // Qt has taken in the manager's last placement.
            QTRY_COMPARE_WITH_TIMEOUT(lista->geometry(), Geometria_X(g_pantalla->Display, id), 60000);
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
            QVERIFY2(p.Esperar_Salida(QStringLiteral("Program ready"), 120000), qPrintable(p.Salida()));
            QTRY_VERIFY_WITH_TIMEOUT(Ventana_Enmarcada(g_pantalla->Display), 120000);
            p.Proceso().terminate();
            QVERIFY(p.Esperar_Fin(20000));
            posiciones << Leer_Posicion_Opciones(carpeta.filePath(QStringLiteral("Coleccionestevo.opc")));
            QVERIFY(posiciones.last().isValid());
        }
        QCOMPARE(posiciones[1], posiciones[0]);
        QCOMPARE(posiciones[2], posiciones[0]);
    }

    // The user moves and resizes the main window, maximises it and ends the program: the next
    // start is maximised, and its first restore gives back the bounds the user had chosen.
    void ventana_principal_movida_y_maximizada() {
        if (QStandardPaths::findExecutable(QStringLiteral("wmctrl")).isEmpty())
            QSKIP("wmctrl is needed (scripts/install-deps.sh)");
        QTemporaryDir carpeta, runtime;
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString programa = Copiar_Programa(carpeta.path());
        QVERIFY(!programa.isEmpty());
        const QString opciones = carpeta.filePath(QStringLiteral("Coleccionestevo.opc"));
        const QString& display = g_pantalla->Display;
        auto arrancar = [&](tProcesoPrograma& p) {
            QProcessEnvironment env = p.Proceso().processEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), display);
            p.Proceso().setProcessEnvironment(env);
            p.Iniciar();
        };

        QRect elegida;
        {
            tProcesoPrograma p(programa, runtime.path());
            arrancar(p);
            QVERIFY2(p.Esperar_Salida(QStringLiteral("Program ready"), 120000), qPrintable(p.Salida()));
            QString id;
            QTRY_VERIFY_WITH_TIMEOUT(!(id = Id_Ventana_Enmarcada(display)).isEmpty(), 120000);
            const QRect inicial = Geometria_X(display, id);
            QVERIFY(Pedir_Al_Gestor(display, {QStringLiteral("-i"), QStringLiteral("-r"), id, QStringLiteral("-e"),
                                              QStringLiteral("0,130,110,760,520")}));
            QTRY_VERIFY_WITH_TIMEOUT(Geometria_X(display, id).size() == QSize(760, 520), 30000);
            elegida = Geometria_X(display, id);
            QVERIFY(elegida != inicial);
            // The program takes in a move once the window has been still for a moment.
            QVERIFY2(p.Esperar_Salida(Limites_Guardados(elegida), 30000), qPrintable(p.Salida()));
            QVERIFY(Pedir_Al_Gestor(display, {QStringLiteral("-i"), QStringLiteral("-r"), id, QStringLiteral("-b"),
                                              QStringLiteral("add,maximized_vert,maximized_horz")}));
            QTRY_VERIFY_WITH_TIMEOUT(Maximizada_X(display, id), 30000);
            QTRY_VERIFY_WITH_TIMEOUT(Geometria_X(display, id).width() > 1200, 30000);
            // and has looked at the maximised window once it was still, so that a maximised size
            // taken for the user's bounds would be in the file.
            QVERIFY2(p.Esperar_Salida(QStringLiteral("Window settled out of its normal state"), 30000),
                     qPrintable(p.Salida()));
            p.Proceso().terminate();
            QVERIFY(p.Esperar_Fin(20000));
        }
        QCOMPARE(Leer_Estado_Opciones(opciones), quint8(2));
        QCOMPARE(Leer_Posicion_Opciones(opciones), elegida);

        {
            tProcesoPrograma p(programa, runtime.path());
            arrancar(p);
            QVERIFY2(p.Esperar_Salida(QStringLiteral("Program ready"), 120000), qPrintable(p.Salida()));
            QString id;
            QTRY_VERIFY_WITH_TIMEOUT(!(id = Id_Ventana_Enmarcada(display)).isEmpty(), 120000);
            QTRY_VERIFY_WITH_TIMEOUT(Maximizada_X(display, id), 30000);
            QVERIFY(Pedir_Al_Gestor(display, {QStringLiteral("-i"), QStringLiteral("-r"), id, QStringLiteral("-b"),
                                              QStringLiteral("remove,maximized_vert,maximized_horz")}));
            QTRY_COMPARE_WITH_TIMEOUT(Geometria_X(display, id), elegida, 30000);
            QVERIFY2(p.Esperar_Salida(Limites_Guardados(elegida), 30000), qPrintable(p.Salida()));
            p.Proceso().terminate();
            QVERIFY(p.Esperar_Fin(20000));
        }
        QCOMPARE(Leer_Estado_Opciones(opciones), quint8(0));
        QCOMPARE(Leer_Posicion_Opciones(opciones), elegida);
    }

    // The session ends (SIGTERM) while the user has a book editor open: the editor's caller is
    // waiting on the stack, so the program must not close its windows under it. It ends cleanly
    // and still runs its shut-down steps (the options file is written).
    void fin_de_sesion_con_un_editor_abierto() {
        if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is needed (scripts/install-deps.sh)");
        QTemporaryDir carpeta, runtime;
        QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QString programa = Copiar_Programa(carpeta.path());
        QVERIFY(!programa.isEmpty());
        const QString opciones = carpeta.filePath(QStringLiteral("Coleccionestevo.opc"));
        const QString& display = g_pantalla->Display;
        tProcesoPrograma p(programa, runtime.path());
        QProcessEnvironment env = p.Proceso().processEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("DISPLAY"), display);
        p.Proceso().setProcessEnvironment(env);
        p.Iniciar();
        QVERIFY2(p.Esperar_Salida(QStringLiteral("Program ready"), 120000), qPrintable(p.Salida()));
        QString id;
        QTRY_VERIFY_WITH_TIMEOUT(!(id = Id_Ventana_Enmarcada(display)).isEmpty(), 120000);
        // The keys go to the program's window once the window manager has given it the focus.
        QTRY_COMPARE_WITH_TIMEOUT(Id_Activa(display), id, 30000);
        // The notice about the sample records may come first: it is answered as a user would.
        while (Ventanas_Enmarcadas(display) > 1) {
            QVERIFY(Pulsar_Tecla(display, QStringLiteral("Return")));
            QTest::qWait(1000);
        }
        QFile::remove(opciones);
        QVERIFY(Pulsar_Tecla(display, QStringLiteral("Insert")));
        QTRY_VERIFY_WITH_TIMEOUT(Ventanas_Enmarcadas(display) == 2, 30000);
        QVERIFY2(Titulo_Activa(display).contains(QLatin1String("book"), Qt::CaseInsensitive),
                 qPrintable(Titulo_Activa(display)));
        p.Proceso().terminate();
        QVERIFY(p.Esperar_Fin(30000));
        QCOMPARE(p.Proceso().exitStatus(), QProcess::NormalExit);
        QVERIFY(QFile::exists(opciones));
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
