// A pg_dump custom-format archive read into its parts and written back.
#include "tests/common/VolcadoPrueba.h"

#include <QFile>
#include <algorithm>

namespace {
constexpr int kVersion_1_15 = (1 << 16) | (15 << 8), kVersion_1_16 = (1 << 16) | (16 << 8);

class tLector {
   public:
    tLector(const QByteArray& B, int Int, int Off) : b(B), m_int(Int), m_off(Off) {}
    bool Bien() const { return m_bien; }
    qint64 Pos() const { return p; }
    int Byte() {
        if (p >= b.size()) return Fallo();
        return uchar(b[p++]);
    }
    qint64 Entero() {
        const int signo = Byte();
        qint64 v = 0;
        for (int i = 0; i < m_int; ++i) v |= qint64(Byte()) << (8 * i);
        return signo ? -v : v;
    }
    tVolcadoPrueba::tTexto Texto() {
        const qint64 l = Entero();
        if (l < 0) return std::nullopt;
        if (l > b.size() - p) return Fallo(), QByteArray();
        const QByteArray r = b.mid(p, l);
        p += l;
        return r;
    }
    std::pair<int, qint64> Posicion() {
        const int marca = Byte();
        qint64 v = 0;
        for (int i = 0; i < m_off; ++i) v |= qint64(Byte()) << (8 * i);
        return {marca, v};
    }
    void Fijar_Tamanos(int Int, int Off) {
        m_int = Int;
        m_off = Off;
    }

   private:
    int Fallo() {
        m_bien = false;
        p = b.size();
        return 0;
    }
    const QByteArray& b;
    qint64 p = 0;
    int m_int, m_off;
    bool m_bien = true;
};

class tEscritor {
   public:
    tEscritor(int Int, int Off) : m_int(Int), m_off(Off) {}
    QByteArray b;
    void Byte(int v) { b.append(char(v)); }
    void Entero(qint64 v) {
        Byte(v < 0 ? 1 : 0);
        if (v < 0) v = -v;
        for (int i = 0; i < m_int; ++i, v >>= 8) Byte(int(v & 0xff));
    }
    void Texto(const tVolcadoPrueba::tTexto& t) {
        if (!t) return Entero(-1);
        Entero(t->size());
        b.append(*t);
    }
    void Posicion(int Marca, qint64 v) {
        Byte(Marca);
        for (int i = 0; i < m_off; ++i, v >>= 8) Byte(int(v & 0xff));
    }

   private:
    int m_int, m_off;
};
}  // namespace

bool tVolcadoPrueba::Leer(const QString& Fichero, QString* Error) {
    const auto fallo = [&](const QString& t) {
        if (Error) *Error = t;
        return false;
    };
    QFile f(Fichero);
    if (!f.open(QIODevice::ReadOnly)) return fallo(f.errorString());
    const QByteArray b = f.readAll();
    if (!b.startsWith("PGDMP")) return fallo(QStringLiteral("not a custom-format archive"));
    tLector l(b, 4, 8);
    for (int i = 0; i < 5; ++i) l.Byte();
    m_vmaj = l.Byte();
    m_vmin = l.Byte();
    m_vrev = l.Byte();
    if (m_vmaj != 1 || m_vmin < 14 || m_vmin > 16) return fallo(QStringLiteral("archive version %1.%2").arg(m_vmaj).arg(m_vmin));
    m_int = l.Byte();
    m_off = l.Byte();
    l.Fijar_Tamanos(m_int, m_off);
    if (l.Byte() != 1) return fallo(QStringLiteral("not the custom format"));
    if (Version() >= kVersion_1_15) {
        if (l.Byte() != 0) return fallo(QStringLiteral("compressed"));
    } else if (l.Entero() != 0) {
        return fallo(QStringLiteral("compressed"));
    }
    for (int i = 0; i < 7; ++i) l.Entero();
    l.Texto();
    l.Texto();
    l.Texto();
    m_cabecera = b.left(l.Pos());
    const qint64 cuenta = l.Entero();
    Entradas.clear();
    for (qint64 i = 0; i < cuenta && l.Bien(); ++i) {
        tEntrada e;
        e.Id = int(l.Entero());
        e.Con_Datos = int(l.Entero());
        e.Tabla_Oid = l.Texto();
        e.Oid = l.Texto();
        e.Etiqueta = l.Texto();
        e.Tipo = l.Texto();
        e.Seccion = int(l.Entero());
        e.Definicion = l.Texto();
        e.Borrado = l.Texto();
        e.Copia = l.Texto();
        e.Esquema = l.Texto();
        e.Espacio = l.Texto();
        e.Metodo = l.Texto();
        if (Version() >= kVersion_1_16) e.Clase = int(l.Entero());
        e.Duenyo = l.Texto();
        e.Con_Oids = l.Texto();
        for (;;) {
            const tTexto d = l.Texto();
            if (!d || !l.Bien()) break;
            e.Dependencias << *d;
        }
        const auto [marca, pos] = l.Posicion();
        e.Estado_Datos = marca;
        e.Posicion = pos;
        Entradas.push_back(std::move(e));
    }
    if (!l.Bien()) return fallo(QStringLiteral("the table of contents is cut short"));
    m_inicio_datos = l.Pos();
    m_datos = b.mid(m_inicio_datos);
    return true;
}

bool tVolcadoPrueba::Escribir(const QString& Fichero) const {
    const auto entradas = [&](qint64 Desplazamiento) {
        tEscritor w(m_int, m_off);
        w.Entero(qint64(Entradas.size()));
        for (const tEntrada& e : Entradas) {
            w.Entero(e.Id);
            w.Entero(e.Con_Datos);
            for (const tTexto* t : {&e.Tabla_Oid, &e.Oid, &e.Etiqueta, &e.Tipo}) w.Texto(*t);
            w.Entero(e.Seccion);
            for (const tTexto* t : {&e.Definicion, &e.Borrado, &e.Copia, &e.Esquema, &e.Espacio, &e.Metodo}) w.Texto(*t);
            if (Version() >= kVersion_1_16) w.Entero(e.Clase);
            w.Texto(e.Duenyo);
            w.Texto(e.Con_Oids);
            for (const QByteArray& d : e.Dependencias) w.Texto(d);
            w.Texto(std::nullopt);
            w.Posicion(e.Estado_Datos, e.Estado_Datos == 2 ? e.Posicion + Desplazamiento : 0);
        }
        return w.b;
    };
    // The offsets' width is fixed, so the entries' length does not depend on where the data starts.
    const QByteArray toc = entradas(0);
    const qint64 inicio = m_cabecera.size() + toc.size();
    QFile f(Fichero);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    f.write(m_cabecera);
    f.write(entradas(inicio - m_inicio_datos));
    f.write(m_datos);
    return f.error() == QFileDevice::NoError;
}

tVolcadoPrueba::tEntrada* tVolcadoPrueba::Buscar(const QByteArray& Tipo, const QByteArray& Etiqueta) {
    for (tEntrada& e : Entradas)
        if (e.Tipo == Tipo && e.Etiqueta == Etiqueta) return &e;
    return nullptr;
}

tVolcadoPrueba::tEntrada& tVolcadoPrueba::Anadir(const tEntrada& Modelo, const std::optional<QByteArray>& Rows) {
    int id = 0;
    for (const tEntrada& e : Entradas) id = std::max(id, e.Id);
    tEntrada n = Modelo;
    n.Id = id + 1;
    n.Estado_Datos = 3;
    n.Posicion = 0;
    n.Con_Datos = Rows ? 1 : 0;
    const auto donde = std::find_if(Entradas.begin(), Entradas.end(), [&](const tEntrada& e) { return e.Id == Modelo.Id; });
    auto it = Entradas.insert(donde == Entradas.end() ? donde : donde + 1, n);
    if (Rows) Poner_Datos(*it, *Rows);
    return *it;
}

QByteArray tVolcadoPrueba::Datos(const tEntrada& E) const {
    if (E.Estado_Datos != 2) return {};
    tLector l(m_datos, m_int, m_off);
    for (qint64 i = 0; i < E.Posicion - m_inicio_datos; ++i) l.Byte();
    if (l.Byte() != 1 || l.Entero() != E.Id) return {};
    QByteArray r;
    for (;;) {
        const qint64 n = l.Entero();
        if (n <= 0 || !l.Bien()) break;
        for (qint64 i = 0; i < n; ++i) r.append(char(l.Byte()));
    }
    return r;
}

void tVolcadoPrueba::Poner_Datos(tEntrada& E, const QByteArray& Rows) {
    tEscritor w(m_int, m_off);
    w.Byte(1);
    w.Entero(E.Id);
    w.Entero(Rows.size());
    w.b.append(Rows);
    w.Entero(0);
    E.Estado_Datos = 2;
    E.Posicion = m_inicio_datos + m_datos.size();
    E.Con_Datos = 1;
    m_datos.append(w.b);
}
