// A row of a result: one QVariant per column, used like a vector of them.
//
// A reader may leave a column's value as the engine's bytes (texts, blobs, dates) and have the
// QVariant made only when the column is first asked for: a browse list shows a few columns of
// each row, and making every text of every row read is most of what reading a page costs. The
// bytes live in a block the reader fills and the rows share; a row keeps its block alive while
// a value of it is still waiting. Whoever asks (an index, an iterator, a comparison) gets the
// same value an eager read would have given.
#pragma once
#include <QByteArray>
#include <QVariant>
#include <QtAlgorithms>
#include <algorithm>
#include <initializer_list>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

// A value still waiting in a row: where its bytes lie in the block and what they become.
struct tValorPendiente {
    quint32 Desde = 0;
    qint32 Largo = 0;  // -1: an empty blob the engine gave as no bytes at all (a null byte array)
    quint8 Clase = 0;
};

// What a reader fills as it reads and its rows share: the bytes of the waiting values, and for
// every row one entry per column saying where its value lies.
struct tBloqueFilas {
    std::string Bytes;  // a plain buffer: a row's few short texts are appended at each read
    std::vector<tValorPendiente> Celdas;
    // A block for a reader, with room for Bytes bytes and Celdas entries. A block of ordinary
    // size whose rows are all gone is kept for the next reader on the thread, its room with it:
    // a list opened again and again would otherwise ask for that room each time.
    static std::shared_ptr<tBloqueFilas> Nuevo(size_t Bytes, size_t Celdas);
};

// The values of a row as a read-only sequence (what tFila::Valores gives).
class tValoresFila {
   public:
    tValoresFila(const QVariant* Datos, size_t N) : m_datos(Datos), m_n(N) {}
    size_t size() const { return m_n; }
    bool empty() const { return m_n == 0; }
    const QVariant& operator[](size_t I) const { return m_datos[I]; }
    const QVariant* begin() const { return m_datos; }
    const QVariant* end() const { return m_datos + m_n; }
    friend bool operator==(const tValoresFila& A, const tValoresFila& B) {
        return A.m_n == B.m_n && std::equal(A.begin(), A.end(), B.begin());
    }

   private:
    const QVariant* m_datos;
    size_t m_n;
};

class tFila {
   public:
    using value_type = QVariant;
    using size_type = size_t;
    using iterator = QVariant*;
    using const_iterator = const QVariant*;

    // What a waiting value's bytes become.
    enum tClase : quint8 { Texto, Blob, Fecha, Hora, FechaHora };

    tFila() = default;
    explicit tFila(size_t N) { assign(N, QVariant()); }
    tFila(size_t N, const QVariant& V) { assign(N, V); }
    tFila(std::initializer_list<QVariant> L) { Copiar_De(L.begin(), L.size()); }
    // Gives back to the system the rooms and blocks this thread keeps for its next rows. A thread
    // that reads rows and then ends calls it last: what its reserve held is otherwise lost.
    static void Vaciar_Reserva_Hilo();
    tFila(const std::vector<QVariant>& V) { Copiar_De(V.data(), V.size()); }
    tFila(const tFila& O) : d(O.d) {
        if (d) ++d->Ref;
    }
    tFila(tFila&& O) noexcept : d(O.d) { O.d = nullptr; }
    tFila& operator=(const tFila& O) {
        if (O.d) ++O.d->Ref;
        Soltar();
        d = O.d;
        return *this;
    }
    tFila& operator=(tFila&& O) noexcept {
        if (this != &O) {
            Soltar();
            d = O.d;
            O.d = nullptr;
        }
        return *this;
    }
    ~tFila() { Soltar(); }

    size_t size() const { return d ? d->Tamano : 0; }
    bool empty() const { return size() == 0; }
    // Growing leaves the waiting values waiting; the values cut off are dropped unmade.
    void resize(size_t N);
    void assign(size_t N, const QVariant& V);
    void clear() { Soltar(); }
    void reserve(size_t N);
    void push_back(const QVariant& V) { emplace_back(V); }
    void push_back(QVariant&& V) { emplace_back(std::move(V)); }
    template <class... A>
    QVariant& emplace_back(A&&... Args) {
        QVariant v(std::forward<A>(Args)...);  // made first: Args may be one of this row's values
        Propia(size() + 1);
        QVariant* p = new (d->Valores() + d->Tamano) QVariant(std::move(v));
        ++d->Tamano;
        return *p;
    }

    const QVariant& operator[](size_t I) const {
        Hacer(I);
        return d->Valores()[I];
    }
    QVariant& operator[](size_t I) {
        Hacer(I);
        return Propia(0).Valores()[I];
    }
    const QVariant& at(size_t I) const {
        if (I >= size()) throw std::out_of_range("tFila::at");
        return (*this)[I];
    }
    QVariant& at(size_t I) {
        if (I >= size()) throw std::out_of_range("tFila::at");
        return (*this)[I];
    }
    const QVariant& front() const { return (*this)[0]; }
    const QVariant& back() const { return (*this)[size() - 1]; }

    // Walking the row makes every value.
    const_iterator begin() const { return Valores().begin(); }
    const_iterator end() const { return Valores().end(); }
    iterator begin() {
        Hacer_Todos();
        return d ? Propia(0).Valores() : nullptr;
    }
    iterator end() {
        Hacer_Todos();
        return d ? Propia(0).Valores() + d->Tamano : nullptr;
    }
    tValoresFila Valores() const {
        Hacer_Todos();
        return d ? tValoresFila(d->Valores(), d->Tamano) : tValoresFila(nullptr, 0);
    }

    friend bool operator==(const tFila& A, const tFila& B) { return A.d == B.d || A.Valores() == B.Valores(); }
    friend bool operator!=(const tFila& A, const tFila& B) { return !(A == B); }

    // For readers: a row of N null values whose waiting values are described in Bloque from
    // entry Primera on (one entry per column).
    void Empezar(size_t N, std::shared_ptr<const tBloqueFilas> Bloque, size_t Primera);
    // Column I's value waits as its entry in the block says. A row keeps up to kPendientes
    // values waiting; a reader makes the value of any column past that at once (Valor_Bytes).
    void Pendiente(size_t I) { Propia(0).Pendientes |= quint64(1) << I; }
    static constexpr size_t kPendientes = 64;
    // The value Largo bytes make as Clase (Datos null and Largo -1 for a blob with no bytes).
    static QVariant Valor_Bytes(tClase Clase, const char* Datos, qint64 Largo);
    // How many values still wait.
    int Pendientes() const { return d ? qPopulationCount(d->Pendientes) : 0; }

   private:
    // The values, shared by a row and its copies, in one allocation with the values right after
    // this header. The count is not atomic: a row and its copies stay on one thread.
    struct alignas(QVariant) tDatos {
        int Ref = 1;
        quint32 Tamano = 0;
        quint32 Capacidad = 0;
        quint64 Pendientes = 0;  // bit I: column I still waits
        size_t Primera = 0;      // this row's first entry in the block
        std::shared_ptr<const tBloqueFilas> Bloque;
        QVariant* Valores() { return reinterpret_cast<QVariant*>(this + 1); }
    };
    static tDatos* Nuevos(size_t Capacidad);
    static void Liberar(tDatos* D);
    void Soltar() {
        if (d && --d->Ref == 0) Liberar(d);
        d = nullptr;
    }
    // The values as this row's own, with room for at least Capacidad values: copied first when
    // another row shares them, moved when they need more room.
    tDatos& Propia(size_t Capacidad) {
        if (d && d->Ref == 1 && Capacidad <= d->Capacidad) return *d;
        return Rehacer(Capacidad);
    }
    tDatos& Rehacer(size_t Capacidad);
    void Copiar_De(const QVariant* Valores, size_t N);
    // A value waiting is made in the shared values: every copy gives the same value.
    void Hacer(size_t I) const {
        if (d && d->Pendientes && I < kPendientes && (d->Pendientes >> I & 1)) Hacer_Valor(I);
    }
    void Hacer_Valor(size_t I) const;
    void Hacer_Todos() const;

    tDatos* d = nullptr;
};
