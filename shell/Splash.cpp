// The splash window.
#include "shell/Splash.h"

#include "shell/Fabricante.h"
#include "base/Version.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QTimer>
#include <QWindow>

TFormSplash* FormSplash = nullptr;
Q_LOGGING_CATEGORY(lcArranque, "tevo.shell.start", QtWarningMsg)

namespace {
QLabel* Etiqueta(QWidget* Padre, const char* Nombre, int Puntos, bool Negrita) {
    auto* l = new QLabel(Padre);
    l->setObjectName(QString::fromLatin1(Nombre));
    l->setTextFormat(Qt::PlainText);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(Puntos);
    f.setBold(Negrita);
    l->setFont(f);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor(0x00, 0x00, 0x80));  // navy
    l->setPalette(p);
    l->setAttribute(Qt::WA_TranslucentBackground);
    return l;
}

void Esperar_Procesando(int Milisegundos) {
    QEventLoop bucle;
    QTimer::singleShot(Milisegundos, &bucle, &QEventLoop::quit);
    bucle.exec();
}

// The start-up tests run the real program dozens of times, and every start would sit idle
// through the rest of the splash's time before the program is ready: they set this variable (a
// name no user has a reason to set) so that the splash goes as soon as the start-up is done.
bool Sin_Espera_Pruebas() { return qgetenv("TEVO_PRUEBA_SPLASH_SIN_ESPERA") == "1"; }
}  // namespace

TFormSplash::TFormSplash(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("FormSplash"));
    FormSplash = this;
    setFixedSize(ANCHO, ALTO);
    Esperar = Esperar_Procesando;

    LblTitulo = Etiqueta(this, "LblTitulo", 15, true);
    LblTitulo->setGeometry(40, 150, 520, 34);
    Linea = new QFrame(this);
    Linea->setObjectName(QStringLiteral("Linea"));
    Linea->setGeometry(40, 192, 520, 1);
    Linea->setAutoFillBackground(true);
    QPalette gris = Linea->palette();
    gris.setColor(QPalette::Window, QColor(0xA0, 0xA0, 0xA0));
    Linea->setPalette(gris);
    LblCopyright = Etiqueta(this, "LblCopyright", 9, false);
    LblCopyright->setGeometry(40, 200, 520, 20);

    const tFabricante fabricante = Datos_Fabricante();
    LblTevoSoft = Etiqueta(this, "LblTevoSoft", 13, true);
    LblTevoSoft->setGeometry(40, 282, 300, 26);
    LblTevoSoft->setText(fabricante.Nombre);
    LblWeb = Etiqueta(this, "LblWeb", 12, false);
    LblWeb->setGeometry(40, 308, 520, 24);
    LblWeb->setText(fabricante.Web);

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    Timer->setSingleShot(true);
    Timer->setInterval(INTERVALO_TIMER);
    connect(Timer, &QTimer::timeout, this, &QWidget::hide);
}

TFormSplash::~TFormSplash() {
    if (FormSplash == this) FormSplash = nullptr;
}

void TFormSplash::Mostrar(const QString& Titulo, const QString& Aviso_Legal) {
    LblTitulo->setText(Titulo);
    LblCopyright->setText(Aviso_Legal);
    if (QScreen* monitor = QGuiApplication::primaryScreen()) {
        const QRect area = monitor->geometry();
        move(area.left() + (area.width() - ANCHO) / 2, area.top() + (area.height() - ALTO) / 2);
    }
    show();
    raise();
    // The window system puts a window on screen only once the program handles its events, and
    // the start-up that follows handles none for seconds: wait (briefly) until the splash is
    // really shown and painted, so the user never looks at an empty screen meanwhile.
    QElapsedTimer espera;
    espera.start();
    while (windowHandle() && !windowHandle()->isExposed() && espera.elapsed() < 1000)
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 20);
    repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TFormSplash::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Timer->start();
    qCInfo(lcArranque) << "Splash shown";
}

void TFormSplash::hideEvent(QHideEvent* e) {
    QWidget::hideEvent(e);
    // Hidden by its timer or by Ocultar: either way the main window is what shows from now on.
    qCInfo(lcArranque) << "Splash hidden";
}

void TFormSplash::Ocultar() {
    m_pasos = 0;
    if (isVisible()) {
        const int maximo = Sin_Espera_Pruebas() ? 0 : Timer->interval() / PASO_ESPERA;
        while (m_pasos < maximo && isVisible()) {
            // Without a window manager nothing keeps the splash above the main window just shown.
            raise();
            Esperar(PASO_ESPERA);
            ++m_pasos;
        }
        if (isVisible()) hide();
    }
    Timer->stop();
    repaint();
}

void TFormSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = rect();
    // A pale sky to white wash with two soft arcs: quiet enough for the navy texts on it.
    QLinearGradient fondo(r.topLeft(), r.bottomRight());
    fondo.setColorAt(0.0, QColor(0xE6, 0xEF, 0xFA));
    fondo.setColorAt(0.55, QColor(0xFF, 0xFF, 0xFF));
    fondo.setColorAt(1.0, QColor(0xDD, 0xE6, 0xF2));
    p.fillRect(r, fondo);

    QPainterPath arco;
    arco.moveTo(0, 110);
    arco.cubicTo(180, 40, 380, 150, ANCHO, 60);
    arco.lineTo(ANCHO, 0);
    arco.lineTo(0, 0);
    arco.closeSubpath();
    QLinearGradient cielo(0, 0, ANCHO, 0);
    cielo.setColorAt(0.0, QColor(0x1F, 0x3C, 0x88, 230));
    cielo.setColorAt(1.0, QColor(0x4A, 0x78, 0xC2, 230));
    p.fillPath(arco, cielo);

    QPainterPath onda;
    onda.moveTo(0, 122);
    onda.cubicTo(200, 58, 400, 168, ANCHO, 76);
    p.setPen(QPen(QColor(0xF2, 0xB1, 0x34), 3));
    p.drawPath(onda);

    // Three stacked "volumes" on the right: a collection, without any picture file.
    const QColor lomos[3] = {QColor(0x2E, 0x5E, 0xAA), QColor(0xC8, 0x6B, 0x2A), QColor(0x3F, 0x8F, 0x5C)};
    for (int i = 0; i < 3; ++i) {
        const QRectF lomo(470 + i * 26, 212 - i * 6, 22, 110 + i * 6);
        p.setPen(Qt::NoPen);
        p.setBrush(lomos[i]);
        p.drawRoundedRect(lomo, 3, 3);
        p.setBrush(QColor(255, 255, 255, 150));
        p.drawRect(QRectF(lomo.left() + 4, lomo.top() + 14, lomo.width() - 8, 3));
    }

    p.setPen(QColor(0xFF, 0xFF, 0xFF));
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(26);
    f.setBold(true);
    p.setFont(f);
    p.drawText(QRectF(36, 18, 520, 50), Qt::AlignLeft | Qt::AlignVCenter, Titulo_Programa());

    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(r.adjusted(0.5, 0.5, -0.5, -0.5));
}
