/*
 * Holds page measures within bounds and looks up the data object that hangs from a QTextDocument
 * as its direct child. Datos_Doc_Rtf creates that object when it is missing, while
 * Leer_Datos_Doc_Rtf leaves the document alone and falls back to one shared default object.
 * Copying reads through the second and writes through the first.
 */
#include "platform/richtext/DatosDocRtf.h"

#include <QTextDocument>

void tPaginaRtf::Acotar() {
    constexpr int Minimo = 1440, Maximo = 31680;  // one to 22 inches
    Ancho = qBound(Minimo, Ancho, Maximo);
    Alto = qBound(Minimo, Alto, Maximo);
    // Comes before the margins, which are fitted to the final sides: 12240 by 15840 marked
    // horizontal becomes 15840 by 12240.
    if (Horizontal != (Ancho > Alto) && Ancho != Alto) std::swap(Ancho, Alto);
    // At least an inch of text each way: margins that would leave less are cut in proportion.
    for (auto [a, b, lado] : {std::tuple<int*, int*, int>{&Izquierda, &Derecha, Ancho},
                              std::tuple<int*, int*, int>{&Arriba, &Abajo, Alto}}) {
        *a = qBound(0, *a, Maximo);
        *b = qBound(0, *b, Maximo);
        const int libre = lado - 1440;
        // Margins of 8000 and 8000 on a width of 12240 leave libre at 10800, so each becomes 5400.
        // The sum exceeds libre, which is at least 0, so the division is never by zero.
        if (*a + *b > libre) {
            const qint64 suma = qint64(*a) + *b;
            *a = int(qint64(*a) * libre / suma);
            *b = int(qint64(*b) * libre / suma);
        }
    }
    Cabecera = qBound(0, Cabecera, Alto / 2);
    Pie = qBound(0, Pie, Alto / 2);
}

tDatosDocRtf::tDatosDocRtf(QTextDocument* Documento) : QObject(Documento) {
    setObjectName(QStringLiteral("tevoDatosDocRtf"));
}

const tEstiloRtf* tDatosDocRtf::Estilo(int Numero) const {
    for (const tEstiloRtf& e : Estilos)
        if (e.Numero == Numero) return &e;
    return nullptr;
}

// One above the highest number in use, and at least 1: styles 0 and 3 give 4, and gaps are not
// filled.
int tDatosDocRtf::Numero_Libre() const {
    int n = 1;
    for (const tEstiloRtf& e : Estilos) n = qMax(n, e.Numero + 1);
    return n;
}

tDatosDocRtf* Datos_Doc_Rtf(QTextDocument* Documento) {
    if (!Documento) return nullptr;
    if (auto* d = Documento->findChild<tDatosDocRtf*>(QString(), Qt::FindDirectChildrenOnly)) return d;
    return new tDatosDocRtf(Documento);
}

const tDatosDocRtf& Leer_Datos_Doc_Rtf(const QTextDocument* Documento) {
    if (Documento)
        if (auto* d = Documento->findChild<tDatosDocRtf*>(QString(), Qt::FindDirectChildrenOnly)) return *d;
    // Has no parent and is shared by every document without data, so it must stay unmodified.
    static tDatosDocRtf* defecto = new tDatosDocRtf(nullptr);
    return *defecto;
}

void Copiar_Datos_Doc_Rtf(const QTextDocument* Origen, QTextDocument* Destino) {
    if (!Destino || Origen == Destino) return;
    // An origin that is null or has no data resets the destination to the defaults.
    const tDatosDocRtf& o = Leer_Datos_Doc_Rtf(Origen);
    tDatosDocRtf* d = Datos_Doc_Rtf(Destino);
    d->Pagina = o.Pagina;
    d->Cabeceras = o.Cabeceras;
    d->Estilos = o.Estilos;
    d->Esquema = o.Esquema;
}
