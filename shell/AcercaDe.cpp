// The about box.
#include "shell/AcercaDe.h"

#include "shell/AbrirDocumento.h"
#include "shell/Fabricante.h"
#include "base/Version.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QLabel>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QStyle>

namespace {
// Plain text keeps a "<" in a text from being read as markup. Padre owns the label and deletes it.
QLabel* Etiqueta(QWidget* Padre, const char* Nombre, const QRect& Sitio, const QString& Texto = QString()) {
    auto* l = new QLabel(Texto, Padre);
    l->setObjectName(QString::fromLatin1(Nombre));
    l->setTextFormat(Qt::PlainText);
    l->setGeometry(Sitio);
    return l;
}

// The maker's badge: its initials in a rounded square.
QPixmap Logo_Fabricante(const QString& Nombre) {
    QPixmap pm(56, 56);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0x2E, 0x5E, 0xAA));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(QRectF(2, 2, 52, 52), 8, 8);
    // "Alfa Beta Gama Delta" gives "ABGD", drawn as "ABG"; a name without capitals, such as
    // "acme", gives its first two letters, "ac".
    QString iniciales;
    for (const QChar c : Nombre)
        if (c.isUpper()) iniciales += c;
    if (iniciales.isEmpty()) iniciales = Nombre.left(2);
    QFont f(QStringLiteral("Verdana"));
    f.setPointSize(14);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(2, 2, 52, 52), Qt::AlignCenter, iniciales.left(3));
    return pm;
}

// Changes the look only. A QLabel has no click signal, so the opening is done in eventFilter.
void Estilo_Enlace(QLabel* L) {
    QFont f = L->font();
    f.setBold(true);
    f.setUnderline(true);
    L->setFont(f);
    QPalette p = L->palette();
    p.setColor(QPalette::WindowText, Qt::blue);
    L->setPalette(p);
    L->setCursor(Qt::PointingHandCursor);
}
}  // namespace

// Builds the whole window at fixed positions. The maker's web and e-mail addresses are kept in
// m_web and m_email, because eventFilter opens them from there and not from the labels.
TFormAcercade::TFormAcercade(QWidget* parent) : tFormBaseDialogo(parent) {
    setObjectName(QStringLiteral("FormAcercade"));
    setWindowTitle(QStringLiteral("Acerca de"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setFixedSize(ANCHO_CLIENTE, ALTO_CLIENTE);
    fCentradoPantalla = true;
    // The links are opened through this function alone, and eventFilter ignores its result.
    // Abrir_Documento refuses a local program, so neither link can start one.
    Abrir = [](const QString& Destino) { return Abrir_Documento(Destino, QString(), QString(), 1); };

    PanelInfo = new QFrame(this);
    PanelInfo->setObjectName(QStringLiteral("PanelInfo"));
    PanelInfo->setGeometry(8, 8, 396, 350);
    PanelInfo->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Without this a child frame would not paint its own background, and the white set below would
    // not show.
    PanelInfo->setAutoFillBackground(true);
    QPalette blanco = PanelInfo->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    PanelInfo->setPalette(blanco);

    ImgLogoEng = new QLabel(PanelInfo);
    ImgLogoEng->setObjectName(QStringLiteral("ImgLogoEng"));
    ImgLogoEng->setGeometry(8, 8, 380, ALTO_LOGO);
    // Drawn at the label's exact size, so nothing is scaled or cut.
    ImgLogoEng->setPixmap(Logo_Programa(380, ALTO_LOGO, Titulo_Programa()));

    LblSubtitulo = Etiqueta(PanelInfo, "LblSubtitulo", QRect(8, 146, 380, 22), QStringLiteral("Gestor de colecciones"));
    LblSubtitulo->setAlignment(Qt::AlignCenter);
    QFont subtitulo = LblSubtitulo->font();
    subtitulo.setItalic(true);
    subtitulo.setPointSize(10);
    LblSubtitulo->setFont(subtitulo);

    ImgIcono = new QLabel(PanelInfo);
    ImgIcono->setObjectName(QStringLiteral("ImgIcono"));
    ImgIcono->setGeometry(20, 182, 32, 32);
    QIcon icono = QApplication::windowIcon();
    // An application without an icon of its own gets the style's computer icon instead of an empty
    // space.
    if (icono.isNull()) icono = style()->standardIcon(QStyle::SP_ComputerIcon);
    ImgIcono->setPixmap(icono.pixmap(32, 32));

    LblVersionFg = Etiqueta(PanelInfo, "LblVersionFg", QRect(68, 178, 310, 20),
                            QStringLiteral("Version %1").arg(Texto_Version()));
    QFont negrita = LblVersionFg->font();
    negrita.setBold(true);
    LblVersionFg->setFont(negrita);
    LblFechaFg = Etiqueta(PanelInfo, "LblFechaFg", QRect(68, 200, 310, 20), Fecha_Publicacion());
    LblCopyRightFg = Etiqueta(PanelInfo, "LblCopyRightFg", QRect(20, 230, 360, 36), Texto_Aviso_Legal());
    LblCopyRightFg->setWordWrap(true);

    const tFabricante fabricante = Datos_Fabricante();
    m_web = fabricante.Web;
    m_email = fabricante.Email;
    Lblweb = Etiqueta(PanelInfo, "Lblweb", QRect(20, 280, 290, 20), m_web);
    LblEmail = Etiqueta(PanelInfo, "LblEmail", QRect(20, 304, 290, 20), m_email);
    ImgTevoSoft = new QLabel(PanelInfo);
    ImgTevoSoft->setObjectName(QStringLiteral("ImgTevoSoft"));
    ImgTevoSoft->setGeometry(322, 276, 56, 56);
    ImgTevoSoft->setPixmap(Logo_Fabricante(fabricante.Nombre));
    ImgTevoSoft->setToolTip(fabricante.Nombre);
    ImgTevoSoft->setCursor(Qt::PointingHandCursor);
    // The badge depends on the name but opens the web address; with a name and no web address it
    // is shown and a click on it does nothing.
    ImgTevoSoft->setVisible(!fabricante.Nombre.isEmpty());
    for (QLabel* enlace : {Lblweb, LblEmail}) {
        Estilo_Enlace(enlace);
        // A missing address hides its label, so no empty link is left to click.
        enlace->setVisible(!enlace->text().isEmpty());
    }
    // This makes the three labels clickable: their mouse events pass through eventFilter before
    // the labels get them.
    for (QLabel* l : {Lblweb, LblEmail, ImgTevoSoft}) l->installEventFilter(this);
    // Built by the program at run time, not design texts.
    for (QObject* o : {static_cast<QObject*>(LblVersionFg), static_cast<QObject*>(LblFechaFg),
                       static_cast<QObject*>(LblCopyRightFg), static_cast<QObject*>(Lblweb),
                       static_cast<QObject*>(LblEmail), static_cast<QObject*>(ImgTevoSoft)})
        Marcar_Texto_Programa(o);

    BtnAceptar = new QPushButton(QStringLiteral("&Aceptar"), this);
    BtnAceptar->setObjectName(QStringLiteral("BtnAceptar"));
    BtnAceptar->setGeometry(156, 372, 100, 30);
    BtnAceptar->setDefault(true);
    connect(BtnAceptar, &QPushButton::clicked, this, &QDialog::accept);

    Preparar_Formulario();
}

void TFormAcercade::FormShow() {
    // Replaces the title set in the constructor.
    setWindowTitle(QStringLiteral("About %1").arg(Titulo_Programa_Modo(true)));
    BtnAceptar->setFocus();
}

// Opens a link on the release of the left button. Qt sends a double click as press, release,
// double click, release: the first release opens and starts m_apertura, the double click falls
// within the interval and is skipped, and the last release is skipped because m_tras_doble_clic is
// set. Other events go on to the base class.
bool TFormAcercade::eventFilter(QObject* Objeto, QEvent* Evento) {
    const bool doble = Evento->type() == QEvent::MouseButtonDblClick;
    if (doble || Evento->type() == QEvent::MouseButtonRelease) {
        const auto* raton = static_cast<QMouseEvent*>(Evento);
        // A double click brings a click before it: the link opens once, not twice.
        const bool repetido = doble ? m_apertura.isValid() && m_apertura.elapsed() <= QApplication::doubleClickInterval()
                                    : m_tras_doble_clic;
        // Set only after repetido has read the old value. The release that ends a double click
        // clears it again, so the next single click opens.
        m_tras_doble_clic = doble;
        QString destino;
        // The badge shares the web address. The e-mail address gets its "mailto:" from
        // Destino_Documento, without which it would be taken for a file name.
        if (Objeto == Lblweb || Objeto == ImgTevoSoft)
            destino = m_web;
        else if (Objeto == LblEmail && !m_email.isEmpty())
            destino = Destino_Documento(m_email);
        if (raton->button() == Qt::LeftButton && !destino.isEmpty()) {
            if (!repetido) {
                m_apertura.start();
                Abrir(destino);
            }
            // A skipped repeat is consumed as well, so the base class sees none of the left clicks
            // on a link.
            return true;
        }
    }
    return tFormBaseDialogo::eventFilter(Objeto, Evento);
}

// exec returns only when the window is closed, so the local object lives as long as it is needed.
void Mostrar_Acercade(QWidget* Padre) {
    TFormAcercade acercade(Padre);
    acercade.exec();
}

QPixmap Logo_Programa(int Ancho, int Alto, const QString& Titulo) {
    QPixmap pm(Ancho, Alto);
    // White shows around the rounded corners and in the strip below the plate, and matches the
    // white panel of the about box.
    pm.fill(Qt::white);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, Ancho, Alto);
    g.setColorAt(0, QColor(0x1F, 0x3C, 0x88));
    g.setColorAt(1, QColor(0x4A, 0x78, 0xC2));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    // The heights hang together: with Alto 130 the plate ends at 120, the line lies at 96 and the
    // title is centred between 0 and 90, clear of the line. Change one and the others must follow.
    p.drawRoundedRect(QRectF(0, 0, Ancho, Alto - 10), 10, 10);
    p.setPen(QPen(QColor(0xF2, 0xB1, 0x34), 3));
    p.drawLine(QPointF(20, Alto - 34), QPointF(Ancho - 20, Alto - 34));
    QFont f(QStringLiteral("Verdana"));
    f.setBold(true);
    // Takes the largest size from 22 down to 10 points that leaves 20 pixels free on each side: at
    // 380 wide the title may measure 340. A title too long even at 10 keeps that size.
    for (int puntos = 22; puntos >= 10; --puntos) {
        f.setPointSize(puntos);
        // Measured for the pixmap, so the width found is the one drawn there and not that of a
        // screen with another resolution.
        if (QFontMetrics(f, &pm).horizontalAdvance(Titulo) <= Ancho - 40) break;
    }
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, Ancho, Alto - 40), Qt::AlignCenter, Titulo);
    return pm;
}
