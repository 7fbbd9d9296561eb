// The tracks of a CD entry written as songs.
#include "catalogues/music/PistasCDDB.h"

#include "data/ModuloDatos.h"
#include "platform/db/BaseDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/db/TransaccionBd.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"
#include "base/UtilTexto.h"

#include <QTime>

// Turns the track list of a CD entry into rows of an album's songs dataset, inside a single
// transaction. Each track's text is split into person and title, the title is cut to 75, and that
// cut title decides whether the track is skipped, edited over an existing row or appended. The
// first failure cancels the row, rolls everything back and leaves as tErrorPista. The persons
// stored on the way are returned instead of being added to other tables here.
void Separar_Pista(const QString& Texto, QString& Persona, QString& Titulo) {
    const int i = Texto.indexOf(QLatin1String(" / "));
    if (i < 0) {
        Persona.clear();
        Titulo = Texto.trimmed();
        return;
    }
    Persona = Texto.left(i).trimmed();
    Titulo = Texto.mid(i + 3).trimmed();
}

// Maximo counts UTF-16 units: with 75 and a pair at positions 74 and 75, the result has 74 units.
QString Cortar_Texto(const QString& Texto, int Maximo) {
    if (Texto.size() <= Maximo) return Texto;
    int n = Maximo;
    // A surrogate pair stays whole: the cut goes before its first half.
    if (n > 0 && Texto.at(n - 1).isHighSurrogate()) --n;
    return Texto.left(n);
}

tErrorPista::tErrorPista(int Numero, const QString& Texto, const QString& Motivo)
    : std::runtime_error(QStringLiteral("Track %1 (\"%2\") could not be saved: %3")
                             .arg(Numero)
                             .arg(Texto, Motivo)
                             .toStdString()),
      Pista(Numero),
      Titulo(Texto) {}

QStringList Escribir_Pistas_CDDB(TFormModuloDatos& M, tDataset& Canciones, const trInfoAlbum& Info,
                                 const trDatosAlbumPistas& Album, int Tipo_Artistas, bool Modificar) {
    const QString campo_persona = Tipo_Artistas == 1   ? QStringLiteral("sInterprete")
                                  : Tipo_Artistas == 2 ? QStringLiteral("sCompositor")
                                                       : QString();
    QStringList personas;
    bool anio_ok = false;
    // The whole text must be a number: "1998" is stored, while "1998/99" leaves anio_ok false and
    // the song's year is cleared.
    const int anio = Album.Anio.trimmed().toInt(&anio_ok);
    Canciones.DisableControls();
    // Enables the controls again on return and on a throw alike. Being declared before the
    // transaction it is destroyed after it, so the display wakes only once the rows' fate is
    // settled.
    struct tReactivar {
        tDataset& D;
        ~tReactivar() { D.EnableControls(); }
    } reactivar{Canciones};
    tTransaccionBd transaccion(*M.DbBds);
    for (int i = 0; i < Info.Pistas.size(); ++i) {
        QString persona, titulo;
        Separar_Pista(Info.Pistas.at(i).Titulo, persona, titulo);
        titulo = Cortar_Texto(titulo, 75);
        try {
            // The search uses the cut title, since that is the form stored. An empty title is
            // never searched for, so an untitled track is appended even when Modificar is set.
            const bool hallada = !titulo.isEmpty() &&
                                 Canciones.Locate(QStringLiteral("sTitulo"), {titulo}, loCaseInsensitive);
            if (hallada && !Modificar) continue;
            if (hallada) {
                Canciones.Edit();
            } else {
                Canciones.Append();
                if (Es_Multiusuario()) Canciones.FieldByName(QStringLiteral("pUsuario")).SetValue(Id_Usuario_Actual);
            }
            Canciones.FieldByName(QStringLiteral("pAlbum")).SetValue(Album.Album);
            // The number is the place on the CD, skipped tracks counted: if the second is skipped,
            // the third still gets 3.
            Canciones.FieldByName(QStringLiteral("Pista")).SetValue(i + 1);
            Canciones.FieldByName(QStringLiteral("sTitulo")).SetValue(titulo);
            if (anio_ok)
                Canciones.FieldByName(QStringLiteral("Anio")).SetValue(anio);
            else
                Canciones.FieldByName(QStringLiteral("Anio")).Clear();
            // A QTime wraps at midnight, so the length is held to 0..86399: 215 seconds give
            // 0:03:35, and a negative length gives zero.
            Canciones.FieldByName(QStringLiteral("Duracion"))
                .SetValue(QTime(0, 0).addSecs(qBound(0, Info.Pistas.at(i).Segundos, 86399)));
            Canciones.FieldByName(QStringLiteral("sEstilo")).SetValue(Cortar_Texto(Album.Estilo, 75));
            const QString interprete = Cortar_Texto(Album.Interprete, 150);
            // With sCompositor the song keeps the album's artist beside the person; with
            // sInterprete the person takes the artist's place. With Tipo_Artistas 0 the person is
            // dropped from the title and stored nowhere.
            if (!persona.isEmpty() && !campo_persona.isEmpty()) {
                if (campo_persona != QLatin1String("sInterprete"))
                    Canciones.FieldByName(QStringLiteral("sInterprete")).SetValue(interprete);
                Canciones.FieldByName(campo_persona).SetValue(Cortar_Texto(persona, 75));
                personas << persona;
            } else {
                Canciones.FieldByName(QStringLiteral("sInterprete")).SetValue(interprete);
            }
            Canciones.Post();
        } catch (const std::exception& e) {
            // The pending row is dropped first, so that the dataset is out of edit state before
            // the rollback and the refresh.
            if (Canciones.State() == dsEdit || Canciones.State() == dsInsert) Canciones.Cancel();
            transaccion.Rollback();
            // The table shows what stands again: none of this CD's rows.
            try {
                // A failing refresh is swallowed so that the caller still receives the track's own
                // error.
                Canciones.Refresh();
            } catch (...) {
            }
            throw tErrorPista(i + 1, titulo, QString::fromUtf8(e.what()));
        }
    }
    transaccion.Commit();
    return personas;
}
