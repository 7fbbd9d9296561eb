// The shared pictures of ownership, states, loans, original or copy and no/yes.
#include "shell/ListasImagenesComunes.h"

#include "shell/FormComun.h"
#include "shell/ImgComboBox.h"

#include <QCoreApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <map>

namespace {
constexpr int kLado = 12;

QPixmap Lienzo() {
    QPixmap p(kLado, kLado);
    p.fill(Qt::transparent);
    return p;
}

// A dot of one colour with a darker rim: states and loans.
QPixmap Punto(const QColor& C) {
    QPixmap p = Lienzo();
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(C);
    pintor.setPen(C.darker(140));
    pintor.drawEllipse(QRectF(1.5, 1.5, 9, 9));
    return p;
}

// A tick (yes) or a cross (no).
QPixmap Marca(bool Si) {
    QPixmap p = Lienzo();
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    QPen pluma(Si ? QColor(0, 150, 0) : QColor(200, 0, 0), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    pintor.setPen(pluma);
    if (Si) {
        pintor.drawPolyline(QPolygonF({QPointF(2, 6.5), QPointF(5, 9.5), QPointF(10, 2.5)}));
    } else {
        pintor.drawLine(QPointF(2.5, 2.5), QPointF(9.5, 9.5));
        pintor.drawLine(QPointF(9.5, 2.5), QPointF(2.5, 9.5));
    }
    return p;
}

// A disc: grey for a copy, gold with a star-like centre for an original.
QPixmap Disco(bool Original) {
    QPixmap p = Lienzo();
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    const QColor c = Original ? QColor(230, 170, 0) : QColor(150, 150, 150);
    pintor.setBrush(c);
    pintor.setPen(c.darker(150));
    pintor.drawEllipse(QRectF(0.5, 0.5, 11, 11));
    pintor.setBrush(Qt::white);
    pintor.drawEllipse(QRectF(4, 4, 4, 4));
    return p;
}

// Ownership: a filled box (mine), a box with an arrow in (borrowed), an empty dashed box (not mine).
QPixmap Propiedad(int Indice) {
    QPixmap p = Lienzo();
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    const QRectF caja(1.5, 1.5, 9, 9);
    switch (Indice) {
        case 0:
            pintor.setBrush(QColor(0, 128, 0));
            pintor.setPen(QColor(0, 80, 0));
            pintor.drawRoundedRect(caja, 2, 2);
            break;
        case 1: {
            pintor.setBrush(QColor(255, 200, 120));
            pintor.setPen(QColor(200, 100, 0));
            pintor.drawRoundedRect(caja, 2, 2);
            pintor.setPen(QPen(QColor(160, 60, 0), 1.6));
            pintor.drawLine(QPointF(3, 6), QPointF(9, 6));
            pintor.drawLine(QPointF(6.5, 3.5), QPointF(9, 6));
            pintor.drawLine(QPointF(6.5, 8.5), QPointF(9, 6));
            break;
        }
        default:
            pintor.setBrush(Qt::NoBrush);
            pintor.setPen(QPen(QColor(128, 128, 128), 1.2, Qt::DashLine));
            pintor.drawRoundedRect(caja, 2, 2);
            break;
    }
    return p;
}

tListaImagenes* Construir(tListaComun Lista) {
    auto* l = new tListaImagenes(kLado, kLado, QCoreApplication::instance());
    int i = 0;
    switch (Lista) {
        case tListaComun::Propiedad:
            l->setObjectName(QStringLiteral("ilPropiedad"));
            for (int k = 0; k < 3; ++k) l->Poner(k, Propiedad(k));
            break;
        case tListaComun::Estado:
            l->setObjectName(QStringLiteral("ilEstado"));
            // The catalogues' own states (reading started, read, not read), then the six common ones,
            // whose colours are those of the loan flag and the ownership pictures.
            for (const QColor& c : {QColor(0, 128, 255), QColor(0, 160, 0), QColor(160, 160, 160)}) l->Poner(i++, Punto(c));
            for (const QColor& c : {QColor(255, 128, 0), QColor(220, 0, 0), QColor(0, 170, 170)}) l->Poner(i++, Punto(c));
            for (int k = 0; k < 3; ++k) l->Poner(i++, Propiedad(k));
            break;
        case tListaComun::Prestado:
            l->setObjectName(QStringLiteral("ilPrestado"));
            l->Poner(0, Punto(QColor(0, 170, 170)));
            l->Poner(1, Punto(QColor(255, 128, 0)));
            break;
        case tListaComun::Original:
            l->setObjectName(QStringLiteral("ilOriginal"));
            l->Poner(0, Disco(false));
            l->Poner(1, Disco(true));
            break;
        case tListaComun::Boolean:
            l->setObjectName(QStringLiteral("ilBoolean"));
            l->Poner(0, Marca(false));
            l->Poner(1, Marca(true));
            break;
    }
    return l;
}
}  // namespace

tListaImagenes* Lista_Imagenes_Comun(tListaComun Lista) {
    // Kept by the application: a second application (a test's) builds its own lists.
    static std::map<tListaComun, QPointer<tListaImagenes>> listas;
    QPointer<tListaImagenes>& l = listas[Lista];
    if (!l) l = Construir(Lista);
    return l;
}

QIcon Icono_Comun(tListaComun Lista, int Indice) { return Lista_Imagenes_Comun(Lista)->Icono(Indice); }

QList<QIcon> Iconos_Comunes(tListaComun Lista, int Desde) {
    QList<QIcon> r;
    const tListaImagenes* l = Lista_Imagenes_Comun(Lista);
    for (int i = qMax(0, Desde); i < l->Count(); ++i) r << l->Icono(i);
    return r;
}

tListaImagenes* Copia_Lista_Comun(tListaComun Lista, int Desde, QObject* Padre) {
    const tListaImagenes* origen = Lista_Imagenes_Comun(Lista);
    auto* l = new tListaImagenes(origen->Ancho(), origen->Alto(), Padre);
    l->setObjectName(origen->objectName());
    for (int i = qMax(0, Desde); i < origen->Count(); ++i) l->Poner(i - qMax(0, Desde), origen->Imagen(i));
    return l;
}

void Asignar_Imagenes_Combo(TImgComboBox* Combo, tListaComun Lista, int Desde) {
    if (!Combo) return;
    Combo->SetImageList(Desde == 0 ? Lista_Imagenes_Comun(Lista) : Copia_Lista_Comun(Lista, Desde, Combo));
}
