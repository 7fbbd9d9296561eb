// The spell checker of the program: Hunspell with the English dictionary, plus the user's own
// dictionary file ("User_Dictionary.adu" in the user's "Spell" folder, one word a line, UTF-8)
// and the words ignored for the rest of the session. One checker serves every control that
// checks as you type and the spelling dialog; they hear of new words through its signal.
#pragma once

#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <string>

class Hunspell;

// The user's spell folder: "Spell" beside the program when that folder exists, otherwise
// "Spell" in the program's companion-file folder, created when missing.
QString Dir_Spell_Usuario(const QString& Carpeta_Ejecutable, const QString& Carpeta_Programa);

// Where dictionaries are looked for, in order: the user's spell folder, the program's own
// "Spell" folder, then the system's Hunspell folders.
QStringList Carpetas_Diccionarios(const QString& Spell_Usuario, const QString& Carpeta_Ejecutable);

class tCorrectorOrtografico : public QObject {
    Q_OBJECT

   public:
    static constexpr const char* Nombre_Diccionario_Usuario = "User_Dictionary.adu";

    // Idioma names the dictionary files (Idioma.aff and Idioma.dic) in the first folder that
    // holds both. Without them the checker is not Disponible() and accepts every word.
    tCorrectorOrtografico(const QStringList& Carpetas, const QString& Spell_Usuario,
                          const QString& Idioma = QStringLiteral("en_US"), QObject* Parent = nullptr);
    ~tCorrectorOrtografico() override;

    bool Disponible() const { return bool(m_hunspell); }
    const QString& Ruta_Diccionario() const { return m_ruta_diccionario; }
    QString Fichero_Usuario() const;

    bool Es_Correcta(const QString& Palabra) const;
    QStringList Sugerencias(const QString& Palabra) const;

    // Adds the word to the user dictionary file (rewritten whole, atomically) and to the
    // running dictionary. False when the file cannot be written; the word is then still
    // accepted for this session.
    bool Anadir(const QString& Palabra);
    // Accepts the word until the program ends.
    void Ignorar(const QString& Palabra);
    const QStringList& Palabras_Usuario() const { return m_usuario; }

   Q_SIGNALS:
    // A word was added or ignored: what was marked before may be right now.
    void Diccionario_Cambiado();

   private:
    std::string Codificar(const QString& Palabra, bool* Ok) const;
    QString Decodificar(const std::string& Bytes) const;

    std::unique_ptr<Hunspell> m_hunspell;
    QString m_ruta_diccionario;
    QString m_spell_usuario;
    QByteArray m_codificacion;
    QStringList m_usuario;
    QSet<QString> m_ignoradas;
};
