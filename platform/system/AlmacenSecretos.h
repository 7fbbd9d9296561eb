// Where the program keeps a secret the user asked it to keep (a saved server password): in the
// desktop's secret store (the Secret Service, through libsecret) when one answers, otherwise in
// a file of this computer that only its owner may read. The second place protects the secret
// from other users of the computer only, and callers say so to the user ("saved on this
// computer"); nothing here pretends otherwise by scrambling it with a key kept beside it.
#pragma once

#include <QString>
#include <optional>

class tAlmacenSecretos {
   public:
    enum class tLugar { Escritorio, Fichero };

    // Fichero: the file used when the desktop has no secret store. Usar_Escritorio False never
    // asks the desktop (a program without a session, the tests).
    explicit tAlmacenSecretos(QString Fichero, bool Usar_Escritorio = true);

    // Where the secrets go: decided once, at construction.
    tLugar Lugar() const { return m_lugar; }
    // Keeps Secreto under Clave (replacing what was there). False when it could not be kept.
    bool Guardar(const QString& Clave, const QString& Secreto);
    // The secret kept under Clave, if any.
    std::optional<QString> Leer(const QString& Clave) const;
    // Forgets the secret under Clave (nothing happens when there is none).
    void Borrar(const QString& Clave);

   private:
    QString m_fichero;
    tLugar m_lugar = tLugar::Fichero;
};
