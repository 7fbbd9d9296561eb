// A transaction as an object: it begins when made and rolls back when it goes out of scope
// unless Commit was called, so an exception or an early return half-way through a write of
// several rows leaves none of them. Made while another transaction is open on the same
// connection, it is a savepoint inside that one (the savepoint form): its rollback undoes only
// its own rows and leaves the outer transaction going.
#pragma once
#include <QString>

class tBaseDatos;
class tConexion;

class tTransaccionBd {
   public:
    explicit tTransaccionBd(tBaseDatos& Bd);
    explicit tTransaccionBd(tConexion& Conexion);
    ~tTransaccionBd();
    tTransaccionBd(const tTransaccionBd&) = delete;
    tTransaccionBd& operator=(const tTransaccionBd&) = delete;

    void Commit();
    // Undoes the rows written since the guard began; nothing happens at its end afterwards.
    void Rollback();
    bool Es_Punto() const { return !m_punto.isEmpty(); }
    // Whether a transaction is open on the connection (begun and not yet ended).
    static bool En_Transaccion(const tConexion& Conexion);

   private:
    tConexion& m_conexion;
    QString m_punto;  // the savepoint's name; empty for a whole transaction
    bool m_abierta = true;
};
