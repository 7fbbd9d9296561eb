// The multi-user engine: a PostgreSQL database over libpq. Per-record locks are advisory locks
// (table name hash, key) held by this connection; SQLSTATEs become the engine's codes.
#pragma once
#include "platform/db/Conexion.h"
#include <QHash>
#include <QStringList>

struct pg_conn;

struct tDatosConexionPostgres {
    QString Servidor, Base_Datos, Usuario, Password;
    int Puerto = 5432;
    int Tiempo_Espera_S = 300;
    // libpq's sslmode: "prefer" (encrypted when the server offers it), "require", "verify-full"...
    // Any other text is refused when connecting (Modo_Ssl_Valido), never taken for another mode.
    QString Modo_Ssl = QStringLiteral("prefer");
    // The root certificate file against which verify-ca and verify-full check the server's
    // certificate; empty: libpq's own default (~/.postgresql/root.crt).
    QString Certificado_Raiz;
    // libpq's service name; empty: none.
    QString Servicio;
    // TCP keep-alives, with the idle seconds before the first probe.
    bool Keepalive = false;
    int Intervalo_Keepalive = 60;
};

// Whether Modo is one of libpq's sslmode values: disable, allow, prefer, require, verify-ca,
// verify-full (exactly, in lower case).
bool Modo_Ssl_Valido(const QString& Modo);
// Whether Modo refuses to go on without TLS (require, verify-ca, verify-full). Under such a mode
// the login also binds the password exchange to the encrypted channel (channel_binding), so that
// a relay that encrypts toward the program with a certificate of its own cannot pass the login
// on to the server.
bool Exige_Tls(const QString& Modo);

class tConexionPostgres : public tConexion {
   public:
    explicit tConexionPostgres(const tDatosConexionPostgres& Datos);
    ~tConexionPostgres() override;
    tMotor Motor() const override { return tMotor::Postgres; }
    qint64 Ejecutar(const QString& Sql, const QVariantList& Parametros = {}) override;
    qint64 Ejecutar_Preparada(const QString& Sql, const QVariantList& Parametros) override;
    std::unique_ptr<tLectorFilas> Abrir_Lector(const QString& Sql, const QVariantList& Parametros, qint64 Desde,
                                               qint64 Maximo) override;
    QVariant Insertar(const QString& Sql, const QVariantList& Parametros, const QString& Campo_Clave) override;
    bool Intentar_Bloqueo(const QString& Tabla, qint64 Clave) override;
    void Liberar_Bloqueo(const QString& Tabla, qint64 Clave) override;
    QStringList Tablas() override;
    // Whether a transaction is open on this connection (begun and not yet ended).
    bool En_Transaccion() const;
    // The server's process id of this connection (the administration tools list sessions by it).
    int Pid_Servidor() const;
    // Whether this connection is encrypted (TLS).
    bool Usa_Ssl() const;
    // The server-side verifier of a login role's password (SCRAM-SHA-256), computed here so that
    // the plain password never travels to the server or reaches its statement log.
    QByteArray Verificador_Password(const QString& Rol, const QString& Password);
    // COPY ... FROM STDIN in three steps: Empezar_Copia runs the statement (the caller's own text,
    // one statement), Enviar_Copia sends it data as COPY's text format takes it (rows ended by a
    // line break, in any pieces), Terminar_Copia ends it and gives the rows copied. With a reason,
    // Terminar_Copia abandons it instead: the server's statement fails with that text and the
    // connection is ready again (the transaction it was in is aborted).
    void Empezar_Copia(const QString& Sql);
    void Enviar_Copia(const QByteArray& Datos);
    qint64 Terminar_Copia(const QString& Abandonar = QString());
    bool En_Copia() const { return m_en_copia; }
    // Writes a file on the server's machine with the server's rights (superuser only): used for
    // the server's own access rules. Bytes go through a large object, exactly as given.
    void Escribir_Fichero_Servidor(const QString& Ruta, const QByteArray& Contenido);

    // What a layer above found true of the database through this connection and may take as
    // true while it stays open (a table a structure upgrade adds is not taken away again), so
    // it asks the server once per connection rather than at each use.
    bool Sabido(const QString& Hecho) const { return m_sabido.contains(Hecho); }
    void Anotar_Sabido(const QString& Hecho) { m_sabido << Hecho; }

   private:
    pg_conn* m_pg = nullptr;
    bool m_en_copia = false;
    QStringList m_sabido;
    // Whether records' locks go through the database's routine (1) or are taken here (0); -1 not
    // asked yet.
    int m_rutina_bloqueo = -1;
    // The statements of Ejecutar_Preparada: text -> the name the server keeps it under.
    QHash<QString, QByteArray> m_preparadas;
};
