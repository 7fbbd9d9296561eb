// The MP3 folder import.
#include "catalogues/music/ImportacionMp3.h"

#include "catalogues/common/EditarItem.h"
#include "catalogues/music/NombresMusica.h"
#include "catalogues/music/PistasCDDB.h"
#include "catalogues/music/UtilMp3.h"
#include "data/ModuloDatos.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Conexion.h"
#include "platform/db/Dataset.h"
#include "platform/db/Fila.h"
#include "platform/db/TransaccionBd.h"
#include "base/Avisos.h"
#include "base/Cursores.h"
#include "base/IndicadorProgreso.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"
#include "shell/FormComun.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QTime>

#include <algorithm>
#include <cmath>
#ifdef Q_OS_UNIX
#include <dirent.h>
#endif
#include <optional>

QStringList Ficheros_Carpeta(const QString& Carpeta, const QString& Extension) {
    QStringList r;
    const QDir dir(Carpeta);
    const auto tomar = [&](const QString& Nombre, bool Legible) {
        if (Nombre.startsWith(QLatin1Char('.'))) return;  // hidden: not the user's songs
        if (QFileInfo(Nombre).suffix().compare(Extension, Qt::CaseInsensitive) != 0) return;
        if (Legible) {
            // Files only: a link to a folder is a folder here. A link whose target is gone is
            // taken, for the import to name it.
            const QFileInfo f(dir.filePath(Nombre));
            if (f.isDir() || (!f.isFile() && !f.isSymLink())) return;
        }
        r << Nombre;
    };
#ifdef Q_OS_UNIX
    // The names as the system holds them: one that is not valid UTF-8 has no text that names it,
    // and Qt's own listing passes it over; it is taken (with its undecodable bytes shown as
    // U+FFFD) so that the import names it instead of skipping it unseen.
    if (DIR* d = ::opendir(QFile::encodeName(Carpeta).constData())) {
        while (const dirent* e = ::readdir(d)) {
            const QByteArray bruto(e->d_name);
            const QString nombre = QFile::decodeName(bruto);
            tomar(nombre, QFile::encodeName(nombre) == bruto);
        }
        ::closedir(d);
    }
    std::sort(r.begin(), r.end(), [](const QString& A, const QString& B) { return A.compare(B, Qt::CaseInsensitive) < 0; });
#else
    for (const QString& n : dir.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase))
        tomar(n, true);
#endif
    return r;
}

tImportacionMp3::tImportacionMp3(TFormModuloDatos& M, tDataset& Canciones, qint64 Album)
    : m_modulo(M), m_canciones(Canciones), m_album(Album) {}

namespace {

// Case-insensitive and without repeats, in sorted order: the names are added in that order.
void Anadir_Unico(QStringList& Lista, const QString& Texto) {
    for (const QString& t : Lista)
        if (t.compare(Texto, Qt::CaseInsensitive) == 0) return;
    Lista << Texto;
}

void Ordenar(QStringList& Lista) { Lista.sort(Qt::CaseInsensitive); }

}  // namespace

tImportacionMp3::tEstado tImportacionMp3::Anadir_Cancion_Mp3(const QString& Ruta, QString& Motivo) {
    const QFileInfo info(Ruta);
    const QString nombre = info.fileName();
    // A name the system's bytes could not give as text would be stored under another name.
    if (nombre.contains(QChar::ReplacementCharacter)) {
        Motivo = QStringLiteral("The file name is not valid UTF-8");
        return tEstado::Rechazada;
    }
    if (!m_lector.Leer(Ruta)) {
        Motivo = m_lector.Error;
        return tEstado::Rechazada;
    }
    const bool etiqueta = Tiene_Etiqueta(m_lector);
    if (!etiqueta && !m_lector.Mpeg.Valido) {
        Motivo = QStringLiteral("It holds neither a tag nor MPEG audio");
        return tEstado::Rechazada;
    }
    QString titulo = etiqueta ? Titulo_Mp3(m_lector).trimmed() : QString();
    if (titulo.isEmpty()) titulo = nombre.left(nombre.size() - info.suffix().size() - 1).trimmed();
    titulo = Cortar_Texto(titulo, 75);
    if (titulo.isEmpty()) {
        Motivo = QStringLiteral("The song has no title");
        return tEstado::Rechazada;
    }
    if (nombre.size() > 250) {
        Motivo = QStringLiteral("The file name is longer than 250 characters");
        return tEstado::Rechazada;
    }
    // The album's titles are looked up in a set read once: a search through the album's rows for
    // every file made a large folder's import grow with the square of its songs.
    const QString clave = titulo.toCaseFolded();
    if (m_titulos.contains(clave)) return tEstado::Repetida;

    // Each song in a savepoint: a failed post leaves nothing of it and the batch goes on.
    tTransaccionBd punto(*m_modulo.DbBds);
    try {
        m_canciones.Append();
        if (Es_Multiusuario()) m_canciones.FieldByName(QStringLiteral("pUsuario")).SetValue(Id_Usuario_Actual);
        m_canciones.FieldByName(QStringLiteral("pAlbum")).SetValue(m_album);
        m_canciones.FieldByName(QStringLiteral("sTitulo")).SetValue(titulo);
        const QString interprete = Cortar_Texto(Interprete_Mp3(m_lector).trimmed(), 150);
        m_canciones.FieldByName(QStringLiteral("sInterprete")).SetValue(interprete);
        m_canciones.FieldByName(QStringLiteral("sFichero")).SetValue(nombre);
        QString notas;
        const QString album = Album_Mp3(m_lector);
        if (!album.isEmpty()) notas = QStringLiteral("Album: \"%1\"").arg(album);
        QString genero;
        if (etiqueta) {
            genero = Cortar_Texto(Genero_Mp3(m_lector), 75);
            m_canciones.FieldByName(QStringLiteral("sEstilo")).SetValue(genero);
            if (const int pista = Pista_Mp3(m_lector); pista > 0)
                m_canciones.FieldByName(QStringLiteral("Pista")).SetValue(pista);
            bool ok = false;
            const int anio = Anio_Mp3(m_lector).toInt(&ok);
            if (ok && anio != 0) m_canciones.FieldByName(QStringLiteral("Anio")).SetValue(anio);
            if (!notas.isEmpty()) notas += QStringLiteral("\n\n");
            notas += Comentario_Mp3(m_lector);
        }
        if (!notas.isEmpty()) m_canciones.FieldByName(QStringLiteral("mNotas")).SetValue(notas);
        if (m_lector.Mpeg.Valido) {
            const int segundos = qBound(0, int(std::lround(m_lector.Mpeg.Duracion)), 86399);
            m_canciones.FieldByName(QStringLiteral("Duracion")).SetValue(QTime(0, 0).addSecs(segundos));
            m_canciones.FieldByName(QStringLiteral("BitRate")).SetValue(m_lector.Mpeg.BitRate);
            m_canciones.FieldByName(QStringLiteral("Frecuencia")).SetValue(m_lector.Mpeg.Frecuencia);
        }
        m_canciones.FieldByName(QStringLiteral("pPath")).SetValue(m_path);
        if (m_soporte.isValid()) m_canciones.FieldByName(QStringLiteral("pSoporte")).SetValue(m_soporte);
        m_canciones.Post();
        punto.Commit();
        m_titulos.insert(clave);
        if (!interprete.isEmpty()) Anadir_Unico(m_interpretes, interprete);
        if (!genero.isEmpty()) Anadir_Unico(m_generos, genero);
        return tEstado::Anadida;
    } catch (const std::exception& e) {
        if (m_canciones.State() == dsInsert || m_canciones.State() == dsEdit) m_canciones.Cancel();
        punto.Rollback();
        Motivo = QString::fromUtf8(e.what());
        return tEstado::Rechazada;
    }
}

trResultadoImportacionMp3 tImportacionMp3::Leer_Directorio(const QString& Carpeta, const QString& Mascara) {
    trResultadoImportacionMp3 r;
    const QString extension = QFileInfo(Mascara).suffix();
    const QString carpeta = QDir::cleanPath(Carpeta);
    tCursorEspera cursor(Qt::WaitCursor);
    m_interpretes.clear();
    m_generos.clear();
    const QStringList ficheros = Ficheros_Carpeta(carpeta, extension);
    r.Ficheros = int(ficheros.size());
    if (ficheros.isEmpty()) {
        Avisar(QString(), QStringLiteral("There are no music files in the selected folder"), taAdvertencia);
        return r;
    }
    if (!Confirmar(QString(),
                   QStringLiteral("Do you want to add to the album the %1 songs contained in the selected folder?")
                       .arg(ficheros.size()),
                   true, taConfirmacion, tbSiNo))
        return r;
    r.Confirmada = true;

    m_titulos.clear();
    for (const tFila& f : m_modulo.DbBds->Conexion().Consultar(
             QStringLiteral("select sTitulo from BdMusicaCanciones where pAlbum = ?"), {m_album}))
        m_titulos.insert(f[0].toString().toCaseFolded());

    // One folder, one path row and one storage medium for every song.
    m_path = TFormEditarItem::Resolver_Path(carpeta);
    m_soporte = QVariant();
    const QString volumen = Identificador_Volumen(carpeta);
    if (!volumen.isEmpty()) {
        const QVariant v = m_modulo.DbBds->Conexion().Valor(
            QStringLiteral("select Id from BdSoportes where upper(sIdentificacion) = upper(?) order by Id"), {volumen});
        if (v.isValid() && !v.isNull()) m_soporte = v;
    }

    {
        m_canciones.DisableControls();
        struct tReactivar {
            tDataset& D;
            ~tReactivar() { D.EnableControls(); }
        } reactivar{m_canciones};
        std::unique_ptr<tIndicadorProgreso> progreso =
            Abrir_Progreso(tVentanaProgreso::General, QStringLiteral("Adding songs from a folder"),
                           QStringLiteral("Analyzing the %1 songs contained in this folder:\r\"%2\"")
                               .arg(ficheros.size())
                               .arg(QDir::toNativeSeparators(carpeta)));
        progreso->Limites(0, int(ficheros.size()));
        int i = 0;
        while (i < ficheros.size() && !r.Cancelada) {
            // One batch, one transaction: what is committed stays when the user cancels.
            tTransaccionBd lote(*m_modulo.DbBds);
            for (int n = 0; n < Tamano_Lote && i < ficheros.size(); ++n, ++i) {
                if (progreso->Cancelado()) {
                    r.Cancelada = true;
                    break;
                }
                const QString& nombre = ficheros.at(i);
                progreso->Paso(nombre, 1);
                QString motivo;
                switch (Anadir_Cancion_Mp3(QDir(carpeta).filePath(nombre), motivo)) {
                    case tEstado::Anadida:
                        ++r.Anadidas;
                        break;
                    case tEstado::Repetida:
                        ++r.Repetidas;
                        break;
                    case tEstado::Rechazada:
                        r.Rechazados.append({nombre, motivo});
                        break;
                }
            }
            lote.Commit();
        }
        if (!r.Cancelada && progreso->Cancelado()) r.Cancelada = true;
        if (!r.Cancelada) {
            progreso->Posicion(progreso->Maximo());
            // The full bar stays a moment, so the end of a short import is seen.
            const QDeadlineTimer fin(Pausa_Final_Ms);
            while (!fin.hasExpired()) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
    }
    if (m_canciones.Active()) m_canciones.Refresh();
    m_modulo.Actualizar_Num_Canciones(m_album);
    Ordenar(m_interpretes);
    Ordenar(m_generos);
    if (!m_interpretes.isEmpty() || !m_generos.isEmpty()) {
        tAdicionNombresMusica adicion(m_modulo);
        for (const QString& a : std::as_const(m_interpretes)) adicion.Anadir(a, 46, 0);
        for (const QString& g : std::as_const(m_generos)) adicion.Anadir(g, 45, 0);
    }
    Avisar(QString(), Resumen(r), r.Rechazados.isEmpty() ? taInformacion : taAdvertencia);
    return r;
}

QString tImportacionMp3::Resumen(const trResultadoImportacionMp3& R) {
    QString t = R.Anadidas == 1 ? QStringLiteral("1 song was added to the album.")
                                : QStringLiteral("%1 songs were added to the album.").arg(R.Anadidas);
    if (R.Repetidas > 0)
        t += QLatin1Char('\n') + (R.Repetidas == 1 ? QStringLiteral("1 song was already in the album.")
                                                   : QStringLiteral("%1 songs were already in the album.").arg(R.Repetidas));
    if (R.Cancelada) t += QLatin1Char('\n') + QStringLiteral("The import was cancelled.");
    if (!R.Rechazados.isEmpty()) {
        t += QLatin1Char('\n') + QStringLiteral("These files could not be added:");
        for (const trFicheroRechazado& f : R.Rechazados) t += QStringLiteral("\n%1: %2").arg(f.Nombre, f.Motivo);
    }
    return t;
}
