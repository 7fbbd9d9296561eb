/*
 * Judges words with Hunspell and keeps the user's own words. The constructor loads the first
 * complete dictionary pair and feeds it the words of the user file. A check looks in m_ignoradas
 * first and then asks Hunspell, which works on bytes in the dictionary's encoding, so words go in
 * through Codificar and suggestions come back through Decodificar. Anadir and Ignorar change what
 * is accepted and then emit Diccionario_Cambiado, so listeners can check their text again.
 */
#include "platform/spell/CorrectorOrtografico.h"

#include "platform/spell/LogOrtografia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <hunspell.hxx>

QString Dir_Spell_Usuario(const QString& Carpeta_Ejecutable, const QString& Carpeta_Programa) {
    const QString junto = QDir(Carpeta_Ejecutable).absoluteFilePath(QStringLiteral("Spell"));
    if (QFileInfo(junto).isDir()) return QDir::cleanPath(junto);
    const QString propia = QDir(Carpeta_Programa).absoluteFilePath(QStringLiteral("Spell"));
    // A failure is only logged and the path is returned all the same, so the result does not prove
    // that the folder exists.
    if (!QDir().mkpath(propia)) qCWarning(lcOrtografia) << "cannot create the spell folder" << propia;
    return QDir::cleanPath(propia);
}

QStringList Carpetas_Diccionarios(const QString& Spell_Usuario, const QString& Carpeta_Ejecutable) {
    QStringList r{Spell_Usuario};
    const QString propia = QDir::cleanPath(QDir(Carpeta_Ejecutable).absoluteFilePath(QStringLiteral("Spell")));
    // Compares plain strings, so a repeated folder is caught only when Spell_Usuario is a clean
    // path, as Dir_Spell_Usuario returns it.
    if (!r.contains(propia)) r << propia;
    r << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell/dicts");
    return r;
}

tCorrectorOrtografico::tCorrectorOrtografico(const QStringList& Carpetas, const QString& Spell_Usuario,
                                             const QString& Idioma, QObject* Parent)
    : QObject(Parent), m_spell_usuario(Spell_Usuario) {
    for (const QString& c : Carpetas) {
        const QString aff = QDir(c).filePath(Idioma + ".aff");
        const QString dic = QDir(c).filePath(Idioma + ".dic");
        // A folder with only one of the two files is passed over and the search goes on in the
        // next.
        if (QFileInfo::exists(aff) && QFileInfo::exists(dic)) {
            m_hunspell = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
            m_ruta_diccionario = dic;
            break;
        }
    }
    if (!m_hunspell) {
        qCWarning(lcOrtografia) << "no" << Idioma << "dictionary in" << Carpetas;
        return;
    }
    m_codificacion = QByteArray::fromStdString(m_hunspell->get_dict_encoding());
    // Turns a name such as "ISO8859-1" into the standard "ISO-8859-1" before it is handed to Qt's
    // converters.
    if (m_codificacion.startsWith("ISO8859")) m_codificacion.replace("ISO8859", "ISO-8859");
    qCDebug(lcOrtografia) << "dictionary" << m_ruta_diccionario << "encoding" << m_codificacion;

    QFile f(Fichero_Usuario());
    if (f.open(QIODevice::ReadOnly)) {
        const QStringList lineas = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        for (QString l : lineas) {
            // Trimming also drops the carriage return of a file with CRLF line ends.
            l = l.trimmed();
            if (l.isEmpty() || m_usuario.contains(l)) continue;
            // Listed even when the dictionary's encoding cannot hold the word; otherwise the next
            // rewrite by Anadir would drop it from the file.
            m_usuario << l;
            bool ok = false;
            const std::string w = Codificar(l, &ok);
            if (ok) m_hunspell->add(w);
        }
    }
}

// Defined here because the header only declares Hunspell, and unique_ptr needs the whole type to
// delete it.
tCorrectorOrtografico::~tCorrectorOrtografico() = default;

QString tCorrectorOrtografico::Fichero_Usuario() const {
    return QDir(m_spell_usuario).filePath(QString::fromLatin1(Nombre_Diccionario_Usuario));
}

std::string tCorrectorOrtografico::Codificar(const QString& Palabra, bool* Ok) const {
    QString w = Palabra;
    // The typographic apostrophe becomes the plain one, so both spellings of "don't" are looked up
    // as the same word.
    w.replace(QChar(0x2019), QLatin1Char('\''));
    if (m_codificacion.isEmpty() || m_codificacion == "UTF-8") {
        *Ok = true;
        return w.toStdString();
    }
    QStringEncoder e(m_codificacion.constData());
    if (!e.isValid()) {
        *Ok = false;
        return {};
    }
    const QByteArray b = e.encode(w);
    *Ok = !e.hasError();
    return b.toStdString();
}

QString tCorrectorOrtografico::Decodificar(const std::string& Bytes) const {
    const QByteArray b = QByteArray::fromStdString(Bytes);
    if (m_codificacion.isEmpty() || m_codificacion == "UTF-8") return QString::fromUtf8(b);
    QStringDecoder d(m_codificacion.constData());
    return d.isValid() ? QString(d.decode(b)) : QString::fromLatin1(b);
}

bool tCorrectorOrtografico::Es_Correcta(const QString& Palabra) const {
    if (!m_hunspell || Palabra.isEmpty()) return true;
    // An exact match, so case and the kind of apostrophe count here.
    if (m_ignoradas.contains(Palabra)) return true;
    bool ok = false;
    const std::string w = Codificar(Palabra, &ok);
    if (!ok) return true;  // a word the dictionary cannot even spell is not ours to judge
    return m_hunspell->spell(w);
}

QStringList tCorrectorOrtografico::Sugerencias(const QString& Palabra) const {
    QStringList r;
    if (!m_hunspell || Palabra.isEmpty()) return r;
    bool ok = false;
    const std::string w = Codificar(Palabra, &ok);
    if (!ok) return r;
    for (const std::string& s : m_hunspell->suggest(w)) r << Decodificar(s);
    return r;
}

bool tCorrectorOrtografico::Anadir(const QString& Palabra) {
    const QString w = Palabra.trimmed();
    if (w.isEmpty() || w.contains(QLatin1Char('\n'))) return false;
    // Accepts the word for this session even if the steps below can neither encode nor save it.
    m_ignoradas.insert(w);
    bool ok = false;
    if (m_hunspell) {
        const std::string c = Codificar(w, &ok);
        if (ok) m_hunspell->add(c);
    }
    bool guardado = true;
    if (!m_usuario.contains(w)) {
        // The new list replaces m_usuario only after the commit. After a failed write the old file
        // stays, and adding the word again tries the write again.
        QStringList nuevas = m_usuario;
        nuevas << w;
        QDir().mkpath(m_spell_usuario);
        QSaveFile f(Fichero_Usuario());
        guardado = f.open(QIODevice::WriteOnly) && f.write((nuevas.join(QLatin1Char('\n')) + '\n').toUtf8()) >= 0 &&
                   f.commit();
        if (guardado)
            m_usuario = nuevas;
        else
            qCWarning(lcOrtografia) << "cannot write the user dictionary" << Fichero_Usuario() << f.errorString();
    }
    // Sent after a failed write too, since the word is accepted from now on either way.
    Q_EMIT Diccionario_Cambiado();
    return guardado;
}

void tCorrectorOrtografico::Ignorar(const QString& Palabra) {
    if (Palabra.isEmpty()) return;
    m_ignoradas.insert(Palabra);
    Q_EMIT Diccionario_Cambiado();
}
