// Single-instance guard. The first instance of a program owns a per-user lock file and listens
// on a per-user local socket, both named after the program's title; a later instance finds
// the lock taken (Existia) and can wake the first one through the socket. Only processes of
// the same user can connect, and a lock left behind by a crashed instance is taken over.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

// The message that wakes the first instance.
constexpr int MENSAJE_ACTIVAR_INSTANCIA = 0x8005;

class tSharedMem : public QObject {
    Q_OBJECT
   public:
    // Destino receives the wake-up as an event of type 0x8005 (posted, never sent).
    tSharedMem(QObject* Destino, const QString& Nombre);
    ~tSharedMem() override;

    // True when another instance holds the name, or when the guard could not be set up at all.
    bool Existia = false;

    // In a later instance: wakes the first one. Does nothing when this is the first instance
    // or when the first one cannot be reached. Returns true when the wake-up was delivered.
    bool Activar_Instancia_Previa();

    // Where the lock file and the socket live (per user).
    static QString Carpeta_Instancias();

   private:
    void Conexion_Entrante();

    QObject* m_destino;
    QString m_nombre_socket;
    std::unique_ptr<QLockFile> m_bloqueo;
    QLocalServer* m_servidor = nullptr;
    bool m_conectable = false;
};
