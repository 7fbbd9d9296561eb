// The small controls: the list arrows at either end firing nothing, the picture list's item
// geometry, the label enabling its control, the tray icon's tip and visibility, and the phone
// dialer handing only a clean tel: address to the desktop.
#include "platform/system/vista/NotifyIcon.h"
#include "shell/ComboUpDn.h"
#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"
#include "shell/LabelTevo.h"
#include "shell/TapiDialer.h"
#include "tests/common/GrabadorAvisos.h"
#include "tests/common/RespuestaModal.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDesktopServices>
#include <QLineEdit>
#include <QToolButton>
#include <QToolBar>
#include <QtTest>

// Receives the tel: addresses the desktop would have been given.
class tReceptorTel : public QObject {
    Q_OBJECT
   public:
    QList<QUrl> Recibidas;
   public Q_SLOTS:
    void Abrir(const QUrl& Url) { Recibidas.append(Url); }
};

class tst_ControlesPequenos : public QObject {
    Q_OBJECT

   private Q_SLOTS:
    void flechas_data() {
        QTest::addColumn<int>("inicial");
        QTest::addColumn<bool>("abajo");
        QTest::addColumn<int>("final");
        QTest::addColumn<int>("eventos");
        QTest::newRow("up at the first") << 0 << false << 0 << 0;
        QTest::newRow("down at the last") << 2 << true << 2 << 0;
        QTest::newRow("down with none selected") << -1 << true << 0 << 1;
        QTest::newRow("up with none selected") << -1 << false << -1 << 0;
        QTest::newRow("up") << 1 << false << 0 << 1;
        QTest::newRow("down") << 1 << true << 2 << 1;
    }
    void flechas() {
        QFETCH(int, inicial);
        QFETCH(bool, abajo);
        QFETCH(int, final);
        QFETCH(int, eventos);
        QWidget ventana;
        auto* combo = new QComboBox(&ventana);
        combo->addItems({"a", "b", "c"});
        combo->setCurrentIndex(inicial);
        combo->setGeometry(10, 10, 100, 24);
        auto* flechas = new tComboUpDn(&ventana);
        QVERIFY(!flechas->isEnabled());
        flechas->SetAssociate(combo);
        QVERIFY(flechas->isEnabled());
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        // Beside its list, as high as it.
        QCOMPARE(flechas->geometry(), QRect(112, 10, flechas->width(), 24));
        int n = 0;
        connect(combo, &QComboBox::activated, this, [&n] { ++n; });
        QTest::mouseClick(abajo ? flechas->BtnAbajo : flechas->BtnArriba, Qt::LeftButton);
        QCOMPARE(combo->currentIndex(), final);
        QCOMPARE(n, eventos);
        // A disabled list is not stepped.
        combo->setEnabled(false);
        flechas->Siguiente();
        QCOMPARE(combo->currentIndex(), final);
    }

    // In a filter bar the arrows stand no taller than their list, at any font.
    void flechas_en_barra_data() {
        QTest::addColumn<int>("puntos");
        QTest::newRow("8 pt") << 8;
        QTest::newRow("16 pt") << 16;
    }
    void flechas_en_barra() {
        QFETCH(int, puntos);
        QToolBar barra;
        QFont fuente(QStringLiteral("Liberation Sans"));
        fuente.setPointSize(puntos);
        barra.setFont(fuente);
        auto* combo = new QComboBox(&barra);
        combo->addItems({"a", "b"});
        barra.addWidget(combo);
        auto* flechas = new tComboUpDn(&barra);
        flechas->SetAssociate(combo);
        barra.addWidget(flechas);
        barra.show();
        QVERIFY(QTest::qWaitForWindowExposed(&barra));
        QCOMPARE(flechas->height(), combo->height());
        QVERIFY(flechas->BtnArriba->height() + flechas->BtnAbajo->height() <= combo->height());
        QCOMPARE(flechas->geometry().center().y(), combo->geometry().center().y());
    }

    void lista_con_imagenes() {
        tListaImagenes imagenes(16, 16, nullptr);
        QPixmap p(16, 16);
        p.fill(Qt::red);
        imagenes.Poner(0, p);
        TImgComboBox combo;
        combo.addItems({"Own", "Lent"});
        QCOMPARE(combo.Alto_Elemento(), 0);
        combo.SetImageList(&imagenes);
        QCOMPARE(combo.Alto_Elemento(), 19);
        // Picture at (left + 2, top + 1); text after the picture, centred with the odd pixel up.
        const TImgComboBox::tPosiciones pos = combo.Posiciones(QRect(0, 19, 100, 19), 13);
        QCOMPARE(pos.Imagen, QPoint(2, 20));
        QCOMPARE(pos.Texto, QPoint(16 + 5, 19 + (19 - 13 - 1) / 2));
        QCOMPARE(combo.view()->sizeHintForRow(0), 19);
    }

    // The drop-down is made when first needed, however it is first reached, and then draws its
    // entries with the pictures' height and size; the face takes the pictures' size once an entry
    // shows one. Pictures of 12 pixels: not the style's own size.
    void lista_con_imagenes_al_abrirse_data() {
        QTest::addColumn<int>("Camino");
        QTest::newRow("opened") << 0;
        QTest::newRow("list asked for by Qt's own call, then opened") << 1;
        QTest::newRow("an entry given a picture after the image list") << 2;
    }
    void lista_con_imagenes_al_abrirse() {
        QFETCH(int, Camino);
        tListaImagenes imagenes(12, 12, nullptr);
        QPixmap p(12, 12);
        p.fill(Qt::red);
        imagenes.Poner(0, p);
        QWidget ventana;
        auto* combo = new TImgComboBox(&ventana);
        combo->SetImageList(&imagenes);
        combo->addItems({"Reading started", "Read"});
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        QVERIFY(combo->findChildren<QAbstractItemView*>().isEmpty());
        QVERIFY(!combo->Lista_Visible());
        if (Camino == 2) {
            combo->setItemIcon(0, imagenes.Icono(0));
            combo->setCurrentIndex(0);
            combo->sizeHint();
            QCOMPARE(combo->iconSize(), QSize(12, 12));
        }
        if (Camino == 1) static_cast<QComboBox*>(combo)->view()->setMinimumWidth(10);
        combo->showPopup();
        QTRY_VERIFY(combo->Lista_Visible());
        QCOMPARE(static_cast<QComboBox*>(combo)->view()->sizeHintForRow(0), 15);
        QCOMPARE(combo->iconSize(), QSize(12, 12));
        combo->hidePopup();
        QVERIFY(!combo->Lista_Visible());
    }

    void etiqueta_habilita_su_control() {
        QWidget ventana;
        auto* edit = new QLineEdit(&ventana);
        auto* etiqueta = new tLabelTevo("&Name", &ventana);
        etiqueta->setBuddy(edit);
        etiqueta->Habilitar(false);
        QVERIFY(!etiqueta->isEnabled() && !edit->isEnabled());
        etiqueta->Habilitar(true);
        QVERIFY(etiqueta->isEnabled() && edit->isEnabled());
    }

    void icono_bandeja() {
        tNotifyIcon icono;
        icono.SetHintText(QString(70, QChar('x')));
        QCOMPARE(icono.Tip_Bandeja(), QString(63, QChar('x')));
        // Without a picture the icon is never shown.
        icono.SetVisible(true);
        QVERIFY(!icono.Visible());
        QVERIFY(!icono.Anadido());
        QPixmap p(16, 16);
        p.fill(Qt::blue);
        icono.Images().append(QIcon(p));
        icono.SetIconIndex(1);
        QVERIFY(!icono.Icon().isNull());
        icono.SetVisible(true);
        QVERIFY(icono.Visible());
        QVERIFY(icono.Anadido());
        icono.SetVisible(false);
        QVERIFY(!icono.Anadido());
    }

    void marcar() {
        tReceptorTel receptor;
        QDesktopServices::setUrlHandler("tel", &receptor, "Abrir");
        TTapiDialer marcador;
        marcador.PhoneNumber = "+1 (555) 010-9999";
        marcador.PartyToCall = "Ann";
        QVERIFY(marcador.Dial());
        QCOMPARE(receptor.Recibidas, QList<QUrl>{QUrl("tel:+15550109999")});
        // Text that is no phone number never reaches the desktop: the box, and the caller goes on.
        marcador.PhoneNumber = "555; xdg-open /etc/passwd";
        tGrabadorAvisos avisos;
        QVERIFY(!marcador.Dial());
        const QString texto = avisos.Textos.value(0);
        QCOMPARE(texto, QString("The phone number \"555; xdg-open /etc/passwd\" cannot be dialed."));
        QCOMPARE(receptor.Recibidas.size(), 1);
        QDesktopServices::unsetUrlHandler("tel");
    }
};

QTEST_MAIN(tst_ControlesPequenos)
#include "tst_ControlesPequenos.moc"
