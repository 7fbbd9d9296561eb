// The before-post rules of the data module (audit fields, fields derived from others, the twin
// record to carry into its list) and the edit and delete conflicts of multi-user work.
#include "data/ArbolUbicaciones.h"
#include "data/ModDatosAux.h"
#include "data/ModuloDatos.h"
#include "data/RefrescoBd.h"
#include "data/ValoresPost.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "base/Avisos.h"
#include "base/Excepciones.h"
#include "base/ListasFunciones.h"
#include "base/NombresSistema.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"
#include "base/UtilFechas.h"
#include "base/UtilTexto.h"

#include <QLoggingCategory>
#include <QRegularExpression>
#include <cmath>

// Fills in derived and audit fields just before a record is written, and decides whether a failed
// edit or delete is tried again. Asignar_Manejadores hooks these routines to the datasets. Each
// specific before-post routine works out its own fields and then passes the record on, directly or
// through BeforePost_Ficheros, to BeforePost_Comun, which therefore runs last. Failures while
// deriving fields go to the error file and the post continues; only the parent check of locations
// is left outside that protection. Between calls the module remembers the record to synchronise,
// the time of that post and the time of the last edit error.
Q_DECLARE_LOGGING_CATEGORY(lcModuloDatos)

namespace {
const QString kId = QStringLiteral("Id");

// A field the dataset lacks is passed over, which lets the same rules serve datasets with
// different columns.
void Poner(tDataset& D, const char* Campo, const QVariant& Valor) {
    if (tCampo* c = D.FindField(QLatin1String(Campo))) c->SetValue(Valor);
}

}  // namespace

// The steps share one try block: if one fails, the fields already set keep their new values, the
// later ones stay as they were, and the record is still posted.
void TFormModuloDatos::BeforePost_Comun(tDataset& D) {
    try {
        // Read once, so that a new record gets the same creation and modification time.
        const QDateTime ahora = Hora_Registro(*this);
        const bool insertando = D.State() == dsInsert;
        if (insertando) Poner(D, "FechaCreacion", ahora);
        // Only the shipped data holds sample rows: whatever the program inserts is the user's,
        // also a copy of a sample record (and of its attachments), which would otherwise go
        // with the samples when they are removed.
        if (insertando) Poner(D, "fPrueba", false);
        if (D.FindField(QStringLiteral("FechaModif"))) {
            Poner(D, "FechaModif", ahora);
            // Only a live query is noted here, since it is the one with a browse twin to bring up
            // to date. An Id that is null or below 1, as a new record may have before its key is
            // assigned, is noted as -1.
            if (Resultado_Vivo(D) && dynamic_cast<tQuery*>(&D)) {
                const tCampo* id = D.FindField(kId);
                IdRegistroASincronizar = id && !id->IsNull() && id->AsInteger() >= 1 ? int(id->AsInteger()) : -1;
                FechaUltimoPost = ahora;
            }
        }
        if (Es_Multiusuario()) {
            // Without a current user the names already in the record are left alone.
            if (Id_Usuario_Actual > 0) {
                if (insertando) Poner(D, "sCreadoPor", Nombre_Usuario_Actual);
                Poner(D, "sModificadoPor", Nombre_Usuario_Actual);
            }
        } else {
            // Usuario_Sistema is an optional hook; when it is empty, Usuario_Windows is called
            // instead. A blank name does not overwrite the stored ones.
            const QString usuario = (Usuario_Sistema ? Usuario_Sistema() : Usuario_Windows()).trimmed();
            if (!usuario.isEmpty()) {
                if (insertando) Poner(D, "sCreadoPor", usuario);
                Poner(D, "sModificadoPor", usuario);
            }
        }
        // Worked out again at each post from the rows of BdBlobs, so a value written to the field
        // elsewhere does not last. A record without a key, or a dataset without a function, gets
        // false and no query is run. Funcion_De_Dataset gives a live twin its browse query's
        // number, so both find the same rows.
        if (tCampo* hoja = D.FindField(QStringLiteral("fHojaCalc"))) {
            bool existe = false;
            const tCampo* id = D.FindField(kId);
            const quint8 funcion = Funcion_De_Dataset(&D);
            if (id && !id->IsNull() && funcion > 0)
                existe = DbBds->Conexion()
                             .Valor(QStringLiteral("SELECT count(*) FROM BdBlobs WHERE TipoBlob = 2 AND pFuncion = ? AND "
                                                   "pRegistro = ?"),
                                    {int(funcion), id->AsInteger()})
                             .toLongLong() > 0;
            hoja->SetValue(existe);
        }
    } catch (const std::exception& e) {
        Control_Excepciones().Escribir_Fichero_Errores(QStringLiteral("Error BeforePost_Comun\r") +
                                                       QString::fromUtf8(e.what()));
    }
}

// The extension and file type are rewritten from sFichero at each post, so changes made to them
// directly are lost.
void TFormModuloDatos::BeforePost_Ficheros(tDataset& D) {
    try {
        tCampo* fichero = D.FindField(QStringLiteral("sFichero"));
        if (fichero) {
            const QString nombre = fichero->AsString();
            const QString extension = Extension_Fichero(nombre);
            Poner(D, "sExtension", extension);
            // A name of spaces alone counts as no file: it is stored as null and the path
            // reference is cleared with it, so that no path remains without a file.
            if (nombre.trimmed().isEmpty()) {
                fichero->SetValue(QVariant());
                Poner(D, "pPath", QVariant());
            }
            Poner(D, "pTipoFichero", Tipo_Fichero_Extension(DbBds->Conexion(), extension));
        }
    } catch (const std::exception& e) {
        Control_Excepciones().Escribir_Fichero_Errores(QStringLiteral("Error en BeforePost_Ficheros\r") +
                                                       QString::fromUtf8(e.what()));
    }
    // Outside the try block, so the audit fields are filled even when the file fields could not
    // be.
    BeforePost_Comun(D);
}

// Joins year, number and month into sIdRevista, leaving out each part that is null. Year 2003,
// number 7 and month 3 give "2003-0007/03 " followed by the month's name; without the number it is
// "2003/03 " and the name.
void TFormModuloDatos::QryRevistasBeforePost(tDataset& D) {
    try {
        const tCampo& anio = D.FieldByName(QStringLiteral("IdAnio"));
        QString id = anio.IsNull() ? QString() : anio.AsString();
        const tCampo& numero = D.FieldByName(QStringLiteral("IdNumero"));
        // Padding to four digits makes the identifiers of one year sort as text in number order,
        // up to 9999.
        if (!numero.IsNull()) id += QStringLiteral("-%1").arg(numero.AsInteger(), 4, 10, QLatin1Char('0'));
        const tCampo& mes = D.FieldByName(QStringLiteral("pMes"));
        if (!mes.IsNull()) {
            const qint64 m = mes.AsInteger();
            const QString nombre = Nombre_Mes(int(m), true);
            id += QStringLiteral("/%1 %2").arg(m, 2, 10, QLatin1Char('0')).arg(nombre);
        }
        D.FieldByName(QStringLiteral("sIdRevista")).SetValue(id);
    } catch (const std::exception& e) {
        Control_Excepciones().Escribir_Fichero_Errores(QStringLiteral("Error en QryRevistasBeforePost\r") +
                                                       QString::fromUtf8(e.what()));
    }
    BeforePost_Ficheros(D);
}

// Spells out Actividad as 32 characters, lowest bit first, so that character i stands for bit i: 5
// becomes "101" followed by 29 zeros. This holds for values from 0 up to 32 bits; higher bits are
// dropped.
void TFormModuloDatos::QryAgendaBeforePost(tDataset& D) {
    try {
        qint64 v = D.FieldByName(QStringLiteral("Actividad")).AsInteger();
        QString bits;
        for (int i = 0; i < 32; ++i) {
            bits += (v % 2 != 0) ? QLatin1Char('1') : QLatin1Char('0');
            v /= 2;
        }
        D.FieldByName(QStringLiteral("sActividad")).SetValue(bits);
    } catch (const std::exception& e) {
        Control_Excepciones().Escribir_Fichero_Errores(QStringLiteral("Error en QryAgendaBeforePost\r") +
                                                       QString::fromUtf8(e.what()));
    }
    BeforePost_Comun(D);
}

void TFormModuloDatos::TblTiposFicheroBeforePost(tDataset& D) {
    try {
        tCampo& e = D.FieldByName(QStringLiteral("mExtensiones"));
        const QString t = e.AsString();
        // Every line of the list ends in CR LF, the last one too, so that an entry is found as
        // itself followed by its line end. The program's memos write bare LF line ends: they are
        // stored as CR LF like the lists of older data. A list of at most two characters (a
        // single "js") stays unterminated, as such lists always were.
        QString n = t;
        // The order matters: all line ends are first brought down to a bare LF and only then
        // widened. Widening first would turn an existing CR LF into CR CR LF. "jpg", LF, "png"
        // ends up as "jpg", CR LF, "png", CR LF.
        n.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        n.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        n.replace(QLatin1String("\n"), QLatin1String("\r\n"));
        if (n.size() > 2 && !n.endsWith(QLatin1String("\r\n"))) n += QLatin1String("\r\n");
        // Written only when the text differs, so a list already in this form is not touched.
        if (n != t) e.SetValue(n);
    } catch (const std::exception& ex) {
        Control_Excepciones().Escribir_Fichero_Errores(QStringLiteral("Error en TblTiposFicheroBeforePost\r") +
                                                       QString::fromUtf8(ex.what()));
    }
    BeforePost_Comun(D);
}

void TFormModuloDatos::TblUbicacionesBeforePost(tDataset& D) {
    // A parent that would make the tree loop stops the post, whichever window wrote it.
    Comprobar_Padre_Ubicacion(D);
    // Unlike the check above, a failure here is only logged. Name "Salon" with code "A1" gives
    // "Salon / A1"; the separator is written even when the code is empty.
    try {
        D.FieldByName(QStringLiteral("sNombreCompleto"))
            .SetValue(QString(D.FieldByName(QStringLiteral("sNombre")).AsString() + QLatin1String(" / ") +
                              D.FieldByName(QStringLiteral("sCodigo")).AsString()));
    } catch (const std::exception& e) {
        Control_Excepciones().Escribir_Fichero_Errores(QStringLiteral("Error en TblUbicacionesBeforePost\r") +
                                                       QString::fromUtf8(e.what()));
    }
    BeforePost_Comun(D);
}

// The gap is rounded to whole seconds before the comparison, so the limit is just under five and a
// half: 5400 ms counts as recent, 5500 ms does not.
bool TFormModuloDatos::Ultimo_OnEditError_Reciente() const {
    const qint64 ms = FechaUltimoErrorEdicion.msecsTo(QDateTime::currentDateTime());
    return std::llround(double(ms) / 1000.0) <= 5;
}

namespace {
const QString kBloqueado = QStringLiteral(
    "The record you are trying to modify is locked by another user.\r\rDo you want to retry the operation?");
const QString kTablaBloqueada = QStringLiteral(
    "The database you are trying to access is locked by another user.\r\rDo you want to retry the operation?");
const QString kCambiado = QStringLiteral(
    "The record has been modified or deleted by other user.\r\rDo you want to retry the operation?");
const QString kBorrado = QStringLiteral("The record you are trying to reach has been deleted by another user.");

bool Preguntar(const QString& Texto) { return Confirmar(QString(), Texto, false, taConfirmacion, tbSiNo); }

// Reads the record's key, refreshes, reads it again: whether the record is still there.
bool Sigue_Ahi(tDataset& D) {
    const QVariant antes = D.FieldByName(kId).Value();
    D.Refresh();
    // If the record has gone, the refreshed dataset stands on another one or on none, and the keys
    // differ. The refresh itself may raise, which each caller handles in its own way.
    return D.FieldByName(kId).Value() == antes;
}
}  // namespace

// Accion starts as abort, so a branch only has to act when it wants the edit tried again.
void TFormModuloDatos::Rutina_EditError(tDataset& D, const tExcepcionBd& E, tAccionError& Accion) {
    Accion = tAccionError::daAbort;
    switch (E.Codigo()) {
        case CodigosErrorBd::ERROR_REGISTRO_BLOQUEADO:
            if (Preguntar(kBloqueado)) Accion = tAccionError::daRetry;
            break;
        case CodigosErrorBd::ERROR_TABLA_BLOQUEADA:
            if (Preguntar(kTablaBloqueada)) Accion = tAccionError::daRetry;
            break;
        // Within the time limit of Ultimo_OnEditError_Reciente the user is asked first, and a "no"
        // leaves the loop of retries with an abort. Otherwise the refresh brings in the other
        // user's values before the retry, without which the same conflict would come back.
        case CodigosErrorBd::ERROR_REGISTRO_CAMBIADO:
            // The first conflict is refreshed and retried silently; another one soon after asks.
            if (Ultimo_OnEditError_Reciente() && !Preguntar(kCambiado)) break;
            try {
                if (Sigue_Ahi(D))
                    Accion = tAccionError::daRetry;
                else
                    Avisar(QString(), kBorrado, taAdvertencia);
            } catch (const std::exception&) {
                // When the refresh cannot tell whether the record is still there, the edit is
                // tried again and its own outcome decides.
                Accion = tAccionError::daRetry;
            }
            break;
        default:
            Control_Excepciones().Tratar_Excepcion(E, QStringLiteral("An error occurred editing a record."));
    }
    // Stamped after any question has been answered, so the time a dialog stays open does not
    // count. Errors of every kind are stamped, so a lock just before also makes the next conflict
    // ask.
    FechaUltimoErrorEdicion = QDateTime::currentDateTime();
}

void TFormModuloDatos::Rutina_DeleteError(tDataset& D, const tExcepcionBd& E, tAccionError& Accion) {
    Accion = tAccionError::daAbort;
    switch (E.Codigo()) {
        case CodigosErrorBd::ERROR_REGISTRO_BLOQUEADO:
            if (Preguntar(kBloqueado)) Accion = tAccionError::daRetry;
            break;
        case CodigosErrorBd::ERROR_TABLA_BLOQUEADA:
            if (Preguntar(kTablaBloqueada)) Accion = tAccionError::daRetry;
            break;
        // A conflict is never retried here: the delete stays aborted and the user is told, with
        // the record already refreshed, so that another user's changes are not deleted unseen.
        case CodigosErrorBd::ERROR_REGISTRO_CAMBIADO: {
            QString aviso;
            try {
                aviso = Sigue_Ahi(D) ? QStringLiteral("The record has been modified by other user.") : kBorrado;
            } catch (const std::exception&) {
                // The check failed, so the message leaves open which of the two happened.
                aviso = QStringLiteral("The record has been modified or deleted by other user.");
            }
            Avisar(QString(), aviso, taAdvertencia);
            break;
        }
        default:
            Control_Excepciones().Tratar_Excepcion(E, QStringLiteral("An error occurred deleting a record."));
    }
}

// Order matters: the loop gives tables the common rule, and the assignments after it replace that
// rule where a dataset needs more. The handlers hold this module's pointer, so it must outlive any
// dataset that may still call them. The auxiliary module must already exist, as its links are set
// without a test.
void TFormModuloDatos::Asignar_Manejadores() {
    using namespace std::placeholders;
    const auto comun = [this](tDataset& D) { BeforePost_Comun(D); };
    const auto ficheros = [this](tDataset& D) { BeforePost_Ficheros(D); };
    for (tDataset* d : m_lista) {
        d->OnEditError = [this](tDataset& D, const tExcepcionBd& E, tAccionError& A) { Rutina_EditError(D, E, A); };
        d->OnDeleteError = [this](tDataset& D, const tExcepcionBd& E, tAccionError& A) { Rutina_DeleteError(D, E, A); };
        // The server's own tables belong to the administration program's rules.
        if (d == TblRedUsuarios || d == TblRedConfig || d == QryAux) continue;
        // Queries get no before-post rule from the loop; one added to the list needs its own
        // assignment below.
        if (dynamic_cast<tTabla*>(d)) d->BeforePost = comun;
    }
    // These go through BeforePost_Ficheros, which ends in the common rule, so replacing the
    // handler loses nothing.
    for (tDataset* d : std::initializer_list<tDataset*>{QryLibros, QryPeliculas, QryMusica, QryProgramas,
                                                        QryMusicaCanciones, TblMusicaCancionesAlbum})
        d->BeforePost = ficheros;
    QryRevistas->BeforePost = [this](tDataset& D) { QryRevistasBeforePost(D); };
    QryAgendaPeliculas->BeforePost = [this](tDataset& D) { QryAgendaBeforePost(D); };
    QryAgendaMusica->BeforePost = [this](tDataset& D) { QryAgendaBeforePost(D); };
    TblTiposFichero->BeforePost = [this](tDataset& D) { TblTiposFicheroBeforePost(D); };
    TblUbicaciones->BeforePost = [this](tDataset& D) { TblUbicacionesBeforePost(D); };
    // The auxiliary module's views reach the same rules through its forwarding handlers.
    m_aux->Enlace_BeforePost_Comun = comun;
    m_aux->Enlace_Rutina_EditError = [this](tDataset& D, const tExcepcionBd& E, tAccionError& A) {
        Rutina_EditError(D, E, A);
    };
    m_aux->Enlace_Rutina_DeleteError = [this](tDataset& D, const tExcepcionBd& E, tAccionError& A) {
        Rutina_DeleteError(D, E, A);
    };
}
