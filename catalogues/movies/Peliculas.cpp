// The movies module window.
#include "catalogues/movies/Peliculas.h"

#include "catalogues/common/DefinicionModulo.h"
#include "catalogues/movies/AgendaPeliculas.h"
#include "catalogues/movies/EditarPelicula.h"
#include "data/ModuloDatos.h"
#include "platform/db/Dataset.h"
#include "platform/db/Query.h"
#include "platform/db/Tabla.h"
#include "base/Configuracion.h"
#include "base/ListasFunciones.h"
#include "base/UtilTexto.h"
#include "shell/ListasImagenesComunes.h"

#include <QCloseEvent>

namespace {
// The twelve people fields in role order.
QStringList Campos_Roles() {
    QStringList r;
    // The order comes from the editor's own list, so a role's position means the same field in the
    // filters and in the editor.
    for (const char* c : TFormEditarPelicula::Campos_Personas()) r << QLatin1String(c);
    return r;
}

// Builds one of the two people slots. Both offer the same roles and people; they differ in name,
// bar, default role and the places in the settings block where the chosen role and person are
// kept.
tFiltroLookupModulo Personas(const QString& Nombre, int Barra, int Offset_Rol, int Offset_Persona, int Defecto) {
    tFiltroLookupModulo f;
    f.Nombre = Nombre;
    f.Campo = QStringLiteral("Id");
    f.Funcion_Lista = 39;
    f.Hint = QStringLiteral("Filtrar registros por el contenido de este campo");
    f.Hint_Suprimir = QStringLiteral("Suprimir el filtro de esta actividad");
    f.Barra = Barra;
    f.Offset_Bloque = Offset_Persona;
    f.Offset_Rol = Offset_Rol;
    QStringList roles;
    // These names must stay in the order of Campos_Personas, because a role's number selects both
    // its name here and its field in Campos_Rol.
    Texto_A_Lista(QStringLiteral("Director;Actor;Producer;Screenwriter;Musician;Photographer;Costume;Film editor;"
                                 "Art director;Special effects;Studio;Distributor"),
                  roles);
    f.Roles = roles;
    f.Campos_Rol = Campos_Roles();
    f.Rol_Defecto = Defecto;
    f.Tabla_Personas = QStringLiteral("BdAgendaPeliculas");
    // The filter counts roles from 1 and the people's role bits count from 0, so the actor, role 2
    // here, asks for activity 1 there.
    f.Condicion_Rol = [](int Rol) { return Condicion_Actividad(Rol - 1); };
    return f;
}
}  // namespace

QString TFormPeliculas::Campo_Actividad(int Rol) {
    const QStringList c = Campos_Roles();
    // Role 1 is index 0 of the list. A number outside 1 to 12 gives an empty name instead of an
    // index out of range.
    return Rol >= 1 && Rol <= c.size() ? c.at(Rol - 1) : QString();
}

// Gets its text from the same builder the window's filters use, by filling in only the first
// people slot, so this condition and the one the window applies cannot drift apart.
QString TFormPeliculas::Condicion_Todas_Actividades(const QString& Nombre) {
    tDefinicionModulo d = Definicion_Peliculas();
    tValoresFiltro v;
    // The three lists run parallel to d.Filtros: director slot, actor slot, genre. Only the first
    // slot has a key and a name; -1 leaves the others without a choice. Changing the order or
    // number of the filters means changing these lists too.
    v.Claves = {1, -1, -1};
    v.Nombres = {Nombre, QString(), QString()};
    // Role 0 stands for all activities, so the name is looked for in each people field and not
    // just in the director's, the slot's default.
    v.Roles = {0, -1, -1};
    return Condicion_Filtros(d, v, QDate::currentDate());
}

// Describes the whole window as data: filters, columns, information pages and places in the
// settings block. The order of some steps matters, because the shared helpers fill in parts that
// later lines replace.
tDefinicionModulo TFormPeliculas::Definicion_Peliculas() {
    tDefinicionModulo d;
    d.Clase = QStringLiteral("TFormPeliculas");
    d.Funcion = 3;
    d.Contexto_Ayuda = 34010;
    d.Accion_Modulo = QStringLiteral("AccPeliculas");
    d.Menu = QStringLiteral("&Películas");
    // Comes before the assignment of Crear_Hint below, which replaces a text set here; the other
    // way round the movie's own wording would be lost.
    Textos_Acciones_Modulo(d, QStringLiteral("película"), QStringLiteral("películas"), true);
    // The design's own wording of two of them.
    d.Crear_Hint = QStringLiteral("Añadir una nuevoa película");
    // Joined in this order: the director slot, the actor slot, the genre. The block keeps the
    // slots' roles at 5 and 13, their people at 9 and 17, the genre at 21.
    tFiltroLookupModulo genero = Filtro_Lookup_Modulo(QStringLiteral("Genero"), 40, QStringLiteral("Género "),
                                                      QStringLiteral("género"), 1, 21);
    genero.Hint = QStringLiteral("Filtrar registros por género de la película");
    // The genre is matched as text in this field, since a movie can hold several genres in it.
    genero.Campo_Texto = QStringLiteral("sGenero");
    // The last argument is the default role: 1 opens the first slot on directors, 2 opens the
    // second on actors.
    d.Filtros = {Personas(QStringLiteral("Director"), 1, 5, 9, 1), Personas(QStringLiteral("Actor"), 2, 13, 17, 2),
                 genero};
    d.Campo_Anio = QStringLiteral("Anio");
    d.Etiqueta_Titulo = QStringLiteral("Título ");
    // Never seen: no count, or 0 (a movie never saved through the editor has none).
    d.Estados_Propios = {
        {QStringLiteral("Movie seen"), QStringLiteral("VecesVista > 0")},
        {QStringLiteral("Movie not seen"), QStringLiteral("VecesVista = NULL or VecesVista = 0")},
    };
    // These continue the block after the genre at 21, in steps of 4: year 25, state 29, title 33.
    // A value moved here alone would overlap a neighbour or read another setting.
    d.Offset_Anio = 25;
    d.Offset_Estado = 29;
    d.Offset_Titulo = 33;
    // The offsets above count bytes from the start of this settings structure, which is handed
    // over as raw memory. The compiler does not check them against its members, so a change to its
    // layout needs the same change in the offsets.
    d.Bloque = reinterpret_cast<unsigned char*>(&Opciones.VentanaPeliculas);
    // The memo fields go in a list of their own, separate from the ordinary columns.
    d.Columnas = Columnas_Modulo_Items(
        QStringList{"Imagen", "sTitulo", "sTituloOriginal", "sCodigo", "pPropiedad", "sTipo", "Anio",
                    "DuracionMinutos", "sGenero", "sGrupo", "sPais", "sClasificacion", "sColor", "fOriginal",
                    "fVersionOriginal", "Puntuacion", "sDirector", "sProductor", "sGuion", "sMusica", "sFotografia",
                    "sVestuario", "sMontaje", "sDireccionArtistica", "sEfectosEspeciales", "sEstudio",
                    "sDistribuidora", "FechaVista", "VecesVista", "ValoracionNum", "sValoracion", "FechaCompra",
                    "PrecioCompra", "sCentroCompra", "sPropietario", "sFuente", "sWeb", "sTipoSoporte",
                    "sFormatoVideo", "sFormatoAudio", "NumDiscos", "NumCopias", "sIdioma", "sIdiomaOriginal",
                    "sIdiomas", "sSubtitulos"},
        QStringList{"mReparto", "mEtiqueta", "mSinopsis"});
    // The columns shown by default. fPrestado is not among the movie names passed above, as
    // lending is common to the item modules.
    d.Columnas_Visibles = QStringList{"Imagen",   "sTitulo",   "Anio",        "DuracionMinutos",
                                      "sGenero",  "sPais",     "Puntuacion",  "sDirector",
                                      "FechaCompra", "PrecioCompra", "ValoracionNum", "fPrestado"};
    d.Columnas_Centradas = QStringList{"Anio",       "DuracionMinutos", "NumDiscos",    "NumCopias",
                                       "Puntuacion", "ValoracionNum",   "VecesPrestado", "VecesVista"};
    // Each entry gives the text for false first and then for true: an fOriginal of false reads
    // "Copy", true reads "Original".
    d.Columnas_Booleanas = {
        {QStringLiteral("fOriginal"), int(tListaComun::Original), QStringLiteral("Copy"), QStringLiteral("Original")},
        {QStringLiteral("fVersionOriginal"), int(tListaComun::Boolean), QStringLiteral("No"), QStringLiteral("Yes")},
    };
    // mSinopsis is in none of these groups; it takes the place of the common description field at
    // the end of this method.
    d.Categorias = {
        {QStringLiteral("Movie"),
         {"sTitulo", "sTituloOriginal", "sCodigo", "pPropiedad", "sTipo", "Anio", "DuracionMinutos", "sGenero",
          "sGrupo", "sPais", "sClasificacion", "sColor", "fOriginal", "fVersionOriginal"}},
        {QStringLiteral("Artists"),
         {"sDirector", "mReparto", "sProductor", "sGuion", "sMusica", "sFotografia", "sVestuario", "sMontaje",
          "sDireccionArtistica", "sEfectosEspeciales", "sEstudio", "sDistribuidora"}},
        {QStringLiteral("Storage"),
         {"sTipoSoporte", "sFormatoVideo", "sFormatoAudio", "NumDiscos", "NumCopias", "mEtiqueta", "sIdioma",
          "sIdiomaOriginal", "sIdiomas", "sSubtitulos"}},
        {QStringLiteral("Additional"),
         {"sFuente", "sWeb", "Puntuacion", "sValoracion", "ValoracionNum", "VecesVista", "FechaVista"}},
        {QStringLiteral("Purchase"), {"FechaCompra", "PrecioCompra", "sCentroCompra", "sPropietario"}},
    };
    d.Campos_Info = {
        {QStringLiteral("Título"), "sTitulo"},
        {QStringLiteral("Título original"), "sTituloOriginal"},
        {QStringLiteral("Director"), "sDirector"},
        {QStringLiteral("Reparto"), "mReparto"},
        {QStringLiteral("Productor"), "sProductor"},
        {QStringLiteral("Guión"), "sGuion"},
        {QStringLiteral("Género"), "sGenero"},
        {QStringLiteral("Año"), "Anio"},
        {QStringLiteral("Duración (minutos)"), "DuracionMinutos"},
        {QStringLiteral("Nacionalidad"), "sPais"},
        {QStringLiteral("Música"), "sMusica"},
        {QStringLiteral("Fotografía"), "sFotografia"},
        {QStringLiteral("Vestuario"), "sVestuario"},
        {QStringLiteral("Montaje"), "sMontaje"},
        {QStringLiteral("Dirección artística"), "sDireccionArtistica"},
        {QStringLiteral("Efectos especiales"), "sEfectosEspeciales"},
        {QStringLiteral("Distribuidora"), "sDistribuidora"},
        {QStringLiteral("Estudio"), "sEstudio"},
        {QStringLiteral("Clasificación"), "sClasificacion"},
        {QStringLiteral("Puntuación"), "Puntuacion"},
        {QStringLiteral("Web"), "sWeb"},
        {QStringLiteral("Formato de vídeo"), "sFormatoVideo"},
    };
    // Has to be set before the loop at the end, which writes this name into the categories.
    d.Campo_Descripcion = QStringLiteral("mSinopsis");
    d.Titulo_Descripcion = QStringLiteral("Sinopsis");
    d.Campo_Web = QStringLiteral("sWeb");
    d.Hint_Web = QStringLiteral("Visitar la página web de la película");
    // Runs before the loop below, so that an mDescripcion it adds to the categories is replaced as
    // well.
    Completar_Definicion_Items(d);
    // A movie's description is its synopsis.
    for (tCategoriaModulo& c : d.Categorias)
        for (QString& f : c.Campos)
            if (f == QLatin1String("mDescripcion")) f = d.Campo_Descripcion;
    return d;
}

TFormPeliculas::TFormPeliculas(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormModuloLista(Propietario, Definicion_Con_Funcion(Definicion_Peliculas, Funcion), Imagen, Modal) {
    // Called from this constructor's body, when the object is already a TFormPeliculas; from the
    // base constructor a virtual call would not reach an override of this class.
    Preparar_Modulo();
}

void TFormPeliculas::closeEvent(QCloseEvent* E) {
    TFormModuloLista::closeEvent(E);
    // The genres and the people the editor's pickers listed are read afresh next time.
    if (FormModuloDatos) {
        // The cast gives both entries the type tDataset*, which the braced list needs to have a
        // single element type.
        for (tDataset* t : {FormModuloDatos->Dataset_De_Funcion(40),
                            static_cast<tDataset*>(FormModuloDatos->TblLuAgendaPeliculas)})
            try {
                // A table that is missing or already closed is skipped. The try is inside the
                // loop, so a failure on the genres still lets the people be closed, and no
                // exception leaves the event handler.
                if (t && t->Active()) t->Close();
            } catch (const std::exception& e) {
                qWarning("movies window: %s", e.what());
            }
    }
}

void Registrar_Peliculas() {
    // The number must match d.Funcion in Definicion_Peliculas.
    Registrar_Ventana_Modulo<TFormPeliculas>(3);
    // One call registers both the window and its editor, so the list's record commands have an
    // editor to open.
    Registrar_Editor_Peliculas();
}
