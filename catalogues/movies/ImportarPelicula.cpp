// The import of a looked-up movie into the movie editor.
#include "catalogues/movies/ImportarPelicula.h"

#include "catalogues/common/DatoInternet.h"
#include "catalogues/movies/EditarPelicula.h"
#include "data/ModuloDatos.h"
#include "platform/db/Campo.h"
#include "platform/db/Dataset.h"
#include "platform/dbctrls/DBEdit.h"
#include "platform/dbctrls/DBLookupComboBox.h"
#include "platform/dbctrls/DBMemo.h"
#include "platform/dbctrls/Imagen.h"
#include "platform/dbctrls/ImagenJpeg.h"
#include "base/Cursores.h"
#include "base/Excepciones.h"

#include <QLabel>
#include <QLocale>
#include <QPalette>
#include <QToolButton>
#include <QUrl>

namespace {
// Recortar_Lista splits and rejoins with exactly this text, comma and space, so a comma without
// the space stays inside one element.
const QString kSeparador = QStringLiteral(", ");

// Cut to at most Tamanio UTF-16 units without splitting a surrogate pair.
QString Cortar(const QString& Texto, int Tamanio) {
    // Sizes count UTF-16 units. When the last unit kept would be the first half of a surrogate
    // pair, one unit less is kept: a cut to 5 that would split an emoji gives 4.
    if (Texto.size() <= Tamanio) return Texto;
    int n = Tamanio;
    if (n > 0 && Texto.at(n - 1).isHighSurrogate()) --n;
    return Texto.left(n);
}

void Pintar(QWidget* W, const QColor& C) {
    // Qt draws an edit's text with Text, a label's with WindowText and a button's with ButtonText,
    // so setting the three roles lets one function mark whichever control was changed.
    QPalette p = W->palette();
    p.setColor(QPalette::Text, C);
    p.setColor(QPalette::WindowText, C);
    p.setColor(QPalette::ButtonText, C);
    W->setPalette(p);
}

// An edit's value: cut at its separators to the field's size first.
void Dato(tDBEdit* Edit, QString Valor, bool O) {
    // A detail the look-up did not bring leaves the field as it is, even when O allows
    // overwriting.
    if (!Edit || Valor.isEmpty()) return;
    if (tCampo* c = Edit->Field(); c && c->DataType == tTipoCampo::String && c->Size > 0 && Valor.size() > c->Size)
        Valor = Recortar_Lista(Valor, c->Size);
    Asignar_Dato_Internet(Edit, Valor, O);
}

// A number into a numeric field: read with either decimal separator (the service writes the
// user's, a user may have typed either), stored as a number whatever type the field reports, so
// "7,5" never reaches a numeric column as text.
void Dato_Numero(tDBEdit* Edit, QString Valor, bool O, bool Entero) {
    tCampo* c = Edit ? Edit->Field() : nullptr;
    Valor = Valor.trimmed();
    if (!c || Valor.isEmpty()) return;
    // An empty field is filled whatever O says; a filled one is touched only with O. The flag also
    // picks the colour of the mark, so it is taken before the value changes.
    const bool vacio = c->IsNull() || c->AsString().isEmpty();
    if (!vacio && !O) return;
    bool ok = false;
    QVariant v;
    if (Entero) {
        // Text that is not a whole number, such as "7,5", fails here and is dropped at the ok test
        // below, with the field untouched.
        const qint64 n = Valor.toLongLong(&ok);
        v = n;
        // The same number again is no change, so neither the field nor its colour is touched.
        if (ok && !vacio && c->AsInteger() == n) return;
    } else {
        const int coma = Valor.indexOf(QLatin1Char(','));
        // A comma without a point is taken as the decimal separator: "7,5" becomes "7.5", which
        // the C locale reads as 7.5 whatever the user's regional settings are.
        if (coma >= 0 && !Valor.contains(QLatin1Char('.'))) Valor[coma] = QLatin1Char('.');
        const double d = QLocale::c().toDouble(Valor, &ok);
        v = d;
        if (ok && !vacio && c->AsFloat() == d) return;
    }
    if (!ok) return;
    Pintar(Edit, Color_Dato_Internet(vacio));
    c->SetValue(v);
}

// Gives null when the editor has no edit of that name; Dato accepts that and does nothing.
tDBEdit* Edit(TFormEditarPelicula& E, const char* Nombre) { return E.findChild<tDBEdit*>(QLatin1String(Nombre)); }
}  // namespace

// Elements are added whole while the joined text fits. "Drama, Comedia, Terror" with size 16:
// "Drama" takes 5, adding ", Comedia" gives 14, adding ", Terror" would give 22, so the result is
// "Drama, Comedia". The first element that does not fit ends the list; a shorter one after it is
// not tried.
QString Recortar_Lista(const QString& Valor, int Tamanio) {
    if (Tamanio <= 0) return QString();
    const int primera = Valor.indexOf(kSeparador);
    if (primera < 0) return Cortar(Valor, Tamanio);
    QString r = Valor.left(primera);
    // A first element that already fills the field leaves no room for a separator, so it is
    // returned alone.
    if (r.size() >= Tamanio) return Cortar(r, Tamanio);
    int desde = primera + kSeparador.size();
    while (desde <= Valor.size() && r.size() < Tamanio) {
        const int siguiente = Valor.indexOf(kSeparador, desde);
        const QString elemento = siguiente < 0 ? Valor.mid(desde) : Valor.mid(desde, siguiente - desde);
        if (r.size() + kSeparador.size() + elemento.size() > Tamanio) break;
        r += kSeparador + elemento;
        if (siguiente < 0) break;
        desde = siguiente + kSeparador.size();
    }
    return r;
}

bool Es_Web_Conocida(const QString& Direccion, const QString& Web_Base) {
    QUrl u = QUrl::fromUserInput(Direccion.trimmed());
    const QString host = u.host().toLower();
    if (host.isEmpty()) return false;
    const QString propio = QUrl(Web_Base).host().toLower();
    // Movie-data sites a catalogue holds addresses from: their pages are replaced by the movie
    // database's page of the same movie.
    static const char* const conocidos[] = {"themoviedb.org", "imdb.com", "filmaffinity.com", "rottentomatoes.com",
                                            "letterboxd.com", "allocine.fr", "trakt.tv"};
    const auto en = [&host](const QString& Dominio) {
        // The dot before the domain matters: "m.imdb.com" matches "imdb.com", while "notimdb.com"
        // does not.
        return !Dominio.isEmpty() && (host == Dominio || host.endsWith(QLatin1Char('.') + Dominio));
    };
    if (en(propio)) return true;
    for (const char* c : conocidos)
        if (en(QLatin1String(c))) return true;
    return false;
}

void Importar_Clasificacion(TFormEditarPelicula& E, const QString& C, bool O) {
    tDataset* d = E.Dataset();
    tDBLookupComboBox* combo = E.luClasificacion;
    if (C.isEmpty() || !d || !combo || !FormModuloDatos) return;
    tCampo& campo = d->FieldByName(QStringLiteral("pClasificacion"));
    if (!O && !campo.IsNull()) return;
    tDataset* lista = FormModuloDatos->Dataset_De_Funcion(43);
    if (!lista) return;
    try {
        if (!lista->Active()) lista->Open();
        // Locate also moves the list to the row it finds, and the Id is read from that row below.
        if (!lista->Locate(QStringLiteral("sNombre"), {C}, loCaseInsensitive)) {
            // A failure between Append and Post cancels the pending row, so the shared list is not
            // left in insert state.
            try {
                lista->Append();
                // The new row carries the same function number that selected the list.
                lista->FieldByName(QStringLiteral("pFuncion")).SetValue(43);
                lista->FieldByName(QStringLiteral("sNombre")).SetValue(C.left(75));
                lista->Post();
            } catch (const std::exception&) {
                // A certification that cannot be added is not imported; nothing to tell.
                if (lista->State() == dsInsert) lista->Cancel();
                return;
            }
            // The stored name was cut to 75 units, so the row is looked for by the cut name.
            if (!lista->Locate(QStringLiteral("sNombre"), {C.left(75)}, loCaseInsensitive)) return;
        }
        const QVariant id = lista->FieldByName(QStringLiteral("Id")).Value();
        // The record already has this certification: without a change there is no colour mark.
        if (!campo.IsNull() && campo.Value() == id) return;
        Pintar(combo, Color_Dato_Internet(campo.IsNull()));
        campo.SetValue(id);
        combo->SetKeyValue(id);
    } catch (const std::exception&) {
        // Silent, as the import's other fields stand.
    }
}

void Guardar_Imagen_Importada(tDataset& D, const QByteArray& Caratula, bool Reducir, tImagen* Imagen, QLabel* Etiqueta) {
    // Decoding comes before the field is written, so an exception from it leaves the record's
    // picture as it was.
    const QImage imagen = Decodificar_Imagen(Caratula);
    const QByteArray guardar = !Reducir && Es_Jpeg(Caratula) ? Caratula : Codificar_Jpeg(imagen, CALIDAD_JPEG_CAMPO);
    D.FieldByName(QStringLiteral("Imagen")).SetValue(guardar);
    if (Etiqueta) Etiqueta->setText(QStringLiteral("  ") + QStringLiteral("Image size: %1 bytes").arg(guardar.size()));
    if (Imagen) Imagen->SetImagen(imagen);
}

void Importar_Datos_Internet(TFormEditarPelicula& E, const trImportacionPelicula& Datos) {
    tDataset* d = E.Dataset();
    // The import only changes a record that is already being edited or inserted; in another state
    // it does nothing.
    if (!d || (d->State() != dsEdit && d->State() != dsInsert)) return;
    tCursorEspera cursor;
    const bool O = Datos.Modificar_Campos;
    const trDetallesTmdb& x = Datos.Detalles;
    Dato(E.edTitulo, x.Titulo, O);
    Dato(E.edTituloOriginal, x.TituloOriginal, O);
    if (x.Anio != QLatin1String("????")) Dato_Numero(E.edAnio, x.Anio, O, true);
    Dato(E.edGenero, x.Genero, O);
    Dato(E.edPais, x.Nacionalidad, O);
    Dato_Numero(E.edDuracion, x.Duracion, O, true);
    Dato_Numero(E.edPuntuacion, x.Puntuacion, O, false);
    // The rating is kept with one decimal, also one that was not replaced.
    if (tCampo* p = E.edPuntuacion ? E.edPuntuacion->Field() : nullptr; p && !p->IsNull()) {
        // Rounded through tenths: 7.25 gives 72.5, then 73, then 7.3. The value is written back
        // only if rounding changed it or it is not held as a double, which avoids a needless
        // change to the record.
        const double v = qRound(p->AsFloat() * 10.0) / 10.0;
        if (v != p->AsFloat() || p->Value().typeId() != QMetaType::Double) p->SetValue(v);
    }
    Importar_Clasificacion(E, x.Clasificacion, O);
    Asignar_Memo_Internet(E.mSinopsis, x.Sinopsis, O);
    // These edits are reached by object name, so renaming one in the editor would silently drop
    // its detail from the import.
    Dato(Edit(E, "edDirector"), x.Director, O);
    Asignar_Memo_Internet(E.mReparto, x.Reparto, O);
    Dato(Edit(E, "edProductor"), x.Productor, O);
    Dato(Edit(E, "edGuion"), x.Guion, O);
    Dato(Edit(E, "edMusica"), x.Musica, O);
    Dato(Edit(E, "edFotografia"), x.Fotografia, O);
    Dato(Edit(E, "edVestuario"), x.Vestuario, O);
    Dato(Edit(E, "edMontaje"), x.Montaje, O);
    Dato(Edit(E, "edDirectorArtistico"), x.DireccionArtistica, O);
    Dato(Edit(E, "edEfectosEspeciales"), x.EfectosEspeciales, O);
    Dato(Edit(E, "edEstudio"), x.Estudio, O);
    Dato(Edit(E, "edDistribuidora"), x.Distribuidora, O);
    // An address on another host is the user's own choice and stays, even when overwriting was
    // chosen.
    if (E.edWeb && (E.edWeb->text().trimmed().isEmpty() || Es_Web_Conocida(E.edWeb->text(), Datos.Web_Base)))
        Dato(E.edWeb, Datos.Web_Pelicula, O);

    // The cover.
    if (!Datos.Descargar_Imagen || !Datos.Hay_Caratula || Datos.Caratula.isEmpty()) return;
    tCampo& imagen = d->FieldByName(QStringLiteral("Imagen"));
    if (!O && !imagen.IsNull()) return;
    // Label text and null state are taken before the picture is stored: the first tells afterwards
    // whether the size shown changed, the second picks the colour for a filled or a replaced
    // picture.
    const QString antes = E.LblNumBytesImg ? E.LblNumBytesImg->text() : QString();
    const bool nula = imagen.IsNull();
    try {
        Guardar_Imagen_Importada(*d, Datos.Caratula, Datos.Reducir_Imagen, E.Imagen, E.LblNumBytesImg);
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QStringLiteral("Error reading a picture"));
    }
    E.Actualizar_Boton_Aceptar();
    // Asks the field again instead of assuming success, because the import above may have failed
    // and left it null.
    if (E.BtnLimpiarImg) E.BtnLimpiarImg->setEnabled(!imagen.IsNull());
    if (E.LblNumBytesImg && E.LblNumBytesImg->text() != antes) Pintar(E.LblNumBytesImg, Color_Dato_Internet(nula));
}
