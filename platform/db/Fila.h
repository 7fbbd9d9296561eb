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
#include <initializer_list>
#include <memory>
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
    QByteArray Bytes;
    std::vector<tValorPendiente> Celdas;
};

class tFila {
   public:
    using value_type = QVariant;
    using size_type = size_t;
    using iterator = std::vector<QVariant>::iterator;
    using const_iterator = std::vector<QVariant>::const_iterator;

    // What a waiting value's bytes become.
    enum tClase : quint8 { Texto, Blob, Fecha, Hora, FechaHora };

    tFila() = default;
    explicit tFila(size_t N) : m_valores(N) {}
    tFila(size_t N, const QVariant& V) : m_valores(N, V) {}
    tFila(std::initializer_list<QVariant> L) : m_valores(L) {}
    tFila(std::vector<QVariant> V) : m_valores(std::move(V)) {}

    size_t size() const { return m_valores.size(); }
    bool empty() const { return m_valores.empty(); }
    // Growing leaves the waiting values waiting; the values cut off are dropped unmade.
    void resize(size_t N);
    void assign(size_t N, const QVariant& V);
    void clear() { assign(0, QVariant()); }
    void reserve(size_t N) { m_valores.reserve(N); }
    void push_back(const QVariant& V) { m_valores.push_back(V); }
    void push_back(QVariant&& V) { m_valores.push_back(std::move(V)); }
    template <class... A>
    QVariant& emplace_back(A&&... Args) {
        return m_valores.emplace_back(std::forward<A>(Args)...);
    }

    const QVariant& operator[](size_t I) const {
        Hacer(I);
        return m_valores[I];
    }
    QVariant& operator[](size_t I) {
        Hacer(I);
        return m_valores[I];
    }
    const QVariant& at(size_t I) const {
        Hacer(I);
        return m_valores.at(I);
    }
    QVariant& at(size_t I) {
        Hacer(I);
        return m_valores.at(I);
    }
    const QVariant& front() const { return (*this)[0]; }
    const QVariant& back() const { return (*this)[size() - 1]; }

    // Walking the row makes every value.
    const_iterator begin() const {
        Hacer_Todos();
        return m_valores.cbegin();
    }
    const_iterator end() const {
        Hacer_Todos();
        return m_valores.cend();
    }
    iterator begin() {
        Hacer_Todos();
        return m_valores.begin();
    }
    iterator end() {
        Hacer_Todos();
        return m_valores.end();
    }
    const std::vector<QVariant>& Valores() const {
        Hacer_Todos();
        return m_valores;
    }

    friend bool operator==(const tFila& A, const tFila& B) { return A.Valores() == B.Valores(); }
    friend bool operator!=(const tFila& A, const tFila& B) { return !(A == B); }

    // For readers: a row of N null values whose waiting values are described in Bloque from
    // entry Primera on (one entry per column).
    void Empezar(size_t N, std::shared_ptr<const tBloqueFilas> Bloque, size_t Primera);
    // Column I's value waits as its entry in the block says. A row keeps up to kPendientes
    // values waiting; a reader makes the value of any column past that at once (Valor_Bytes).
    void Pendiente(size_t I) {
        m_pendientes |= quint64(1) << I;
    }
    static constexpr size_t kPendientes = 64;
    // The value Largo bytes make as Clase (Datos null and Largo -1 for a blob with no bytes).
    static QVariant Valor_Bytes(tClase Clase, const char* Datos, qint64 Largo);
    // How many values still wait.
    int Pendientes() const { return qPopulationCount(m_pendientes); }

   private:
    void Hacer(size_t I) const {
        if (m_pendientes && I < kPendientes && (m_pendientes >> I & 1)) Hacer_Valor(I);
    }
    void Hacer_Valor(size_t I) const;
    void Hacer_Todos() const;

    mutable std::vector<QVariant> m_valores;
    mutable std::shared_ptr<const tBloqueFilas> m_bloque;
    size_t m_primera = 0;              // this row's first entry in the block
    mutable quint64 m_pendientes = 0;  // bit I: column I still waits
};
