// The secret store: libsecret, or an owner-only file.
#include "platform/system/AlmacenSecretos.h"

#include <QFile>
#include <QLoggingCategory>
#include <QSaveFile>
#include <QUrl>

// GLib's headers use "signals" as a name, which Qt defines as a keyword.
#pragma push_macro("signals")
#undef signals
#include <libsecret/secret.h>
#pragma pop_macro("signals")

// Keeps, finds and deletes secrets by key in one of two places, picked in the constructor and held
// in m_lugar for the life of the object. The public methods each branch on that choice first. The
// desktop branch makes a blocking libsecret call that identifies the item by the schema and the
// "cuenta" attribute. The file branch loads all the entries into a map, works on that, and writes
// the map back if it changed. A desktop call that fails is not retried on the file.
Q_LOGGING_CATEGORY(lcSecretos, "tevo.system.secrets", QtWarningMsg)

namespace {
const SecretSchema* Esquema() {
    // Static because callers receive a pointer to it. The null name closes the attribute list, and
    // SECRET_SCHEMA_NONE makes look-ups match the schema's name as well as "cuenta", so renaming
    // it would orphan the secrets already stored.
    static const SecretSchema e = {"org.tevosoft.ColeccionesTevo.Secreto",
                                   SECRET_SCHEMA_NONE,
                                   {{"cuenta", SECRET_SCHEMA_ATTRIBUTE_STRING}, {nullptr, SecretSchemaAttributeType(0)}},
                                   0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
    return &e;
}

// Whether a Secret Service answers on the session bus. Without a session bus libsecret would try
// to start one, so it is not asked at all then.
bool Hay_Servicio_Secretos() {
    if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return false;
    GError* error = nullptr;
    SecretService* s = secret_service_get_sync(SECRET_SERVICE_NONE, nullptr, &error);
    if (error) {
        qCInfo(lcSecretos) << "no secret service:" << error->message;
        g_error_free(error);
        return false;
    }
    // The service was fetched only to see whether it answers, so the reference received is dropped
    // at once; the pointer is merely compared with null afterwards.
    if (s) g_object_unref(s);
    return s != nullptr;
}

// The file: one line per secret, "key=value", both percent-encoded.
QMap<QString, QString> Leer_Fichero(const QString& Ruta) {
    QMap<QString, QString> r;
    QFile f(Ruta);
    // A missing file counts as an empty store, which is what the first Guardar starts from.
    if (!f.open(QIODevice::ReadOnly)) return r;
    for (const QByteArray& linea : f.readAll().split('\n')) {
        // The first "=" is the separator, because percent-encoding leaves none inside a key or
        // value: key "a=b" with secret "x y" is stored as "a%3Db=x%20y" and splits at position 5.
        const qsizetype igual = linea.indexOf('=');
        // Skips the empty piece after the last newline (-1) and lines whose key is empty (0).
        if (igual <= 0) continue;
        r.insert(QUrl::fromPercentEncoding(linea.left(igual)), QUrl::fromPercentEncoding(linea.mid(igual + 1)));
    }
    return r;
}

bool Escribir_Fichero(const QString& Ruta, const QMap<QString, QString>& Secretos) {
    // An empty map means no file at all, and a file already absent counts as success.
    if (Secretos.isEmpty()) return !QFile::exists(Ruta) || QFile::remove(Ruta);
    QSaveFile f(Ruta);
    if (!f.open(QIODevice::WriteOnly)) return false;
    // Readable by its owner only, before a byte of it is written.
    f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    for (auto it = Secretos.cbegin(); it != Secretos.cend(); ++it)
        f.write(QUrl::toPercentEncoding(it.key()) + '=' + QUrl::toPercentEncoding(it.value()) + '\n');
    // The writes above go unchecked because commit() fails if one of them did, leaving the
    // previous file in place.
    return f.commit() && QFile::setPermissions(Ruta, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}
}  // namespace

tAlmacenSecretos::tAlmacenSecretos(QString Fichero, bool Usar_Escritorio) : m_fichero(std::move(Fichero)) {
    m_lugar = Usar_Escritorio && Hay_Servicio_Secretos() ? tLugar::Escritorio : tLugar::Fichero;
}

bool tAlmacenSecretos::Guardar(const QString& Clave, const QString& Secreto) {
    if (m_lugar == tLugar::Escritorio) {
        GError* error = nullptr;
        // Named variables, so that the pointers from constData() stay valid throughout the call
        // below.
        const QByteArray c = Clave.toUtf8(), s = Secreto.toUtf8(), etiqueta = ("ColeccionesTevo: " + Clave).toUtf8();
        const gboolean ok = secret_password_store_sync(Esquema(), SECRET_COLLECTION_DEFAULT, etiqueta.constData(),
                                                       s.constData(), nullptr, &error, "cuenta", c.constData(), nullptr);
        if (error) {
            qCWarning(lcSecretos) << "the secret could not be kept in the desktop's store:" << error->message;
            g_error_free(error);
        }
        return ok;
    }
    // The whole file is rewritten, so the other keys must be loaded first to survive.
    QMap<QString, QString> s = Leer_Fichero(m_fichero);
    s.insert(Clave, Secreto);
    return Escribir_Fichero(m_fichero, s);
}

std::optional<QString> tAlmacenSecretos::Leer(const QString& Clave) const {
    if (m_lugar == tLugar::Escritorio) {
        GError* error = nullptr;
        const QByteArray c = Clave.toUtf8();
        gchar* s = secret_password_lookup_sync(Esquema(), nullptr, &error, "cuenta", c.constData(), nullptr);
        if (error) {
            qCWarning(lcSecretos) << "the desktop's secret store did not answer:" << error->message;
            g_error_free(error);
        }
        // Null covers both a failed call and a key with no secret; the caller gets nullopt either
        // way.
        if (!s) return std::nullopt;
        const QString r = QString::fromUtf8(s);
        // The text was copied into r first, since this wipes the buffer as well as freeing it.
        secret_password_free(s);
        return r;
    }
    const QMap<QString, QString> s = Leer_Fichero(m_fichero);
    const auto it = s.constFind(Clave);
    if (it == s.cend()) return std::nullopt;
    return *it;
}

void tAlmacenSecretos::Borrar(const QString& Clave) {
    if (m_lugar == tLugar::Escritorio) {
        GError* error = nullptr;
        const QByteArray c = Clave.toUtf8();
        secret_password_clear_sync(Esquema(), nullptr, &error, "cuenta", c.constData(), nullptr);
        if (error) g_error_free(error);
        return;
    }
    QMap<QString, QString> s = Leer_Fichero(m_fichero);
    // Rewrites only if the key was there; removing the last one deletes the file.
    if (s.remove(Clave) > 0) Escribir_Fichero(m_fichero, s);
}
