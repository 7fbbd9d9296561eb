// The data module's work on many records at once: the songs of an album, and the fixed rows the
// program writes on its first run and for data older than 1.70. Deleting what a list shows is
// the list's own command (shell/BorrarDisponibles.h).
#include "data/CarpetasTrabajo.h"
#include "data/EstructuraBd.h"
#include "data/RegistrosBd.h"
#include "data/ServidorMultiusuario.h"
#include "data/ModDatosAux.h"
#include "data/ModuloDatos.h"
#include "data/ParamBd.h"
#include "data/RefrescoBd.h"
#include "data/TextoSql.h"
#include "platform/db/Campo.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ExcepcionBd.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "platform/db/TransaccionBd.h"
#include "base/Avisos.h"
#include "base/Configuracion.h"
#include "base/UsuarioActual.h"
#include "base/Cursores.h"

#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTimer>
#include <utility>

Q_LOGGING_CATEGORY(lcOperacionesRegistros, "tevo.db.records", QtWarningMsg)


void TFormModuloDatos::Actualizar_Num_Canciones(qint64 Album) {
    if (Album <= 0) return;
    tCursorEspera cursor(Qt::BusyCursor);
    if (DbBds->Conexion().Valor(QStringLiteral("select count(*) from BdMusica where Id = ?"), {Album}).toLongLong() != 1)
        return;
    DbBds->Ejecutar_Sql(
        QStringLiteral("update BdMusica set NumCanciones = (select count(*) from BdMusicaCanciones where pAlbum = ?) "
                       "where Id = ?"),
        {Album, Album});
}

namespace {
void Recorrer_Canciones(TFormModuloDatos& M, qint64 Album, bool Borrar) {
    if (Album <= 0) return;
    tCursorEspera cursor(Qt::BusyCursor);
    tDataset& t = *M.TblMusicaCancionesAlbum;
    // The songs table is the album editor's list: its filter, record, handlers and controls come
    // back as they were, whatever happens here.
    tParamBd estado(t);
    t.DisableControls();
    t.AfterScroll = nullptr;
    t.SetFilter(QStringLiteral("pAlbum = %1").arg(Album));
    t.SetFiltered(true);
    if (!t.Active()) t.Open();
    tTransaccionBd transaccion(*M.DbBds);
    if (Borrar) {
        t.First();
        while (!t.IsEmpty()) t.Delete();
    } else {
        for (qint64 k : Claves_Registros(t)) {
            if (!t.Locate(QStringLiteral("Id"), {k})) continue;
            t.Edit();
            t.FieldByName(QStringLiteral("pAlbum")).Clear();
            t.Post();
        }
    }
    transaccion.Commit();
    estado.Restaurar();
}
}  // namespace

void TFormModuloDatos::Borrar_Canciones_Album(qint64 Album) { Recorrer_Canciones(*this, Album, true); }

void TFormModuloDatos::Desvincular_Canciones_Album(qint64 Album) { Recorrer_Canciones(*this, Album, false); }

bool TFormModuloDatos::Preparar_Primer_Uso() {
    if (Opciones.iNumEjecuciones != 1) return false;
    Escribir_Registros_Primer_Uso();
    return true;
}

void TFormModuloDatos::Escribir_Registros_Primer_Uso() {
    if (!DbBds->Connected()) return;
    try {
        Escribir_Tablas_Fijas(DbBds->Conexion());
    } catch (const std::exception& e) {
        qCWarning(lcOperacionesRegistros) << "first-run rows of the fixed lists not written:" << e.what();
    }
}

const QStringList& TFormModuloDatos::Generos_Musica() {
    static const QStringList g{
    "Acapella", "Acid", "Acid Jazz", "Acid Punk", "Acoustic", "Alternative", "AlternRock", "Ambient", "Anime",
    "Avantgarde", "Ballad", "Bass", "Beat", "Bebob", "Big Band", "Black Metal", "Bluegrass", "Blues",
    "Booty Bass", "BritPop", "Cabaret", "Celtic", "Chamber Music", "Chanson", "Chorus",
    "Christian Gangsta Rap", "Christian Rap", "Christian Rock", "Classic Rock", "Classical", "Club",
    "Club-House", "Comedy", "Contemporary Christian", "Country", "Crossover", "Cult", "Dance", "Dance Hall",
    "Darkwave", "Death Metal", "Disco", "Dream", "Drum & Bass", "Drum Solo", "Duet", "Easy Listening",
    "Electronic", "Ethnic", "Euro-House", "Euro-Techno", "Eurodance", "Fast Fusion", "Folk", "Folk-Rock",
    "Folklore", "Freestyle", "Funk", "Fusion", "Game", "Gangsta", "Goa", "Gospel", "Gothic", "Gothic Rock",
    "Grunge", "Hard Rock", "Hardcore", "Heavy Metal", "Hip-Hop", "House", "Humour", "Indie", "Industrial",
    "Instrumental", "Instrumental Pop", "Instrumental Rock", "Jazz", "Jazz+Funk", "Jpop", "Jungle", "Latin",
    "Lo-Fi", "Meditative", "Merengue", "Metal", "Musical", "National Folk", "Native American", "Negerpunk",
    "New Age", "New Wave", "Noise", "Oldies", "Opera", "Other", "Polka", "Polsk Punk", "Pop", "Pop-Folk",
    "Pop/Funk", "Porn Groove", "Power Ballad", "Pranks", "Primus", "Progressive Rock", "Psychadelic",
    "Psychedelic Rock", "Punk", "Punk Rock", "R&B", "Rap", "Rave", "Reggae", "Retro", "Revival",
    "Rhythmic Soul", "Rock", "Rock & Roll", "Salsa", "Samba", "Satire", "Showtunes", "Ska", "Slow Jam",
    "Slow Rock", "Sonata", "Soul", "Sound Clip", "Soundtrack", "Southern Rock", "Space", "Speech", "Swing",
    "Symphonic Rock", "Symphony", "Synthpop", "Tango", "Techno", "Techno-Industrial", "Terror", "Top 40",
    "Trailer", "Trance", "Trash Metal", "Tribal", "Trip-Hop", "Vocal",
    };
    return g;
}

void TFormModuloDatos::Actualizar_Datos_Version_170() {
    tCursorEspera cursor(Qt::BusyCursor);
    // One row at a time: a row the engine refuses (a name already there under the unique name
    // index, whatever its case) is cancelled and the next one follows.
    auto anadir = [](tDataset& D, int Funcion, const QString& Nombre) {
        try {
            D.Append();
            if (Funcion) D.FieldByName(QStringLiteral("pFuncion")).SetValue(Funcion);
            D.FieldByName(QStringLiteral("sNombre")).SetValue(Nombre);
            D.Post();
        } catch (const std::exception& e) {
            qCInfo(lcOperacionesRegistros) << "row" << Nombre << "not added:" << e.what();
            try {
                D.Cancel();
            } catch (...) {
            }
        }
    };
    auto con_abierto = [](tDataset& D, const std::function<void()>& Trabajo) {
        const bool abierto = D.Active();
        if (!abierto) D.Open();
        auto cerrar = qScopeGuard([&] {
            if (!abierto) D.Close();
        });
        Trabajo();
    };
    con_abierto(*TblTipoSoporte, [&] {
        // English names, as every list the program ships: "Vinyl" is also a basic storage type,
        // which the unique name index keeps from being added twice.
        for (const char* n : {"CD Audio", "DVD Audio", "Maxi CD", "Mini Disc", "Long Play", "Cassette", "Vinyl", "MP3"})
            anadir(*TblTipoSoporte, 0, QString::fromUtf8(n));
    });
    if (!m_aux) return;
    const std::pair<tTabla*, std::pair<int, QStringList>> listas[] = {
        {m_aux->TblGruposMusica,
         {22,
          {QStringLiteral("Classical music"), QStringLiteral("Easy listening"), QStringLiteral("Relaxing music"),
           QStringLiteral("My favorite music")}}},
        {m_aux->TblTiposMusica,
         {44,
          {QStringLiteral("Full album"), QStringLiteral("Demo"), QStringLiteral("Mix"), QStringLiteral("Compilation"),
           QStringLiteral("Single"), QStringLiteral("Greatest hits"), QStringLiteral("Live concert")}}},
        {m_aux->TblEstilosMusica, {45, Generos_Musica()}},
    };
    for (const auto& [vista, filas] : listas) {
        if (!vista) continue;
        con_abierto(*vista, [&, v = vista, f = filas] {
            // A list the user has started is the user's: only an empty one is filled.
            if (!v->IsEmpty()) return;
            for (const QString& n : f.second) anadir(*v, f.first, n);
        });
    }
}
