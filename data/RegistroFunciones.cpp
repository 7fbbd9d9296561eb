// The function registry of the data module: which dataset, data source, title field and default
// order belong to each function number, and which fields of a dataset the user is never offered.
#include "data/ModDatosAux.h"
#include "data/ModuloDatos.h"
#include "platform/db/FuenteDatos.h"
#include "base/UtilTexto.h"

#include <QSet>
#include <QStringList>

namespace {

// Maps function numbers 1 to 49 to the names of a dataset and a data source, and derives the title
// field and default sort order from the number. The forward lookups find the table row through
// Funcion, then resolve its name in this module first and in the auxiliary module second. The
// reverse lookup has no table of its own: it resolves one number after another and compares
// pointers. Campo_Interno works apart from the numbers, by dataset name and field name.
struct tFuncion {
    quint8 Numero;
    const char* Dataset;
    const char* Fuente;
};

// Functions 6, 9, 19-23, 25, 27, 35, 37, 38 and 40-45 are views of the auxiliary module; every
// other dataset is the main module's.
const tFuncion kFunciones[] = {
    {1, "QryLibros", "DsLibros"},
    {2, "QryRevistas", "DsRevistas"},
    {3, "QryPeliculas", "DsPeliculas"},
    {4, "QryMusica", "DsMusica"},
    {5, "QryProgramas", "DsProgramas"},
    {6, "TblEditoriales", "DsEditoriales"},
    {7, "TblFormatos", "DsFormatos"},
    {8, "TblColecciones", "DsColecciones"},
    {9, "TblAutores", "DsAutores"},
    {10, "TblMaterias", "DsMaterias"},
    {11, "TblTemas", "DsTemas"},
    {12, "TblIdiomas", "DsIdiomas"},
    {13, "TblNiveles", "DsNiveles"},
    {14, "TblValoraciones", "DsValoraciones"},
    {15, "TblUbicaciones", "DsUbicaciones"},
    {16, "TblTiposFichero", "DsTiposFichero"},
    {17, "TblTipoSoporte", "DsTipoSoporte"},
    {18, "TblSoportes", "DsSoportes"},
    {19, "TblGruposLibros", "DsGruposLibros"},
    {20, "TblGruposRevistas", "DsGruposRevistas"},
    {21, "TblGruposPeliculas", "DsGruposPeliculas"},
    {22, "TblGruposMusica", "DsGruposMusica"},
    {23, "TblGruposProgramas", "DsGruposProgramas"},
    {24, "TblEncuadernacion", "DsEncuadernacion"},
    {25, "TblContactos", "DsContactos"},
    {26, "TblPaises", "DsPaises"},
    {27, "TblCentrosCompra", "DsCentrosCompra"},
    {28, "TblPrestamos", "DsPrestamos"},
    {29, "TblFunciones", "DsFunciones"},
    {30, "TblTipoRevista", "DsTipoRevista"},
    {31, "TblArticulos", "DsArticulos"},
    {32, "TblMeses", "DsMeses"},
    {33, "TblPlataformas", "DsPlataformas"},
    {34, "TblTipoPrograma", "DsTipoPrograma"},
    {35, "TblFabricantes", "DsFabricantes"},
    {36, "TblTipoLicencia", "DsTipoLicencia"},
    {37, "TblFormatosVideo", "DsFormatosVideo"},
    {38, "TblFormatosAudio", "DsFormatosAudio"},
    {39, "QryAgendaPeliculas", "DsAgendaPeliculas"},
    {40, "TblGenerosPeliculas", "DsGenerosPeliculas"},
    {41, "TblTiposPeliculas", "DsTiposPeliculas"},
    {42, "TblColorPeliculas", "DsColorPeliculas"},
    {43, "TblClasificacionPeliculas", "DsClasificacionPeliculas"},
    {44, "TblTiposMusica", "DsTiposMusica"},
    {45, "TblEstilosMusica", "DsEstilosMusica"},
    {46, "QryAgendaMusica", "DsAgendaMusica"},
    {47, "TblColeccionesMusica", "DsColeccionesMusica"},
    {48, "QryMusicaCanciones", "DsMusicaCanciones"},
    {49, "TblMusicaCancionesAlbum", "DsMusicaCancionesAlbum"},
};

// The row is found by position, so kFunciones must stay in number order without gaps, row n at
// index n - 1; a new last row also means raising the 49 here and in Funcion_De_Dataset. The top
// bit is dropped first: 131 is read as 3 and gives the QryPeliculas row, while 0 and 128 both come
// out as 0 and give nullptr.
const tFuncion* Funcion(quint8 Numero) {
    const quint8 n = Numero & 0x7F;
    if (n < 1 || n > 49) return nullptr;
    return &kFunciones[n - 1];
}

// The fields the find dialog never offers, by dataset, upper-cased.
struct tInternos {
    // Compared with the dataset's name case and all, so they are written just as the datasets
    // carry them.
    QStringList Datasets;
    QStringList Campos;
};

// Built on the first call and kept from then on. Campo_Interno stops at the first group that names
// the dataset, so a dataset belongs in one group only: a second group with the same name would not
// be read.
const std::vector<tInternos>& Campos_Internos() {
    static const std::vector<tInternos> t = {
        {{"TblTiposFichero"}, {"SEXTENSIONESSTR"}},
        {{"TblSoportes"}, {"PTIPOSOPORTE", "PUBICACION"}},
        {{"TblGruposLibros", "TblGruposRevistas", "TblGruposPeliculas", "TblGruposMusica", "TblGruposProgramas"},
         {"PFUNCION"}},
        {{"TblContactos", "TblCentrosCompra", "TblEditoriales", "TblAutores"}, {"PFUNCION", "PPAIS"}},
        {{"TblColecciones"}, {"PEDITORIAL"}},
        {{"TblUbicaciones"}, {"PPADRE", "MCODIGOID"}},
        {{"TblTemas"}, {"PMATERIA"}},
        {{"TblPrestamos"}, {"PPRESTADOA", "PFUNCION", "PREGISTRO"}},
        {{"TblTipoRevista"},
         {"PEDITORIAL", "PMATERIA", "PTEMA", "PFORMATO", "PNIVEL", "PGRUPO", "PVALORACION", "PIDIOMA", "PCENTROCOMPRA",
          "PDIRECTOR"}},
        {{"TblArticulos"},
         {"PREVISTA", "PTIPOREVISTA", "PAUTOR", "PMATERIA", "PTEMA", "PNIVEL", "PGRUPO", "PVALORACION", "PIDIOMA"}},
        {{"QryAgendaPeliculas"}, {"ACTIVIDADES", "ACTIVIDAD", "SACTIVIDAD", "PPAIS", "PFUNCION"}},
        {{"TblColeccionesMusica"}, {"PESTILO"}},
        {{"QryLibros"},
         {"PEDITORIAL", "PCOLECCION", "PIDIOMA", "PIDIOMAORIGINAL", "PAUTOR", "PCOAUTOR", "PSOPORTE", "PUBICACION",
          "PPATH", "PTIPOFICHERO", "PTRADUCTOR", "PPROLOGISTA", "PILUSTRADOR", "PENCUADERNACION", "PFORMATO", "PNIVEL",
          "PVALORACION", "PCENTROCOMPRA", "PPROPIETARIO", "PMATERIA", "PTEMA", "PPRESTAMO", "PPROPIEDAD", "PPRESTADOA",
          "PGRUPO"}},
        {{"QryRevistas"},
         {"PGRUPO", "PTIPOREVISTA", "PSOPORTE", "PUBICACION", "PPATH", "PTIPOFICHERO", "PFORMATO", "PNIVEL",
          "PVALORACION", "PCENTROCOMPRA", "PPROPIETARIO", "PMATERIA", "PTEMA", "PPRESTAMO", "PPROPIEDAD", "PMES",
          "PPRESTADOA", "PIDIOMA"}},
        {{"QryPeliculas"},
         {"PIDIOMA", "PIDIOMAORIGINAL", "PTIPOSOPORTE", "PPROPIEDAD", "PTIPO", "PCLASIFICACION", "PFUENTE", "PCOLOR",
          "PSOPORTE", "PUBICACION", "PPATH", "PTIPOFICHERO", "PFORMATOVIDEO", "PFORMATOAUDIO", "PVALORACION",
          "PCENTROCOMPRA", "PPROPIETARIO", "PPRESTAMO", "PPRESTADOA", "PGRUPO"}},
        {{"QryMusica"},
         {"PIDIOMA", "PIDIOMAORIGINAL", "PTIPOSOPORTE", "PPROPIEDAD", "PTIPO", "PFUENTE", "PCOLECCION", "PSOPORTE",
          "PUBICACION", "PPATH", "PTIPOFICHERO", "PVALORACION", "PCENTROCOMPRA", "PPROPIETARIO", "PPRESTAMO",
          "PPRESTADOA", "PGRUPO"}},
        {{"QryMusicaCanciones", "TblMusicaCancionesAlbum"},
         {"PIDIOMA", "PIDIOMAORIGINAL", "PSOPORTE", "PALBUM", "PPATH", "PTIPOFICHERO", "PUSUARIO", "PVALORACION",
          "PFORMATOAUDIO"}},
        {{"QryProgramas"},
         {"PPLATAFORMA", "PTIPOPROGRAMA", "PFABRICANTE", "PPROPIEDAD", "PGRUPO", "PTIPOSOPORTE", "PVALORACION",
          "PCENTROCOMPRA", "PPROPIETARIO", "PIDIOMA", "PUBICACION", "PSOPORTE", "PPATH", "PTIPOFICHERO", "PPRESTAMO",
          "PPRESTADOA"}},
    };
    return t;
}

}  // namespace

// Gives nullptr for a number outside the table, and also when neither module has a dataset of that
// name.
tDataset* TFormModuloDatos::Dataset_De_Funcion(quint8 Numero) const {
    const tFuncion* f = Funcion(Numero);
    if (!f) return nullptr;
    if (tDataset* d = Dataset(QLatin1String(f->Dataset))) return d;
    // The auxiliary module may be absent; its functions then give nullptr.
    return m_aux ? m_aux->Dataset(QLatin1String(f->Dataset)) : nullptr;
}

// Takes the same path as Dataset_De_Funcion with the row's other name. The two are resolved apart,
// so finding one does not prove that the other exists.
tFuenteDatos* TFormModuloDatos::DataSource_De_Funcion(quint8 Numero) const {
    const tFuncion* f = Funcion(Numero);
    if (!f) return nullptr;
    if (tFuenteDatos* d = Fuente_Datos(QLatin1String(f->Fuente))) return d;
    return m_aux ? m_aux->Fuente_Datos(QLatin1String(f->Fuente)) : nullptr;
}

// The result 0 means that no function has the dataset, so it must be tested before it is used as a
// number, as BeforePost_Comun does.
quint8 TFormModuloDatos::Funcion_De_Dataset(const tDataset* D) const {
    if (!D) return 0;
    // A live twin belongs to its browse query's function.
    const tDataset* buscado = D;
    // "QryLibrosVivo" loses its last four letters and is looked for as "QryLibros", which gives
    // function 1. When the shortened name is no dataset of this module, the search goes on with D
    // itself.
    if (D->Name().size() > 5 && D->Name().endsWith(QLatin1String("Vivo")))
        if (const tDataset* q = Dataset(D->Name().chopped(4))) buscado = q;
    // Pointers are compared, not names. As buscado is not null here, a number whose dataset does
    // not resolve cannot match.
    for (quint8 n = 1; n <= 49; ++n)
        if (Dataset_De_Funcion(n) == buscado) return n;
    return 0;
}

// Expects the plain number: the top bit that Funcion drops is kept here, so 129 would take the
// default branch and not that of 1.
QString TFormModuloDatos::Campo_Titulo(quint8 Numero) {
    switch (Numero) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 31:
        case 48:
        case 49:
            return QStringLiteral("sTitulo");
        default:
            return QStringLiteral("sNombre");
    }
}

// The result is one field name or two separated by a semicolon, the main sort key first.
QString TFormModuloDatos::Orden_Defecto(quint8 Numero) {
    const QString titulo = Primera_Mayuscula(Campo_Titulo(Numero));
    switch (Numero) {
        // The parent's name goes before the title, so that rows with the same publisher (8) or the
        // same subject (11) stay together and are sorted by title among themselves.
        case 8:
            return Primera_Mayuscula(QStringLiteral("sEditorial")) + QLatin1Char(';') + titulo;
        case 11:
            return Primera_Mayuscula(QStringLiteral("sMateria")) + QLatin1Char(';') + titulo;
        case 49:
            return QStringLiteral("Pista;") + titulo;
        case 14:
            return QStringLiteral("Numero");
        case 28:
            return QStringLiteral("FechaPrestamo");
        default:
            return titulo;
    }
}

// Tipo chooses how much is held back: three fields for every value, FECHAMODIF as well for 3, and
// the dataset's own list for 1. With QryLibros, "pAutor" is internal under 1 and not under 3.
bool TFormModuloDatos::Campo_Interno(const tDataset* D, quint8 Tipo, const QString& Campo) {
    // The lists are in capitals, so the name must be raised before any comparison.
    const QString c = Mayusculas(Campo);
    if (c == QLatin1String("BLOBOLE") || c == QLatin1String("IMAGEN") || c == QLatin1String("ID")) return true;
    if (Tipo == 3 && c == QLatin1String("FECHAMODIF")) return true;
    if (Tipo != 1 || !D) return false;
    // A dataset that no group names has nothing held back beyond the common fields.
    for (const tInternos& i : Campos_Internos())
        if (i.Datasets.contains(D->Name())) return i.Campos.contains(c);
    return false;
}
