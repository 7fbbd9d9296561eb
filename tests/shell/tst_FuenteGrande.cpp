// A larger general font: the message boxes (the exit question among them), the exit warning and
// the restore dialog size to their texts and buttons, and menus and toolbars take a new font at
// once. Checked by geometry on real windows offscreen, at the designed size and larger ones.
#include "base/Avisos.h"
#include "base/Configuracion.h"
#include "base/InfoFuente.h"
#include "base/TablaIdioma.h"
#include "shell/AspectoFormBase.h"
#include "shell/AvisoDatosInseguros.h"
#include "shell/Comun.h"
#include "shell/FormAvisos.h"
#include "shell/RestaurarBackup.h"
#include "tests/common/CarpetaPrueba.h"
#include "tests/common/RecortesVentana.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <QtTest>
#include <memory>

namespace {
void Usar_Fuente_General(int Puntos) {
    Asignar_Info_Fuente(Opciones.fuGeneral, QStringLiteral("Liberation Sans"), Puntos, 0, 0, 1);
    Aplicar_Opciones_Aspecto();
}

}  // namespace

class tst_FuenteGrande : public QObject {
    Q_OBJECT
    std::unique_ptr<QTemporaryDir> m_programa;

   private Q_SLOTS:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        m_programa = Nueva_Carpeta_Programa_Prueba();
        qunsetenv("TEVO_AVISOS_DESATENDIDOS");
    }
    void cleanupTestCase() { Usar_Fuente_General(8); }

    // The program's message box: the exit question, a long warning that wraps, a message of
    // several lines, a single button.
    void caja_aviso_data() {
        QTest::addColumn<int>("puntos");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("mensaje");
        QTest::addColumn<int>("botones");
        const QString largo = QStringLiteral(
            "The program is going to be closed without encrypting the data. This means that anyone with the "
            "appropriate software tools could have a look at your information.");
        for (int puntos : {8, 12, 16}) {
            const QByteArray p = QByteArray::number(puntos) + " pt, ";
            QTest::newRow(QByteArray(p + "exit question").constData()) << puntos << "Exit ColeccionesTevo"
                                               << "Do you want to exit the program?" << int(tbSiNo);
            QTest::newRow(QByteArray(p + "long warning").constData()) << puntos << "Warning" << largo << int(tbAceptar);
            QTest::newRow(QByteArray(p + "several lines").constData()) << puntos << QString() << "First line\rSecond line\rThird"
                                               << int(tbAceptarCancelar);
        }
    }
    void caja_aviso() {
        QFETCH(int, puntos);
        QFETCH(QString, titulo);
        QFETCH(QString, mensaje);
        QFETCH(int, botones);
        Usar_Fuente_General(puntos);
        TFormAvisos caja;
        caja.Preparar(titulo, mensaje, false, taConfirmacion, uint8_t(botones));
        caja.show();
        QVERIFY(QTest::qWaitForWindowExposed(&caja));
        // The box shows the user's font: the message one point above it, the buttons in it.
        QCOMPARE(caja.BtnAceptar->font().pointSize(), puntos);
        QCOMPARE(caja.LblMensaje->font().pointSize(), std::max(9, puntos + 1));
        Capturar_Ventana(&caja);
        const QString fallo = Recorte_Ventana(&caja);
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
        // The buttons sit side by side inside their panel, never over each other.
        if (caja.BtnCancelar->isVisible())
            QVERIFY(!caja.BtnAceptar->geometry().intersects(caja.BtnCancelar->geometry()));
        QVERIFY(caja.PnlBotones->rect().contains(caja.BtnAceptar->geometry()));
        QVERIFY(caja.Shader->rect().contains(caja.LblMensaje->geometry()));
    }

    // A message taller than the screen (the repair's report of every table at a large font)
    // scrolls inside the box: the box stays on the screen with its buttons, and the whole text
    // can be scrolled to. A short message after it in the same box shows as before.
    void caja_aviso_larga_data() {
        QTest::addColumn<int>("puntos");
        QTest::newRow("8 pt") << 8;
        QTest::newRow("14 pt") << 14;
    }
    void caja_aviso_larga() {
        QFETCH(int, puntos);
        Usar_Fuente_General(puntos);
        QStringList lineas;
        for (int i = 1; i <= 60; ++i) lineas << QStringLiteral("BdTabla%1: 3 records found on its pages").arg(i);
        TFormAvisos caja;
        caja.Preparar(QStringLiteral("Repair of the databases"), lineas.join(QLatin1Char('\r')), false, taAdvertencia,
                      uint8_t(tbAceptar));
        caja.show();
        QVERIFY(QTest::qWaitForWindowExposed(&caja));
        Capturar_Ventana(&caja);
        const QRect pantalla = caja.screen()->availableGeometry();
        QVERIFY2(caja.height() <= pantalla.height(), qPrintable(QString::number(caja.height())));
        QVERIFY(caja.rect().contains(QRect(caja.BtnAceptar->mapTo(&caja, QPoint(0, 0)), caja.BtnAceptar->size())));
        auto* desplazamiento = caja.findChild<QScrollArea*>(QStringLiteral("DesplazamientoMensaje"));
        QVERIFY(desplazamiento && desplazamiento->isVisible());
        QCOMPARE(desplazamiento->widget(), caja.LblMensaje);
        // The label keeps the height its text needs; the last line is reached by scrolling.
        QVERIFY(caja.LblMensaje->height() >= caja.LblMensaje->fontMetrics().lineSpacing() * 60);
        QVERIFY(caja.LblMensaje->height() > desplazamiento->viewport()->height());
        desplazamiento->verticalScrollBar()->setValue(desplazamiento->verticalScrollBar()->maximum());
        QVERIFY(desplazamiento->verticalScrollBar()->maximum() > 0);

        caja.Preparar(QStringLiteral("Warning"), QStringLiteral("A short one"), false, taAdvertencia, uint8_t(tbAceptar));
        QCoreApplication::processEvents();
        QVERIFY(!desplazamiento->isVisible());
        QCOMPARE(caja.LblMensaje->parentWidget(), caja.Shader);
        const QString fallo = Recorte_Ventana(&caja);
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
    }

    // The exit warning and the restore dialog grow with the font: nothing cut. The exit warning
    // is sized like a message box (fixed, so no resize handle) with only its margin below the buttons.
    void dialogos_data() {
        QTest::addColumn<int>("puntos");
        QTest::addColumn<QString>("dialogo");
        for (int puntos : {8, 9, 12, 14, 16})
            for (const char* d : {"exit warning", "restore"})
                QTest::newRow(QByteArray(QByteArray::number(puntos) + " pt, " + d).constData()) << puntos << QString::fromLatin1(d);
    }
    void dialogos() {
        QFETCH(int, puntos);
        QFETCH(QString, dialogo);
        Usar_Fuente_General(puntos);
        // In English, as users see them.
        Escribir_Tabla_Idioma(Fichero_Tabla_Idioma(), Leer_Fuente_Idioma(QStringLiteral(TEVO_FUENTE_IDIOMA)));
        Abrir_Tabla_Idioma(Fichero_Tabla_Idioma());
        auto cerrar = qScopeGuard([] { Cerrar_Tabla_Idioma(); });
        std::unique_ptr<QWidget> ventana;
        if (dialogo == QLatin1String("restore"))
            ventana = std::make_unique<TFormRestaurarBackup>();
        else
            ventana = std::make_unique<TFormAvisoDatosInseguros>();
        ventana->show();
        QVERIFY(QTest::qWaitForWindowExposed(ventana.get()));
        QCOMPARE(ventana->font().pointSize(), puntos);
        Capturar_Ventana(ventana.get());
        const QString fallo = Recorte_Ventana(ventana.get());
        QVERIFY2(fallo.isEmpty(), qPrintable(fallo));
        if (dialogo == QLatin1String("exit warning")) {
            QCOMPARE(ventana->minimumSize(), ventana->maximumSize());
            auto* boton = ventana->findChild<QPushButton*>(QStringLiteral("BtnCerrar"));
            const int debajo = ventana->height() - boton->mapTo(ventana.get(), QPoint(0, boton->height())).y();
            QVERIFY2(debajo <= ventana->layout()->contentsMargins().bottom() + 1,
                     qPrintable(QStringLiteral("%1 px below the buttons").arg(debajo)));
        }
    }

    // A font change reaches menus, the menu bar and toolbars at once, with no restart.
    void menus_y_barras() {
        Usar_Fuente_General(8);
        QMainWindow principal;
        QMenu* menu = principal.menuBar()->addMenu(QStringLiteral("&File"));
        menu->addAction(QStringLiteral("Compact databases"));
        QToolBar* barra = principal.addToolBar(QStringLiteral("Tools"));
        barra->addAction(QStringLiteral("Open"));
        auto* boton = barra->widgetForAction(barra->actions().constFirst());
        principal.statusBar()->addWidget(new QLabel(QStringLiteral("root"), &principal));
        // As the program's windows are built: every control takes the general font of its time
        // as a font of its own.
        Aplicar_Aspecto_Controles(&principal);
        principal.show();
        QVERIFY(QTest::qWaitForWindowExposed(&principal));
        const int ancho_menu = menu->sizeHint().width();
        Usar_Fuente_General(14);
        QCoreApplication::processEvents();
        for (QWidget* w : {static_cast<QWidget*>(menu), static_cast<QWidget*>(principal.menuBar()),
                           static_cast<QWidget*>(barra), boton, static_cast<QWidget*>(principal.statusBar()),
                           static_cast<QWidget*>(principal.statusBar()->findChild<QLabel*>())}) {
            QCOMPARE(w->font().pointSize(), 14);
            QCOMPARE(w->font().family(), QStringLiteral("Liberation Sans"));
        }
        QVERIFY(menu->sizeHint().width() > ancho_menu);
        // And back, as a user who tried a size and returned to the old one.
        Usar_Fuente_General(8);
        QCoreApplication::processEvents();
        QCOMPARE(menu->font().pointSize(), 8);
        QCOMPARE(menu->sizeHint().width(), ancho_menu);
    }
};

QTEST_MAIN(tst_FuenteGrande)
#include "tst_FuenteGrande.moc"
