// The window of the program's message box.
#include "shell/FormAvisos.h"

#include "base/ManejadorAvisos.h"
#include "shell/UtilSistema.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QStyle>
#include <QVBoxLayout>
#include <QWindow>
#include <cmath>
#include <vector>

namespace {
constexpr int kAnchoLimite = 200;   // narrower labels are centred on one line
constexpr int kAnchoAjustado = 500;  // wider ones wrap at this width
constexpr uint32_t kColorMensajeDefecto = 0x800000;  // navy

const tEntero* g_color_mensaje = nullptr;

uint8_t Tipo_Valido(uint8_t Tipo) { return Tipo <= taConfirmacion ? Tipo : uint8_t(taError); }

QColor Color_Windows(uint32_t c) { return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF)); }

// The gradient behind the message: white to 0xD8E9EC, top to bottom, in 500 bands.
class tPanelDegradado : public QWidget {
   public:
    using QWidget::QWidget;

   protected:
    void paintEvent(QPaintEvent*) override {
        constexpr int kPasos = 500;
        const QColor desde(Qt::white);
        const QColor hasta = Color_Windows(0xD8E9EC);
        QPainter p(this);
        const int alto = height();
        if (alto <= 0) return;
        int y = 0;
        while (y < alto) {
            const int paso = int(qint64(y) * kPasos / alto);
            // The band of this step ends where the next step begins.
            int fin = int((qint64(paso + 1) * alto + kPasos - 1) / kPasos);
            if (fin <= y) fin = y + 1;
            const double t = kPasos > 1 ? double(paso) / (kPasos - 1) : 0.0;
            const QColor c(int(std::lround(desde.red() + (hasta.red() - desde.red()) * t)),
                           int(std::lround(desde.green() + (hasta.green() - desde.green()) * t)),
                           int(std::lround(desde.blue() + (hasta.blue() - desde.blue()) * t)));
            p.fillRect(0, y, width(), fin - y, c);
            y = fin;
        }
    }
};

QPixmap Icono_Aviso(uint8_t Tipo) {
    static const QStyle::StandardPixmap iconos[4] = {QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxInformation,
                                                     QStyle::SP_MessageBoxWarning, QStyle::SP_MessageBoxQuestion};
    const QIcon icono = QApplication::style()->standardIcon(iconos[Tipo_Valido(Tipo)]);
    return icono.pixmap(TFormAvisos::LADO_ICONO, TFormAvisos::LADO_ICONO);
}

QWidget* Ventana_Principal() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMainWindow*>(w) && !w->parentWidget()) return w;
    return nullptr;
}

bool Aplicacion_Minimizada() {
    bool alguna = false;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() && !w->isMinimized()) continue;
        alguna = true;
        if (!w->isMinimized()) return false;
    }
    return alguna || QGuiApplication::applicationState() == Qt::ApplicationHidden;
}
}  // namespace

void Usar_Color_Mensaje_Avisos(const tEntero* Color) { g_color_mensaje = Color; }

QString TFormAvisos::Texto_Mostrado(const QString& Mensaje) { return Texto_Aviso(Mensaje); }

int Mitad_Redondeada(int Valor) { return int(std::nearbyint(Valor / 2.0)); }

tDisposicionAviso Calcular_Disposicion_Aviso(int Ancho_Natural, int Alto_Natural, int Alto_Ajustado,
                                             int Alto_Inicial, bool Con_Retorno, int Alto_Botonera,
                                             int Ancho_Minimo) {
    tDisposicionAviso d;
    if (Ancho_Natural < kAnchoLimite) {
        d.Alineacion = Con_Retorno ? Qt::AlignLeft | Qt::AlignTop : Qt::AlignHCenter | Qt::AlignTop;
        d.Etiqueta_Ancho = Ancho_Natural;
        d.Etiqueta_Alto = Alto_Natural;
    } else if (Ancho_Natural == kAnchoLimite) {
        d.Alineacion = Qt::AlignLeft | Qt::AlignTop;
        d.Etiqueta_Ancho = Ancho_Natural;
        d.Etiqueta_Alto = Alto_Natural;
    } else {
        d.Alineacion = Qt::AlignLeft | Qt::AlignTop;
        d.Ajuste_Linea = true;
        d.Etiqueta_Ancho = kAnchoAjustado;
        d.Etiqueta_Alto = Alto_Ajustado;
    }
    constexpr int icono = TFormAvisos::LADO_ICONO, borde = TFormAvisos::ANCHO_BORDE;
    d.Alto_Formulario = std::max(Alto_Botonera + d.Etiqueta_Alto + 80, 150);
    d.Ancho_Formulario = std::max(d.Etiqueta_Ancho < kAnchoLimite ? icono + 260 : d.Etiqueta_Ancho + icono + 60,
                                  Ancho_Minimo);
    const int panel_ancho = d.Ancho_Formulario;
    const int panel_alto = d.Alto_Formulario - Alto_Botonera;
    d.Etiqueta_Y = Mitad_Redondeada(panel_alto - d.Etiqueta_Alto) - borde;
    d.Etiqueta_X = Mitad_Redondeada(panel_ancho - d.Etiqueta_Ancho) + 20 - borde;
    d.Icono_Y = d.Etiqueta_Alto > Alto_Inicial ? d.Etiqueta_Y : Mitad_Redondeada(panel_alto - icono) - borde;
    d.Icono_X = d.Etiqueta_X - icono - 10;
    return d;
}

TFormAvisos::TFormAvisos(QWidget* parent) : tFormBaseDialogo(parent) {
    setObjectName(QStringLiteral("FormAvisos"));
    // The box places itself on the right monitor at every showing.
    fSinPosicionGuardada = true;
    // A dialog frame with only the system menu: no minimise, maximise or help buttons.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setAttribute(Qt::WA_DeleteOnClose, false);
    QFont fuente(QStringLiteral("Arial"));
    fuente.setPixelSize(13);
    setFont(fuente);

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(0);

    PanelDatos = new QFrame(this);
    PanelDatos->setObjectName(QStringLiteral("PanelDatos"));
    PanelDatos->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    PanelDatos->setLineWidth(1);
    auto* capa = new QVBoxLayout(PanelDatos);
    capa->setContentsMargins(ANCHO_BORDE, ANCHO_BORDE, ANCHO_BORDE, ANCHO_BORDE);
    Shader = new tPanelDegradado(PanelDatos);
    Shader->setObjectName(QStringLiteral("Shader"));
    capa->addWidget(Shader);
    LblMensaje = new QLabel(Shader);
    LblMensaje->setObjectName(QStringLiteral("LblMensaje"));
    // The message may quote user data: never let it be read as markup.
    LblMensaje->setTextFormat(Qt::PlainText);
    LblMensaje->setAttribute(Qt::WA_TranslucentBackground);
    ImgIcono = new QLabel(Shader);
    ImgIcono->setObjectName(QStringLiteral("ImgIcono"));
    ImgIcono->setFixedSize(LADO_ICONO, LADO_ICONO);
    ImgIcono->setScaledContents(true);
    ImgIcono->setAttribute(Qt::WA_TranslucentBackground);
    raiz->addWidget(PanelDatos, 1);

    PnlBotones = new QFrame(this);
    PnlBotones->setObjectName(QStringLiteral("PnlBotones"));
    PnlBotones->setFixedHeight(ALTO_BOTONERA);
    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), PnlBotones);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), PnlBotones);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    for (QPushButton* b : {BtnAceptar, BtnCancelar}) b->setFixedSize(ANCHO_BOTON, ALTO_BOTON);
    // Design places: the two buttons side by side in the middle of the panel.
    BtnAceptar->move(66, 9);
    BtnCancelar->move(186, 9);
    raiz->addWidget(PnlBotones);
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    resize(ANCHO_CLIENTE, ALTO_CLIENTE);
    Preparar_Formulario();
}

void TFormAvisos::Preparar(const QString& Titulo, const QString& Mensaje, bool Cancelar_Defecto, uint8_t Tipo,
                           uint8_t Botones) {
    setWindowTitle(Titulo_Aviso(Titulo, Tipo));
    // The box takes the user's general font before anything is measured, so what is measured is
    // what is shown (showing it applies the same font again, which changes nothing then).
    Aplicar_Aspecto_Visual();

    // The message one point above the general font, bold: 9 points with the designed 8.
    QFont fuente = LblMensaje->font();
    fuente.setBold(true);
    fuente.setPointSize(std::max(9, font().pointSize() + 1));
    LblMensaje->setFont(fuente);
    const uint32_t color = g_color_mensaje ? uint32_t(int32_t(*g_color_mensaje)) : kColorMensajeDefecto;
    if (color != CLR_NINGUNO) {
        QPalette pal = LblMensaje->palette();
        pal.setColor(QPalette::WindowText, Color_Windows(color));
        LblMensaje->setPalette(pal);
    }
    const QFontMetrics fm(fuente);
    const int alto_inicial = fm.height();
    const QString texto = Texto_Mostrado(Mensaje);
    LblMensaje->setText(texto);
    // The buttons as wide and high as their captions need at this font, never below the design.
    const bool dos_botones = Botones == tbSiNo || Botones == tbAceptarCancelar || Botones > tbAceptar;
    BtnAceptar->setText(Botones == tbSiNo ? QStringLiteral(" &Yes") : QStringLiteral("&Accept"));
    BtnCancelar->setText(Botones == tbSiNo ? QStringLiteral(" &No") : QStringLiteral("&Cancel"));
    int ancho_boton = ANCHO_BOTON, alto_boton = ALTO_BOTON;
    for (QPushButton* b : {BtnAceptar, BtnCancelar}) {
        b->setMinimumSize(0, 0);
        b->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        ancho_boton = std::max(ancho_boton, b->sizeHint().width());
        alto_boton = std::max(alto_boton, b->sizeHint().height());
    }
    for (QPushButton* b : {BtnAceptar, BtnCancelar}) b->setFixedSize(ancho_boton, alto_boton);
    const int alto_botonera = std::max(int(ALTO_BOTONERA), alto_boton + ALTO_BOTONERA - ALTO_BOTON);
    PnlBotones->setFixedHeight(alto_botonera);
    const int ancho_botones = dos_botones ? 2 * ancho_boton + SEPARACION_BOTONES : ancho_boton;
    const QRect natural = fm.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::AlignTop, texto);
    const QRect ajustado = fm.boundingRect(QRect(0, 0, 500, 100000), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                           texto);
    const tDisposicionAviso d = Calcular_Disposicion_Aviso(
        natural.width(), std::max(natural.height(), alto_inicial), std::max(ajustado.height(), alto_inicial),
        alto_inicial, Mensaje.contains(QLatin1Char('\r')) || Mensaje.contains(QLatin1Char('\n')), alto_botonera,
        ancho_botones + 2 * SEPARACION_BOTONES);
    LblMensaje->setAlignment(d.Alineacion);
    LblMensaje->setWordWrap(d.Ajuste_Linea);
    // The panel's frame and border lie outside the gradient that holds the label. A message
    // taller than the screen allows (a long report at a large font) scrolls inside the box, so
    // the box and its buttons stay on the screen.
    const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    const int alto_maximo = pantalla ? pantalla->availableGeometry().height() * 9 / 10 : QWIDGETSIZE_MAX;
    const int exceso = d.Alto_Formulario - alto_maximo;
    if (exceso > 0) {
        if (!m_desplazamiento) {
            m_desplazamiento = new QScrollArea(Shader);
            m_desplazamiento->setObjectName(QStringLiteral("DesplazamientoMensaje"));
            m_desplazamiento->setFrameShape(QFrame::NoFrame);
            m_desplazamiento->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            m_desplazamiento->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
            // A scrolled text cannot show the gradient through: it stands on the colour of a text field.
            QWidget* fondo = m_desplazamiento->viewport();
            QPalette p = fondo->palette();
            p.setColor(QPalette::Window, QApplication::palette().color(QPalette::Base));
            fondo->setPalette(p);
            fondo->setBackgroundRole(QPalette::Window);
            fondo->setAutoFillBackground(true);
        }
        if (m_desplazamiento->widget() != LblMensaje) m_desplazamiento->setWidget(LblMensaje);
        LblMensaje->setAttribute(Qt::WA_TranslucentBackground, false);
        LblMensaje->setAttribute(Qt::WA_NoSystemBackground, false);
        const int barra = m_desplazamiento->verticalScrollBar()->sizeHint().width();
        setFixedSize(d.Ancho_Formulario + barra, d.Alto_Formulario - exceso);
        LblMensaje->resize(d.Etiqueta_Ancho, d.Etiqueta_Alto);
        m_desplazamiento->setGeometry(d.Etiqueta_X, d.Etiqueta_Y, d.Etiqueta_Ancho + barra, d.Etiqueta_Alto - exceso);
        m_desplazamiento->show();
    } else {
        if (m_desplazamiento && m_desplazamiento->widget() == LblMensaje) {
            m_desplazamiento->takeWidget();
            LblMensaje->setParent(Shader);
            LblMensaje->setAttribute(Qt::WA_TranslucentBackground);
            LblMensaje->show();
        }
        if (m_desplazamiento) m_desplazamiento->hide();
        setFixedSize(d.Ancho_Formulario, d.Alto_Formulario);
        LblMensaje->setGeometry(d.Etiqueta_X, d.Etiqueta_Y, d.Etiqueta_Ancho, d.Etiqueta_Alto);
    }
    ImgIcono->move(d.Icono_X, d.Icono_Y);
    ImgIcono->setPixmap(Icono_Aviso(Tipo));

    const int ancho_botonera = width();
    const int y_boton = Mitad_Redondeada(alto_botonera - alto_boton);
    fAceptarEsCancelar = false;
    switch (Botones) {
        case tbSiNo:
        case tbAceptarCancelar: {
            BtnAceptar->setText(Botones == tbSiNo ? QStringLiteral(" &Yes") : QStringLiteral("&Accept"));
            BtnCancelar->setText(Botones == tbSiNo ? QStringLiteral(" &No") : QStringLiteral("&Cancel"));
            const int x = Mitad_Redondeada(ancho_botonera - (2 * ancho_boton + SEPARACION_BOTONES));
            BtnAceptar->move(x, y_boton);
            BtnCancelar->move(x + ancho_boton + SEPARACION_BOTONES, y_boton);
            BtnCancelar->setVisible(true);
            break;
        }
        case tbAceptar:
            fAceptarEsCancelar = true;
            BtnAceptar->setText(QStringLiteral("&Accept"));
            BtnCancelar->setVisible(false);
            BtnAceptar->move(Mitad_Redondeada(ancho_botonera - ancho_boton), y_boton);
            break;
        default: break;  // an unknown set keeps both buttons as designed
    }
    BtnCancelar->setDefault(Cancelar_Defecto);
    BtnAceptar->setDefault(!Cancelar_Defecto);
    BtnCancelar->setAutoDefault(Cancelar_Defecto);
    BtnAceptar->setAutoDefault(!Cancelar_Defecto);
}

void TFormAvisos::keyPressEvent(QKeyEvent* e) {
    // With a single button, Escape answers that button rather than cancelling the box.
    if (fAceptarEsCancelar && e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        BtnAceptar->click();
        return;
    }
    tFormBaseDialogo::keyPressEvent(e);
}

void TFormAvisos::showEvent(QShowEvent* e) {
    tFormBaseDialogo::showEvent(e);
    if (BtnAceptar->isDefault())
        BtnAceptar->setFocus();
    else if (!BtnCancelar->isHidden())
        BtnCancelar->setFocus();
    else
        PanelDatos->setFocus();

    QWidget* principal = Ventana_Principal();
    Monitor_Destino = nullptr;
    if (Aplicacion_Minimizada() || (principal && !principal->isEnabled()) || !principal)
        Monitor_Destino = Monitor_Principal();
    else
        Monitor_Destino = principal->screen();
    if (!fPrimerPintado) {
        fPrimerPintado = true;
        if (Monitor_Destino) {
            if (windowHandle()) windowHandle()->setScreen(Monitor_Destino);
            move(Monitor_Destino->geometry().topLeft());
        }
        Ajustar_Formulario_Monitor(this, 0);
    }
}

namespace {
// Stay-on-top windows are made normal while a box is up, so the box never opens behind one.
class tVentanasEncima {
   public:
    tVentanasEncima() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            // The splash has said what it had to: a question never waits behind it.
            if (w->isVisible() && w->windowType() == Qt::SplashScreen) {
                w->hide();
                continue;
            }
            // A modal window is left alone: the box opens above it anyway, and re-creating it
            // (which a flag change does) would end its modal loop under the code that asked.
            if (!w->isVisible() || !(w->windowFlags() & Qt::WindowStaysOnTopHint) || w->isModal()) continue;
            w->setWindowFlag(Qt::WindowStaysOnTopHint, false);
            w->show();
            ventanas_.push_back(w);
        }
    }
    ~tVentanasEncima() {
        for (const QPointer<QWidget>& w : ventanas_) {
            if (!w) continue;
            w->setWindowFlag(Qt::WindowStaysOnTopHint, true);
            w->show();
        }
    }
    tVentanasEncima(const tVentanasEncima&) = delete;
    tVentanasEncima& operator=(const tVentanasEncima&) = delete;

   private:
    std::vector<QPointer<QWidget>> ventanas_;
};

bool Mostrar_Caja_Aviso(const QString& Titulo, const QString& Mensaje, bool Cancelar_Defecto, uint8_t Tipo,
                        uint8_t Botones) {
    tVentanasEncima encima;
    // The box belongs to the window the user works in, so the desktop keeps it in front of that
    // window (a full-screen preview included) rather than wherever a window of no one opens.
    // Held by a guard: should that window go while the box is up, the box goes with it.
    QPointer<TFormAvisos> caja = new TFormAvisos(Ventana_Padre_Aviso());
    caja->Preparar(Titulo, Mensaje, Cancelar_Defecto, Tipo, Botones);
    if (Aviso_Con_Pitido(Tipo)) QApplication::beep();
    const bool si = caja->exec() == QDialog::Accepted;
    delete caja.data();
    return si;
}
}  // namespace

void Instalar_Caja_Avisos_Programa() { Instalar_Caja_Avisos(Mostrar_Caja_Aviso); }

QWidget* Ventana_Padre_Aviso() {
    const auto visible = [](QWidget* W) { return W && W->isVisible() && !W->isMinimized() ? W->window() : nullptr; };
    // A modal window takes every answer: a box of its work goes above it.
    if (QWidget* w = visible(QApplication::activeModalWidget())) return w;
    if (QWidget* w = visible(QApplication::activeWindow())) {
        // A pop-up (a menu, a drop-down) closes as the box opens: its window goes with it.
        if (!(w->windowType() == Qt::Popup)) return w;
        if (QWidget* padre = w->parentWidget()) return visible(padre->window());
    }
    return visible(Ventana_Principal());
}
