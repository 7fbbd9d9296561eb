#include "platform/db/Fila.h"

#include <QDateTime>
#include <memory>

// Memory given back is kept on its thread for the next rows. A page of rows is read and then
// freed whole when its list closes or moves on: a hundred rows at a time, more than the C
// library keeps at hand for quick reuse, so each row's room cost a slow search of its free lists
// (the largest cost of opening a list and reading its first page, besides the engine's own).
// The address sanitizer build gives every row its own memory, so that it still sees any use
// of a row after its end.
namespace {
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReusar = false;
#else
constexpr bool kReusar = true;
#endif

// Rows of up to 64 values, their room rounded up to a multiple of 4 values: one list per size.
constexpr size_t kPaso = 4;
constexpr size_t kClases = tFila::kPendientes / kPaso;
constexpr int kPorClase = 2048;  // rooms kept per size (some 4 MB for the largest)
constexpr int kBloques = 4;      // spare blocks kept
constexpr size_t kBloqueMaximo = 256 * 1024;  // a block that grew larger is not kept

// Plain data: nothing to destroy at the thread's end, so no row freed later (a static's, at
// exit) finds it gone. What it holds then is left to the system.
struct tReserva {
    void* Libres[kClases];  // each free room holds the next one in its first bytes
    int Cuantos[kClases];
    tBloqueFilas* Bloques[kBloques];
    int Cuantos_Bloques;
};
thread_local tReserva t_reserva;
}  // namespace

tFila::tDatos* tFila::Nuevos(size_t Capacidad) {
    void* p = nullptr;
    if (kReusar && Capacidad <= kClases * kPaso) {
        const size_t clase = Capacidad ? (Capacidad - 1) / kPaso : 0;
        Capacidad = (clase + 1) * kPaso;
        if (void* libre = t_reserva.Libres[clase]) {
            t_reserva.Libres[clase] = *static_cast<void**>(libre);
            --t_reserva.Cuantos[clase];
            p = libre;
        }
    }
    if (!p) p = ::operator new(sizeof(tDatos) + Capacidad * sizeof(QVariant));
    auto* n = new (p) tDatos;
    n->Capacidad = quint32(Capacidad);
    return n;
}

void tFila::Liberar(tDatos* D) {
    std::destroy_n(D->Valores(), D->Tamano);
    const size_t capacidad = D->Capacidad;
    D->~tDatos();
    // Rooms of up to 64 values were all made to a size of the lists (Nuevos rounds them).
    if (kReusar && capacidad && capacidad <= kClases * kPaso) {
        const size_t clase = capacidad / kPaso - 1;
        if (t_reserva.Cuantos[clase] < kPorClase) {
            *reinterpret_cast<void**>(D) = t_reserva.Libres[clase];
            t_reserva.Libres[clase] = D;
            ++t_reserva.Cuantos[clase];
            return;
        }
    }
    ::operator delete(D);
}

void tFila::Vaciar_Reserva_Hilo() {
    for (size_t clase = 0; clase < kClases; ++clase) {
        while (void* libre = t_reserva.Libres[clase]) {
            t_reserva.Libres[clase] = *static_cast<void**>(libre);
            ::operator delete(libre);
        }
        t_reserva.Cuantos[clase] = 0;
    }
    while (t_reserva.Cuantos_Bloques > 0) delete t_reserva.Bloques[--t_reserva.Cuantos_Bloques];
}

std::shared_ptr<tBloqueFilas> tBloqueFilas::Nuevo(size_t Bytes, size_t Celdas) {
    tBloqueFilas* b = nullptr;
    if (kReusar && t_reserva.Cuantos_Bloques > 0) b = t_reserva.Bloques[--t_reserva.Cuantos_Bloques];
    else b = new tBloqueFilas;
    b->Bytes.reserve(Bytes);
    b->Celdas.reserve(Celdas);
    return std::shared_ptr<tBloqueFilas>(b, [](tBloqueFilas* B) {
        if (kReusar && t_reserva.Cuantos_Bloques < kBloques && B->Bytes.capacity() <= kBloqueMaximo &&
            B->Celdas.capacity() * sizeof(tValorPendiente) <= kBloqueMaximo) {
            B->Bytes.clear();
            B->Celdas.clear();
            t_reserva.Bloques[t_reserva.Cuantos_Bloques++] = B;
            return;
        }
        delete B;
    });
}

tFila::tDatos& tFila::Rehacer(size_t Capacidad) {
    const size_t n = size();
    size_t cap = std::max(Capacidad, n);
    // Growing one value at a time (push_back) doubles the room, as a vector does.
    if (d && d->Ref == 1 && cap > d->Capacidad) cap = std::max<size_t>(cap, size_t(d->Capacidad) * 2);
    tDatos* nuevo = Nuevos(cap);
    if (d) {
        nuevo->Pendientes = d->Pendientes;
        nuevo->Primera = d->Primera;
        nuevo->Bloque = d->Bloque;
        if (d->Ref == 1) std::uninitialized_move_n(d->Valores(), n, nuevo->Valores());
        else std::uninitialized_copy_n(d->Valores(), n, nuevo->Valores());
        nuevo->Tamano = quint32(n);
        Soltar();
    }
    d = nuevo;
    return *d;
}

void tFila::Copiar_De(const QVariant* Valores, size_t N) {
    Soltar();
    d = Nuevos(N);
    std::uninitialized_copy_n(Valores, N, d->Valores());
    d->Tamano = quint32(N);
}

void tFila::reserve(size_t N) {
    if (N > (d ? d->Capacidad : 0)) Rehacer(N);
}

void tFila::resize(size_t N) {
    const size_t n = size();
    if (N == n) return;  // a record sized as its row stays shared with it
    tDatos& t = Propia(N);
    if (N < n) {
        std::destroy(t.Valores() + N, t.Valores() + n);
    } else {
        std::uninitialized_value_construct(t.Valores() + n, t.Valores() + N);
    }
    t.Tamano = quint32(N);
    if (N < kPendientes) t.Pendientes &= (quint64(1) << N) - 1;
    if (!t.Pendientes) t.Bloque.reset();
}

void tFila::assign(size_t N, const QVariant& V) {
    const QVariant v = V;  // V may be one of this row's values
    // Nothing of the values there were is kept: shared values are left to the other rows, and
    // room too small is not copied from.
    if (d && (d->Ref > 1 || d->Capacidad < N)) Soltar();
    if (!d) d = Nuevos(N);
    std::destroy_n(d->Valores(), d->Tamano);
    d->Tamano = 0;
    if (v.isValid()) std::uninitialized_fill_n(d->Valores(), N, v);
    else std::uninitialized_value_construct_n(d->Valores(), N);  // a reader's fresh row: no copies
    d->Tamano = quint32(N);
    d->Pendientes = 0;
    d->Bloque.reset();
}

void tFila::Empezar(size_t N, std::shared_ptr<const tBloqueFilas> Bloque, size_t Primera) {
    assign(N, QVariant());
    d->Bloque = std::move(Bloque);
    d->Primera = Primera;
}

QVariant tFila::Valor_Bytes(tClase Clase, const char* Datos, qint64 Largo) {
    const qsizetype n = qsizetype(Largo);
    switch (Clase) {
        case Blob: return Largo < 0 ? QByteArray() : QByteArray(Datos, n);
        case Fecha: return QDate::fromString(QString::fromUtf8(Datos, n).left(10), Qt::ISODate);
        case Hora: return QTime::fromString(QString::fromUtf8(Datos, n), Qt::ISODateWithMs);
        case FechaHora: {
            const QString s = QString::fromUtf8(Datos, n);
            return QDateTime(QDate::fromString(s.left(10), Qt::ISODate),
                             s.size() > 11 ? QTime::fromString(s.mid(11), Qt::ISODateWithMs) : QTime(0, 0));
        }
        default: return QString::fromUtf8(Datos, n);
    }
}

void tFila::Hacer_Valor(size_t I) const {
    const tValorPendiente& p = d->Bloque->Celdas[d->Primera + I];
    d->Valores()[I] = Valor_Bytes(tClase(p.Clase), d->Bloque->Bytes.data() + p.Desde, p.Largo);
    // The last waiting value made: the block may go as soon as no other row needs it.
    d->Pendientes &= ~(quint64(1) << I);
    if (!d->Pendientes) d->Bloque.reset();
}

void tFila::Hacer_Todos() const {
    for (size_t i = 0; d && d->Pendientes && i < d->Tamano && i < kPendientes; ++i) Hacer(i);
}
