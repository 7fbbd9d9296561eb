// The collection manager's data module.
#include "data/ModuloDatos.h"

#include "data/CarpetasTrabajo.h"
#include "data/CopiarCampos.h"
#include "data/EnlacesNombres.h"
#include "data/EstructuraBd.h"
#include "data/EtiquetasCampos.h"
#include "data/ModDatosAux.h"
#include "data/MantenimientoBd.h"
#include "platform/db/CodigosErrorBd.h"
#include "platform/db/ExcepcionBd.h"
#include "base/Avisos.h"
#include "base/CarpetaDatos.h"
#include "base/Configuracion.h"
#include "base/Excepciones.h"
#include "base/ListasFunciones.h"
#include "base/TevoSoft.h"
#include "base/UsuarioActual.h"

#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>

// Creates the session, the database and the datasets of the catalogues, joins them with calculated
// and lookup fields, and opens, repairs, closes and compacts the database behind them. The
// constructor fixes the order: session and database, auxiliary module, tables and queries, data
// sources, fields, handlers, live twins, and last the start-up routine that opens a local file.
// Later openings go through Abrir_Bases_Datos, which repeats Abrir_Permanentes after each accepted
// repair until it succeeds or the attempts end. The list of datasets in creation order is shared
// by the loops and the searches by name.
Q_LOGGING_CATEGORY(lcModuloDatos, "tevo.data", QtWarningMsg)

TFormModuloDatos* FormModuloDatos = nullptr;


namespace {

// A lookup field: Campo of Dataset shows Resultado of the record of Lookup whose Id is Clave.
struct tDefLookup {
    // Searched by name among this module's own datasets; a name not found there makes the row do
    // nothing.
    const char* Dataset;
    const char* Campo;
    tTipoCampo Tipo;
    // Length of the text shown; 0 for the integer field, which needs none.
    int Tamano;
    const char* Clave;
    // Resolved through the search function the caller hands in, so this dataset may live in the
    // auxiliary module or outside both.
    const char* Lookup;
    const char* Resultado;
};

// Short names for the type column, to keep each row of the table on one line.
constexpr tTipoCampo S = tTipoCampo::String;
constexpr tTipoCampo I = tTipoCampo::Integer;

// The lookups every catalogue shares: storage medium, location, folder, file type, borrower.
#define TEVO_LOOKUPS_FICHERO(D)                                                                  \
    {D, "sSoporte", S, 50, "pSoporte", "TblSoportes", "sNombre"},                                \
    {D, "sUbicacionNombre", S, 100, "pUbicacion", "TblUbicaciones", "sNombre"},                  \
    {D, "sUbicacionCodigo", S, 20, "pUbicacion", "TblUbicaciones", "sCodigo"},                   \
    {D, "sUbicacionCompleta", S, 123, "pUbicacion", "TblUbicaciones", "sNombreCompleto"},        \
    {D, "sPath", S, 250, "pPath", "TblPaths", "sPath"},                                          \
    {D, "sTipoFichero", S, 50, "pTipoFichero", "TblTiposFichero", "sNombre"},                    \
    {D, "sPrestadoA", S, 100, "pPrestadoA", "TblContactos", "sNombre"}
// Two fields hang on one key, the text and the number of the same rating. Like the other groups it
// ends without a comma: the place that uses it adds one.
#define TEVO_LOOKUPS_VALORACION(D)                                                               \
    {D, "sValoracion", S, 100, "pValoracion", "TblValoraciones", "sNombre"},                     \
    {D, "ValoracionNum", I, 0, "pValoracion", "TblValoraciones", "Numero"}
// Takes in the rating group, so a change to that group reaches the songs too.
#define TEVO_LOOKUPS_CANCIONES(D)                                                                \
    {D, "sAlbum", S, 75, "pAlbum", "TblLuMusica", "sTitulo"},                                    \
    TEVO_LOOKUPS_VALORACION(D),                                                                  \
    {D, "sIdioma", S, 50, "pIdioma", "TblIdiomas", "sNombre"},                                   \
    {D, "sIdiomaOriginal", S, 50, "pIdiomaOriginal", "TblIdiomas", "sNombre"},                   \
    {D, "sFormatoAudio", S, 100, "pFormatoAudio", "TblFormatosAudio", "sNombre"},                \
    {D, "sSoporte", S, 50, "pSoporte", "TblSoportes", "sNombre"},                                \
    {D, "sPath", S, 250, "pPath", "TblPaths", "sPath"},                                          \
    {D, "sTipoFichero", S, 50, "pTipoFichero", "TblTiposFichero", "sNombre"}

// Read row by row by Definir_Campos_Lookup. A book with 12 in pAutor shows in sAutor the sNombre
// of the TblAutores record whose Id is 12; sCoAutor looks in the same dataset through another key.
// Dataset and field together must be unique, since a second row for an existing field is skipped.
// The live twins have no rows here because they take their fields from their browse query.
const tDefLookup kLookups[] = {
    {"TblColecciones", "sEditorial", S, 100, "pEditorial", "TblEditoriales", "sNombre"},
    {"TblTemas", "sMateria", S, 100, "pMateria", "TblMaterias", "sNombre"},
    {"TblSoportes", "sTipoSoporte", S, 50, "pTipoSoporte", "TblTipoSoporte", "sNombre"},
    {"TblSoportes", "sUbicacionCodigo", S, 20, "pUbicacion", "TblUbicaciones", "sCodigo"},
    {"TblSoportes", "sUbicacionNombre", S, 100, "pUbicacion", "TblUbicaciones", "sNombre"},
    {"TblSoportes", "sUbicacionCompleta", S, 123, "pUbicacion", "TblUbicaciones", "sNombreCompleto"},
    {"TblPrestamos", "sFuncion", S, 25, "pFuncion", "TblFunciones", "sNombre"},
    {"TblPrestamos", "sPrestadoA", S, 100, "pPrestadoA", "TblContactos", "sNombre"},

    {"QryLibros", "sPropiedad", S, 25, "pPropiedad", "TblPropiedad", "sNombre"},
    {"QryLibros", "sGrupo", S, 100, "pGrupo", "TblGruposLibros", "sNombre"},
    {"QryLibros", "sAutor", S, 100, "pAutor", "TblAutores", "sNombre"},
    {"QryLibros", "sCoAutor", S, 100, "pCoAutor", "TblAutores", "sNombre"},
    {"QryLibros", "sTraductor", S, 100, "pTraductor", "TblAutores", "sNombre"},
    {"QryLibros", "sPrologista", S, 100, "pPrologista", "TblAutores", "sNombre"},
    {"QryLibros", "sIlustrador", S, 100, "pIlustrador", "TblAutores", "sNombre"},
    {"QryLibros", "sEditorial", S, 100, "pEditorial", "TblEditoriales", "sNombre"},
    {"QryLibros", "sColeccion", S, 100, "pColeccion", "TblColecciones", "sNombre"},
    {"QryLibros", "sEncuadernacion", S, 100, "pEncuadernacion", "TblEncuadernacion", "sNombre"},
    {"QryLibros", "sFormato", S, 100, "pFormato", "TblFormatos", "sNombre"},
    {"QryLibros", "sNivel", S, 100, "pNivel", "TblNiveles", "sNombre"},
    TEVO_LOOKUPS_VALORACION("QryLibros"),
    {"QryLibros", "sCentroCompra", S, 100, "pCentroCompra", "TblCentrosCompra", "sNombre"},
    {"QryLibros", "sPropietario", S, 100, "pPropietario", "TblContactos", "sNombre"},
    {"QryLibros", "sIdioma", S, 50, "pIdioma", "TblIdiomas", "sNombre"},
    {"QryLibros", "sIdiomaOriginal", S, 50, "pIdiomaOriginal", "TblIdiomas", "sNombre"},
    {"QryLibros", "sMateria", S, 100, "pMateria", "TblMaterias", "sNombre"},
    {"QryLibros", "sTema", S, 100, "pTema", "TblTemas", "sNombre"},
    TEVO_LOOKUPS_FICHERO("QryLibros"),

    {"QryPeliculas", "sPropiedad", S, 25, "pPropiedad", "TblPropiedad", "sNombre"},
    {"QryPeliculas", "sTipo", S, 100, "pTipo", "TblTiposPeliculas", "sNombre"},
    {"QryPeliculas", "sGrupo", S, 100, "pGrupo", "TblGruposPeliculas", "sNombre"},
    {"QryPeliculas", "sClasificacion", S, 100, "pClasificacion", "TblClasificacionPeliculas", "sNombre"},
    {"QryPeliculas", "sTipoSoporte", S, 50, "pTipoSoporte", "TblTipoSoporte", "sNombre"},
    {"QryPeliculas", "sFormatoVideo", S, 100, "pFormatoVideo", "TblFormatosVideo", "sNombre"},
    {"QryPeliculas", "sFormatoAudio", S, 100, "pFormatoAudio", "TblFormatosAudio", "sNombre"},
    {"QryPeliculas", "sFuente", S, 100, "pFuente", "TblContactos", "sNombre"},
    {"QryPeliculas", "sColor", S, 100, "pColor", "TblColorPeliculas", "sNombre"},
    TEVO_LOOKUPS_VALORACION("QryPeliculas"),
    {"QryPeliculas", "sCentroCompra", S, 100, "pCentroCompra", "TblCentrosCompra", "sNombre"},
    {"QryPeliculas", "sPropietario", S, 100, "pPropietario", "TblContactos", "sNombre"},
    {"QryPeliculas", "sIdioma", S, 50, "pIdioma", "TblIdiomas", "sNombre"},
    {"QryPeliculas", "sIdiomaOriginal", S, 50, "pIdiomaOriginal", "TblIdiomas", "sNombre"},
    TEVO_LOOKUPS_FICHERO("QryPeliculas"),

    {"QryRevistas", "sTipoRevista", S, 70, "pTipoRevista", "TblTipoRevista", "sNombre"},
    {"QryRevistas", "sPropiedad", S, 25, "pPropiedad", "TblPropiedad", "sNombre"},
    {"QryRevistas", "sMes", S, 20, "pMes", "TblMeses", "sNombre"},
    {"QryRevistas", "sMateria", S, 100, "pMateria", "TblMaterias", "sNombre"},
    {"QryRevistas", "sTema", S, 100, "pTema", "TblTemas", "sNombre"},
    {"QryRevistas", "sGrupo", S, 100, "pGrupo", "TblGruposRevistas", "sNombre"},
    {"QryRevistas", "sFormato", S, 100, "pFormato", "TblFormatos", "sNombre"},
    {"QryRevistas", "sNivel", S, 100, "pNivel", "TblNiveles", "sNombre"},
    {"QryRevistas", "sIdioma", S, 50, "pIdioma", "TblIdiomas", "sNombre"},
    {"QryRevistas", "sPropietario", S, 100, "pPropietario", "TblContactos", "sNombre"},
    {"QryRevistas", "sCentroCompra", S, 100, "pCentroCompra", "TblCentrosCompra", "sNombre"},
    TEVO_LOOKUPS_VALORACION("QryRevistas"),
    TEVO_LOOKUPS_FICHERO("QryRevistas"),
    {"TblRevistas", "sTipoRevista", S, 70, "pTipoRevista", "TblTipoRevista", "sNombre"},

    {"TblTipoRevista", "sMateria", S, 100, "pMateria", "TblMaterias", "sNombre"},
    {"TblTipoRevista", "sTema", S, 100, "pTema", "TblTemas", "sNombre"},
    {"TblTipoRevista", "sGrupo", S, 100, "pGrupo", "TblGruposRevistas", "sNombre"},
    {"TblTipoRevista", "sFormato", S, 100, "pFormato", "TblFormatos", "sNombre"},
    {"TblTipoRevista", "sNivel", S, 100, "pNivel", "TblNiveles", "sNombre"},
    {"TblTipoRevista", "sIdioma", S, 50, "pIdioma", "TblIdiomas", "sNombre"},
    TEVO_LOOKUPS_VALORACION("TblTipoRevista"),
    {"TblTipoRevista", "sEditorial", S, 100, "pEditorial", "TblEditoriales", "sNombre"},
    {"TblTipoRevista", "sDirector", S, 100, "pDirector", "TblContactos", "sNombre"},
    {"TblTipoRevista", "sCentroCompra", S, 100, "pCentroCompra", "TblCentrosCompra", "sNombre"},

    {"TblArticulos", "sTipoRevista", S, 70, "pTipoRevista", "TblTipoRevista", "sNombre"},
    {"TblArticulos", "sRevista", S, 70, "pRevista", "TblRevistas", "sTitulo"},
    {"TblArticulos", "sIdRevista", S, 30, "pRevista", "TblRevistas", "sIdRevista"},
    {"TblArticulos", "sAutor", S, 100, "pAutor", "TblAutores", "sNombre"},
    {"TblArticulos", "sMateria", S, 100, "pMateria", "TblMaterias", "sNombre"},
    {"TblArticulos", "sTema", S, 100, "pTema", "TblTemas", "sNombre"},
    {"TblArticulos", "sGrupo", S, 100, "pGrupo", "TblGruposRevistas", "sNombre"},
    {"TblArticulos", "sNivel", S, 100, "pNivel", "TblNiveles", "sNombre"},
    {"TblArticulos", "sIdioma", S, 50, "pIdioma", "TblIdiomas", "sNombre"},
    TEVO_LOOKUPS_VALORACION("TblArticulos"),

    {"QryMusica", "sPropiedad", S, 25, "pPropiedad", "TblPropiedad", "sNombre"},
    {"QryMusica", "sColeccion", S, 100, "pColeccion", "TblColeccionesMusica", "sNombre"},
    {"QryMusica", "sTipo", S, 100, "pTipo", "TblTiposMusica", "sNombre"},
    {"QryMusica", "sGrupo", S, 100, "pGrupo", "TblGruposMusica", "sNombre"},
    {"QryMusica", "sTipoSoporte", S, 50, "pTipoSoporte", "TblTipoSoporte", "sNombre"},
    TEVO_LOOKUPS_VALORACION("QryMusica"),
    {"QryMusica", "sCentroCompra", S, 100, "pCentroCompra", "TblCentrosCompra", "sNombre"},
    {"QryMusica", "sPropietario", S, 100, "pPropietario", "TblContactos", "sNombre"},
    {"QryMusica", "sFuente", S, 100, "pFuente", "TblContactos", "sNombre"},
    {"QryMusica", "sIdioma", S, 50, "pIdioma", "TblIdiomas", "sNombre"},
    {"QryMusica", "sIdiomaOriginal", S, 50, "pIdiomaOriginal", "TblIdiomas", "sNombre"},
    TEVO_LOOKUPS_FICHERO("QryMusica"),

    {"QryProgramas", "sPropiedad", S, 25, "pPropiedad", "TblPropiedad", "sNombre"},
    {"QryProgramas", "sTipoPrograma", S, 50, "pTipoPrograma", "TblTipoPrograma", "sNombre"},
    {"QryProgramas", "sFabricante", S, 100, "pFabricante", "TblFabricantes", "sNombre"},
    {"QryProgramas", "sPlataforma", S, 100, "pPlataforma", "TblPlataformas", "sNombre"},
    {"QryProgramas", "sTipoLicencia", S, 50, "pTipoLicencia", "TblTipoLicencia", "sNombre"},
    {"QryProgramas", "sTipoSoporte", S, 50, "pTipoSoporte", "TblTipoSoporte", "sNombre"},
    {"QryProgramas", "sGrupo", S, 100, "pGrupo", "TblGruposProgramas", "sNombre"},
    TEVO_LOOKUPS_VALORACION("QryProgramas"),
    {"QryProgramas", "sCentroCompra", S, 100, "pCentroCompra", "TblCentrosCompra", "sNombre"},
    {"QryProgramas", "sPropietario", S, 100, "pPropietario", "TblContactos", "sNombre"},
    {"QryProgramas", "sIdioma", S, 50, "pIdioma", "TblIdiomas", "sNombre"},
    TEVO_LOOKUPS_FICHERO("QryProgramas"),

    // The songs of one album carry the songs query's fields.
    TEVO_LOOKUPS_CANCIONES("QryMusicaCanciones"),
    TEVO_LOOKUPS_CANCIONES("TblMusicaCancionesAlbum"),

    {"QryAgendaPeliculas", "sPais", S, 25, "pPais", "TblPaises", "sNombre"},
    {"QryAgendaMusica", "sPais", S, 25, "pPais", "TblPaises", "sNombre"},
};

#undef TEVO_LOOKUPS_FICHERO
#undef TEVO_LOOKUPS_VALORACION
#undef TEVO_LOOKUPS_CANCIONES

}  // namespace

// Makes a table dataset, registers it and returns a pointer the module goes on owning. A table
// that the structure does not know keeps the default key field.
tTabla* TFormModuloDatos::Tabla(const char* Nombre, const QString& Tabla_Bd) {
    auto t = std::make_unique<tTabla>(*DbBds, QLatin1String(Nombre));
    t->TableName = Tabla_Bd;
    // The key the engine posts by: "Id", or "IdRegistro" for the server tables.
    if (const TablaBd* d = Buscar_Tabla_Bd(Tabla_Bd)) t->Campo_Clave = d->Clave;
    // Taken before the move below leaves t empty.
    tTabla* r = t.get();
    m_lista.push_back(r);
    m_datasets.push_back(std::move(t));
    return r;
}

// Same registration as Tabla. An empty Sql leaves the statement unset, for queries that get their
// text later.
tQuery* TFormModuloDatos::Query(const char* Nombre, const QString& Sql) {
    auto q = std::make_unique<tQuery>(*DbBds, QLatin1String(Nombre));
    if (!Sql.isEmpty()) q->SQL = QStringList{Sql};
    tQuery* r = q.get();
    m_lista.push_back(r);
    m_datasets.push_back(std::move(q));
    return r;
}

// The source is a child of the module, so Qt deletes it; m_fuentes only serves the search by name.
void TFormModuloDatos::Fuente(tDataset* D, const QString& Nombre) {
    auto* f = new tFuenteDatos(this);
    f->setObjectName(Nombre);
    f->AutoEdit = false;
    f->SetDataSet(D);
    m_fuentes.push_back(f);
}

// The steps depend on one another: the auxiliary module needs the database, the lookups need their
// datasets, and the live twins copy what the browse queries have by then.
TFormModuloDatos::TFormModuloDatos(QObject* Padre) : QObject(Padre) {
    setObjectName(QStringLiteral("FormModuloDatos"));
    SesionBds = std::make_unique<tSesion>(QStringLiteral("SesionBds"));
    // Lock conflicts wait inside the engine, 15 tries 100 ms apart, before any question.
    SesionBds->LockRetryCount = 15;
    // Together with the 15 tries this makes a wait of about 1.5 seconds on one conflict.
    SesionBds->LockWaitTime = 100;
    SesionBds->StrictChangeDetection = true;
    // Placeholders until the server connection sets the configured address and port.
    SesionBds->RemoteAddress = QStringLiteral("127.0.0.1");
    SesionBds->RemotePort = 12005;
    SesionBds->RemoteTimeout = 300;
    SesionBds->RemoteCompression = 0;
    DbBds = std::make_unique<tBaseDatos>(*SesionBds, QStringLiteral("DbBds"));
    // The auxiliary module's views are lookup datasets of the catalogues: it exists first.
    m_aux = new TFormModDatosAux(*DbBds, this);

    // These two belong to the server: Abrir_Permanentes opens them only when connected to one, and
    // they get no data source.
    TblRedUsuarios = Tabla("TblRedUsuarios", QStringLiteral("BdRedUsuarios"));
    TblRedConfig = Tabla("TblRedConfig", QStringLiteral("BdRedConfig"));

    // Only the text of the statements is set here; nothing is opened until the start-up routine or
    // a later call does it.
    QryLibros = Query("QryLibros", QStringLiteral("select * from BdLibros"));
    QryRevistas = Query("QryRevistas", QStringLiteral("select * from BdRevistas"));
    QryPeliculas = Query("QryPeliculas", QStringLiteral("select * from BdPeliculas"));
    QryMusica = Query("QryMusica", QStringLiteral("select * from BdMusica"));
    QryProgramas = Query("QryProgramas", QStringLiteral("select * from BdProgramas"));
    QryAgendaPeliculas = Query("QryAgendaPeliculas", QStringLiteral("select * from BdAgendaPeliculas"));
    QryAgendaMusica = Query("QryAgendaMusica", QStringLiteral("select * from BdAgendaMusica"));
    QryMusicaCanciones = Query("QryMusicaCanciones", QStringLiteral("select * from BdMusicaCanciones"));

    // The live twins get their SQL, fields and handlers from their browse query once prepared.
    QryLibrosVivo = Query("QryLibrosVivo", QString());
    // The ending Vivo in these names has a use: the loop that makes the data sources leaves out
    // the names that carry it.
    QryRevistasVivo = Query("QryRevistasVivo", QString());
    QryPeliculasVivo = Query("QryPeliculasVivo", QString());
    QryMusicaVivo = Query("QryMusicaVivo", QString());
    QryProgramasVivo = Query("QryProgramasVivo", QString());
    QryAgendaPeliculasVivo = Query("QryAgendaPeliculasVivo", QString());
    QryAgendaMusicaVivo = Query("QryAgendaMusicaVivo", QString());
    QryMusicaCancionesVivo = Query("QryMusicaCancionesVivo", QString());
    for (tQuery* q : {QryLibrosVivo, QryRevistasVivo, QryPeliculasVivo, QryMusicaVivo, QryProgramasVivo,
                      QryAgendaPeliculasVivo, QryAgendaMusicaVivo, QryMusicaCancionesVivo})
        q->RequestLive = true;

    TblTiposFichero = Tabla("TblTiposFichero", QStringLiteral("BdTiposFichero"));
    TblUbicaciones = Tabla("TblUbicaciones", QStringLiteral("BdUbicaciones"));
    // The songs of one album: the song window sets the album's filter.
    TblMusicaCancionesAlbum = Tabla("TblMusicaCancionesAlbum", QStringLiteral("BdMusicaCanciones"));
    // Filtering is switched on before there is a filter text, so the window only has to supply the
    // text.
    TblMusicaCancionesAlbum->SetFiltered(true);

    TblIdiomas = Tabla("TblIdiomas", QStringLiteral("BdIdiomas"));
    TblColecciones = Tabla("TblColecciones", QStringLiteral("BdColecciones"));
    TblFormatos = Tabla("TblFormatos", QStringLiteral("BdFormatos"));
    TblPaths = Tabla("TblPaths", QStringLiteral("BdPaths"));
    TblTipoSoporte = Tabla("TblTipoSoporte", QStringLiteral("BdTipoSoporte"));
    TblNiveles = Tabla("TblNiveles", QStringLiteral("BdNiveles"));
    TblValoraciones = Tabla("TblValoraciones", QStringLiteral("BdValoraciones"));
    TblMaterias = Tabla("TblMaterias", QStringLiteral("BdMaterias"));
    TblTemas = Tabla("TblTemas", QStringLiteral("BdTemas"));
    TblSoportes = Tabla("TblSoportes", QStringLiteral("BdSoportes"));
    TblEncuadernacion = Tabla("TblEncuadernacion", QStringLiteral("BdEncuadernacion"));
    TblPaises = Tabla("TblPaises", QStringLiteral("BdPaises"));
    TblPrestamos = Tabla("TblPrestamos", QStringLiteral("BdPrestamos"));
    TblFunciones = Tabla("TblFunciones", QStringLiteral("BdFunciones"));
    TblTipoRevista = Tabla("TblTipoRevista", QStringLiteral("BdTipoRevista"));
    TblArticulos = Tabla("TblArticulos", QStringLiteral("BdArticulos"));
    TblRevistas = Tabla("TblRevistas", QStringLiteral("BdRevistas"));
    TblMeses = Tabla("TblMeses", QStringLiteral("BdMeses"));
    TblMeses->IndexFieldNames = QStringLiteral("Id");  // the design's index "IndId"
    TblPlataformas = Tabla("TblPlataformas", QStringLiteral("BdPlataformas"));
    TblTipoPrograma = Tabla("TblTipoPrograma", QStringLiteral("BdTipoPrograma"));
    TblTipoLicencia = Tabla("TblTipoLicencia", QStringLiteral("BdTipoLicencia"));
    TblPropiedad = Tabla("TblPropiedad", QStringLiteral("BdPropiedad"));
    // Two dataset objects on one table, here and for the music address book: one can be used for
    // looking names up while the other is used on its own.
    TblLuAgendaPeliculas = Tabla("TblLuAgendaPeliculas", QStringLiteral("BdAgendaPeliculas"));
    TblAgendaPeliculas = Tabla("TblAgendaPeliculas", QStringLiteral("BdAgendaPeliculas"));
    TblLuAgendaMusica = Tabla("TblLuAgendaMusica", QStringLiteral("BdAgendaMusica"));
    TblAgendaMusica = Tabla("TblAgendaMusica", QStringLiteral("BdAgendaMusica"));
    TblColeccionesMusica = Tabla("TblColeccionesMusica", QStringLiteral("BdColeccionesMusica"));
    TblLuMusica = Tabla("TblLuMusica", QStringLiteral("BdMusica"));
    TblBlobs = Tabla("TblBlobs", QStringLiteral("BdBlobs"));

    // Made without a statement and, like the twins, without a data source.
    QryAux = Query("QryAux", QString());

    // Runs after the last dataset is created, so it reaches all of this module's list; a dataset
    // added below this point would be missed.
    for (tDataset* d : m_lista) d->CopyOnAppend = false;

    // A data source per list dataset: Ds plus the name without its Tbl or Qry prefix; the tables
    // whose name a browse query already gives keep their prefix.
    for (tDataset* d : m_lista) {
        const QString n = d->Name();
        // What is skipped here has no source for Fuente_Datos to find: the auxiliary query, the
        // live twins and the two server tables.
        if (d == QryAux || n.endsWith(QLatin1String("Vivo")) || d == TblRedUsuarios || d == TblRedConfig) continue;
        // QryLibros gives DsLibros and TblIdiomas gives DsIdiomas.
        QString ds = QStringLiteral("Ds") + n.mid(3);
        // TblRevistas cut the same way would give DsRevistas, which QryRevistas already has, so it
        // becomes DsTblRevistas.
        if (d == TblRevistas || d == TblAgendaPeliculas || d == TblAgendaMusica) ds = QStringLiteral("Ds") + n;
        // The small l differs from what the rule would give, DsLuMusica, and Fuente_Datos compares
        // names exactly, so the spelling has to stay.
        if (d == TblLuMusica) ds = QStringLiteral("DsluMusica");
        Fuente(d, ds);
    }

    // Comes before the live twins are prepared, so that they receive the calculated fields with
    // the rest.
    Definir_Campos_Calculados();
    // An address-book row shows its country by name; the views get the field with the clone.
    m_aux->TblAgenda->Definir_Campo_Lookup(QStringLiteral("sPais"), tTipoCampo::String, 25, QStringLiteral("pPais"),
                                           *TblPaises, QStringLiteral("Id"), QStringLiteral("sNombre"));
    // The last moment to change a template: the views take their copy of the fields and handlers
    // here.
    m_aux->Completar_Vistas();
    // This module is searched first, then the auxiliary one: TblSoportes is found here, TblAutores
    // there. A name found in neither leaves its field undefined for a later call.
    Definir_Campos_Lookup([this](const QString& n) {
        tDataset* d = Dataset(n);
        return d ? d : m_aux->Dataset(n);
    });
    // Has to stand before the twins are prepared, as they copy the handlers of their browse query.
    Asignar_Manejadores();
    // Each live twin takes its browse query's SQL, fields and handlers, so that what an editor
    // posts looks and is checked like the list it came from; what it posts or deletes is then
    // carried into that list.
    std::vector<tQuery*> queries;
    // Collects the queries out of the mixed list, browse queries and twins alike;
    // Preparar_Queries_Vivo does the pairing.
    for (tDataset* d : m_lista)
        if (auto* q = dynamic_cast<tQuery*>(d)) queries.push_back(q);
    for (const auto& par : Preparar_Queries_Vivo(queries)) {
        tQuery* vivo = par.second;
        // These three are assigned after the copy on purpose: done earlier, the handlers taken
        // from the browse query could replace them.
        vivo->AfterPost = [this](tDataset& D) { QryVivo_AfterPost(D); };
        vivo->BeforeDelete = [this](tDataset& D) { QryVivo_BeforeDelete(D); };
        vivo->AfterDelete = [this](tDataset& D) { QryVivo_AfterDelete(D); };
    }

    // Repair is offered for a local database only. The check is made when the question comes up,
    // not here, so it follows the mode in force at that moment.
    Reparacion_Habilitada = []() { return !Es_Multiusuario(); };
    // The folder is read when the repair runs, not when this is assigned. The result of the repair
    // is not used: Abrir_Bases_Datos judges it by opening the databases again.
    Reparar_Bases_Datos = [this]() {
        // A file the engine finds damaged is rebuilt from the rows it can still read; a sound one
        // has its tables' indexes rebuilt.
        Reparar_Bd(*DbBds, QDir(DbBds->Directory).filePath(QStringLiteral("Bd*")), nullptr);
    };
    // Until something assigns another function there is no active list, and Abrir_Permanentes
    // opens none.
    Dataset_Lista_Activa = []() -> tDataset* { return nullptr; };
    // The exit is queued because a call to exit has no effect while the event loop is not running
    // yet; queued, it waits for the loop and ends it then.
    Terminar_Aplicacion = []() {
        // Ends the run without closing the windows first: their close would ask the exit
        // question and pack data that never opened.
        if (QCoreApplication::instance())
            QMetaObject::invokeMethod(QCoreApplication::instance(), []() { QCoreApplication::exit(0); },
                                      Qt::QueuedConnection);
    };

    // Left for last because it labels the fields and may open the local file, which needs the
    // fields, filters and handlers in place.
    FormModuloDatosCreate();
}

TFormModuloDatos::~TFormModuloDatos() {
    // Closing the session closes every dataset; a failure here has nobody left to tell.
    try {
        DbBds->Close();
    } catch (...) {
    }
    // Another instance may have taken the global over since; its pointer is left alone.
    if (FormModuloDatos == this) FormModuloDatos = nullptr;
}

// Each field is defined together with the handler that fills it, as these fields have no column in
// the table. Adding one means adding both.
void TFormModuloDatos::Definir_Campos_Calculados() {
    TblTiposFichero->Definir_Campo_Calculado(QStringLiteral("sExtensionesStr"), tTipoCampo::String, 100);
    TblTiposFichero->OnCalcFields = [this](tDataset& D) { TblTiposFicheroCalcFields(D); };
    QryAgendaPeliculas->Definir_Campo_Calculado(QStringLiteral("sActividades"), tTipoCampo::String, 250);
    QryAgendaPeliculas->OnCalcFields = [this](tDataset& D) { QryAgendaPeliculasCalcFields(D); };
    QryAgendaMusica->Definir_Campo_Calculado(QStringLiteral("sActividades"), tTipoCampo::String, 250);
    QryAgendaMusica->OnCalcFields = [this](tDataset& D) { QryAgendaMusicaCalcFields(D); };
}

// Can be run again with another search function. A field that already exists is passed over, as is
// a row whose dataset or lookup is not found, so a second run fills in just what the first could
// not resolve.
void TFormModuloDatos::Definir_Campos_Lookup(const std::function<tDataset*(const QString&)>& Buscar) {
    for (const tDefLookup& l : kLookups) {
        tDataset* d = Dataset(QLatin1String(l.Dataset));
        if (!d || d->FindField(QLatin1String(l.Campo))) continue;
        tDataset* lu = Buscar(QLatin1String(l.Lookup));
        // Not an error: the row stays open and Lookups_Pendientes names it.
        if (!lu) continue;
        d->Definir_Campo_Lookup(QLatin1String(l.Campo), l.Tipo, l.Tamano, QLatin1String(l.Clave), *lu,
                                QStringLiteral("Id"), QLatin1String(l.Resultado));
    }
}

// For lookups whose dataset lives outside the two data modules; to be called once that dataset
// exists. The fields already defined are not touched.
void TFormModuloDatos::Definir_Campos_Lookup_Externos(const std::function<tDataset*(const QString&)>& Buscar) {
    Definir_Campos_Lookup(Buscar);
}

// Lists what no search has resolved so far, one text per field in the form "QryLibros.sAutor ->
// TblAutores". An empty list means that every row whose dataset is in this module has its field.
QStringList TFormModuloDatos::Lookups_Pendientes() const {
    QStringList r;
    for (const tDefLookup& l : kLookups) {
        const tDataset* d = Dataset(QLatin1String(l.Dataset));
        if (d && !d->FindField(QLatin1String(l.Campo)))
            r << QStringLiteral("%1.%2 -> %3").arg(QLatin1String(l.Dataset), QLatin1String(l.Campo), QLatin1String(l.Lookup));
    }
    return r;
}

// Exact comparison over this module's list alone; the auxiliary module's datasets have their own
// search. The pointer stays owned by the module.
tDataset* TFormModuloDatos::Dataset(const QString& Nombre) const {
    for (tDataset* d : m_lista)
        if (d->Name() == Nombre) return d;
    return nullptr;
}

// The names are those the constructor built, such as DsLibros, and upper and lower case count.
tFuenteDatos* TFormModuloDatos::Fuente_Datos(const QString& Nombre) const {
    for (tFuenteDatos* f : m_fuentes)
        if (f->objectName() == Nombre) return f;
    return nullptr;
}

// Brings the module to its starting state and, in single-user mode, opens the local file. In
// multi-user mode the database is left closed, to be opened once a server is connected.
void TFormModuloDatos::FormModuloDatosCreate() {
    FormModuloDatos = this;
    if (!Es_Multiusuario()) SesionBds->PrivateDir = Carpeta_Datos_Temp();
    // Closed before the folder is cleared, so that the folder never changes under an open
    // database.
    DbBds->Close();
    DbBds->Directory.clear();
    for (QString& f : Filtro_Externo) f.clear();
    FechaUltimoErrorEdicion = QDateTime::currentDateTime();
    // Needs the calculated and lookup fields to exist already, which is why the constructor
    // defines them before calling this routine.
    Aplicar_Etiquetas_Campos(*this);
    if (!Es_Multiusuario()) {
        // A folder without its database is not fatal here: the start-up checks the data folder
        // next, and opening the databases offers the repair.
        try {
            Abrir_Bd_Local();
        } catch (const std::exception& e) {
            qCWarning(lcModuloDatos) << "The local database could not be opened:" << e.what();
        }
    }
}

// Opens the file of the current data folder, from the start or in place of the one open before. A
// failure to open passes on to the caller; trouble with the indexes or the name links is logged,
// and the file stays open and usable.
void TFormModuloDatos::Abrir_Bd_Local() {
    if (DbBds->Connected()) DbBds->Close();
    // Read anew at each call, so a changed data folder takes effect with the next opening.
    DbBds->Directory = Directorio_Datos();
    DbBds->Open();
    // A file from an older program holds its names in an older order: its indexes are made again
    // once, before any list reads them.
    // A file that cannot be written (a read-only copy) is read as it is.
    try {
        // Only database errors are held back here; an exception of another kind leaves the method
        // with the database already open.
        if (Poner_Al_Dia_Indices_Bd(*DbBds)) qCInfo(lcModuloDatos) << "indexes of the data file rebuilt";
    } catch (const tExcepcionBd& e) {
        qCWarning(lcModuloDatos) << "The indexes of the data file could not be rebuilt:" << e.what();
    }
    // The name filters' links, made once (the structure pass at start makes them with its window;
    // a file opened otherwise gets them here). Without them the filters read the items' text.
    m_version_enlaces = -1;  // another file may have the same structure version
    // Here any standard exception is caught, as the lists can work without the links.
    try {
        if (Poner_Al_Dia_Enlaces_Nombres(DbBds->Conexion())) qCInfo(lcModuloDatos) << "name links of the data file made";
    } catch (const std::exception& e) {
        qCWarning(lcModuloDatos) << "The name links of the data file could not be made:" << e.what();
    }
}

// Tells whether the name filters may use the links. The answer is kept with the structure version
// it was found under: after an opening the stored version is -1, so the first call compares; if it
// read 42, further calls return the stored answer until an index or trigger made or dropped moves
// the version to 43.
bool TFormModuloDatos::Enlaces_Nombres() const {
    if (!DbBds || !DbBds->Connected() || DbBds->Motor() != tMotor::Sqlite) return false;
    try {
        // The structure's version moves with every table, index or trigger made or dropped, by
        // this connection or another: reading it costs far less than comparing every trigger.
        tConexion& c = DbBds->Conexion();
        const qint64 version = c.Valor(QStringLiteral("PRAGMA schema_version")).toLongLong();
        if (version != m_version_enlaces) {
            // The version is stored after the comparison: if the comparison throws, the old
            // version stays and the next call tries again.
            m_enlaces = Enlaces_Nombres_Al_Dia(c);
            m_version_enlaces = version;
        }
        return m_enlaces;
    } catch (const std::exception& e) {
        qCWarning(lcModuloDatos) << "name links not read:" << e.what();
        // False is the cautious answer, since the filters can do without the links.
        return false;
    }
}

// Opens the datasets that stay open for the whole run and, if asked, the active list. It catches
// nothing but index trouble: failures to open go to Abrir_Bases_Datos, which offers the repair.
// The result is true whenever it returns at all.
bool TFormModuloDatos::Abrir_Permanentes(bool Abrir_Dataset_Lista) {
    if (Es_Multiusuario() && Servidor_Conectado) {
        // A server database made by an older program gets the lists' indexes once, when its
        // owner connects; another user's lists work meanwhile, only slower.
        try {
            if (Poner_Al_Dia_Indices_Bd(*DbBds)) qCInfo(lcModuloDatos) << "indexes of the server database rebuilt";
        } catch (const tExcepcionBd& e) {
            qCWarning(lcModuloDatos) << "The indexes of the server database could not be rebuilt:" << e.what();
        }
        // The server's own tables come first and are skipped in single-user mode, as well as
        // before the server is connected.
        TblRedConfig->Open();
        TblRedUsuarios->Open();
    }
    TblBlobs->Open();
    // Both an unset function and a null answer from it mean that there is no list to open.
    if (Abrir_Dataset_Lista)
        if (tDataset* d = Dataset_Lista_Activa ? Dataset_Lista_Activa() : nullptr) d->Open();
    return true;
}

// Opens the databases and returns true, or ends the program and returns false. Each failed round
// closes the database, asks or informs the user, repairs if that is accepted, and goes round
// again. A caller that gets false should start nothing new, because the exit may already be
// waiting in the queue.
bool TFormModuloDatos::Abrir_Bases_Datos(bool Abrir_Dataset_Lista) {
    // Each repair is followed by a new opening, which may fail again and offer the repair again;
    // a loop rather than the design's recursion, so a user who keeps repairing uses no stack.
    QString mensaje_anterior;
    for (;;) {
        QString mensaje;
        try {
            return Abrir_Permanentes(Abrir_Dataset_Lista);
        } catch (const tExcepcionBd& e) {
            // The database exception carries its own text; the other exceptions give UTF-8 bytes
            // that have to be converted.
            mensaje = e.Texto();
        } catch (const std::exception& e) {
            mensaje = QString::fromUtf8(e.what());
        }
        qCWarning(lcModuloDatos) << "The databases could not be opened:" << mensaje;
        // Closed again before the question; a failure to close is of no interest here.
        try {
            // The repair needs the database closed, and a half-finished opening may have left it
            // connected.
            DbBds->Close();
        } catch (...) {
        }
        bool reparado = false;
        // An unset function counts as not allowed, and the user is then told about the error
        // without being offered a repair.
        if (Reparacion_Habilitada && Reparacion_Habilitada()) {
            if (Confirmar(QString(),
                          QStringLiteral("The following error has occurred opening the databases: \r\r%1\r\rDo you "
                                         "want to repair the databases now?")
                              .arg(mensaje),
                          false, taAdvertencia, tbSiNo)) {
                try {
                    if (Reparar_Bases_Datos) Reparar_Bases_Datos();
                } catch (const std::exception& e) {
                    // A repair that throws is shown and still counts as done: the next opening
                    // decides whether the database can be used.
                    Control_Excepciones().Tratar_Excepcion(e, QStringLiteral("Abrir_Bases_Datos"));
                }
                reparado = true;
            }
        } else {
            Avisar(QString(),
                   QStringLiteral("The following error has occurred opening the databases: \r\r%1\r\rTo repair the "
                                  "databases is necessary to connect to the server as Administrator.")
                       .arg(mensaje),
                   taAdvertencia);
        }
        // Reached without a repair when the user declines or may not repair; either way the
        // attempts end.
        if (!reparado) break;
        // After a repair the active list's dataset is always opened again.
        Abrir_Dataset_Lista = true;
        // Unattended, nobody can decline: a repair that left the same error ends the attempts.
        if (Avisos_Desatendidos() && mensaje == mensaje_anterior) break;
        // Unattended, a failure "A" is repaired once; "A" again ends the loop, while a different
        // failure "B" gets a repair of its own.
        mensaje_anterior = mensaje;
    }
    // The request to exit is made before returning, so the caller still runs on for a while with
    // the databases closed.
    if (Terminar_Aplicacion) Terminar_Aplicacion();
    return false;
}

// Lets go of the data before work that needs it closed. Errors are reported and not passed on, so
// the callers go ahead even when the closing failed.
void TFormModuloDatos::Cerrar_Bases_Datos_Permanentes() {
    try {
        if (DbBds->Connected()) {
            // On a server only the tables close and the session stays logged in (the
            // disconnection closes it): the work needs no file let go, and the same session
            // goes on afterwards. A local database lets go of its file too.
            if (DbBds->Motor() == tMotor::Postgres)
                for (tDataset* d : DbBds->Datasets()) d->Close();
            else
                DbBds->Close();
        }
        // Handlers of waiting events run inside this call, so callers must not count on the
        // program's state being frozen across it.
        QCoreApplication::processEvents();
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QStringLiteral("Cerrar_Bases_Datos_Permanentes"));
    }
}

// A connection alone is not enough: at least one dataset has to be active. All the datasets of the
// database count, whichever module made them.
bool TFormModuloDatos::Bases_Datos_Abiertas() const {
    if (!DbBds->Connected()) return false;
    for (const tDataset* d : DbBds->Datasets())
        if (d->Active()) return true;
    return false;
}

// Prepares an operation that must have the server to itself. True means the caller may go on and
// should call Cerrar_Exclusivo afterwards; without a server connection it is true at once, with
// nothing closed.
bool TFormModuloDatos::Abrir_Exclusivo() {
    if (!Servidor_Conectado) return true;
    try {
        // Noted before the closing below, after which the answer would be false. Cerrar_Exclusivo
        // relies on it.
        BasesAbiertasAntesExclusivo = Bases_Datos_Abiertas();
        Cerrar_Bases_Datos_Permanentes();
        // The users table must not stay open during the exclusive opening; it is opened again
        // below, whether that succeeds or fails.
        TblRedUsuarios->Close();
        try {
            DbBds->Abrir_Exclusivo();
            TblRedUsuarios->Open();
            return true;
        } catch (const tExcepcionBd& e) {
            // Other users being connected is an ordinary situation and gets a plain notice; any
            // other database error goes to the error reporter.
            if (e.Codigo() == CodigosErrorBd::ERROR_BD_EN_USO)
                Avisar(QString(),
                       QStringLiteral("The server databases cannot be exclusively opened.\r\rTo perform this operation "
                                      "no other user should be connected to the server."),
                       taAdvertencia);
            else
                Control_Excepciones().Tratar_Excepcion(e, QStringLiteral("An error occurred opening the databases exclusively."));
            // After a failed try the users table is opened afresh for the session to go on with.
            // If that fails too, the outer catch reports it and the result is also false.
            TblRedUsuarios->Close();
            TblRedUsuarios->Open();
            return false;
        }
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
        return false;
    }
}

// Counterpart of Abrir_Exclusivo, with the same condition at the top, so the pair can be called
// without asking whether a server is in use.
void TFormModuloDatos::Cerrar_Exclusivo() {
    if (!Servidor_Conectado) return;
    try {
        TblRedUsuarios->Close();
        TblRedUsuarios->Open();
        // The rest is opened only if it was open before: a user who had no list open does not find
        // one open afterwards. The flag comes from Abrir_Exclusivo, which therefore has to run
        // first.
        if (BasesAbiertasAntesExclusivo) Abrir_Bases_Datos(true);
    } catch (const std::exception& e) {
        Control_Excepciones().Tratar_Excepcion(e, QString());
    }
}

// Compacts the tables with the datasets closed and opens them again in either case. The result of
// the compaction is not passed on, as it has already told the user of a failure.
void TFormModuloDatos::Optimizar_Bases_Datos() {
    Cerrar_Bases_Datos_Permanentes();
    try {
        // The mask is built on the database's own folder, as a local compaction requires; a server
        // database ignores it and takes all its tables.
        Optimizar_Tablas_Bd(*DbBds, QDir(DbBds->Directory).filePath(QStringLiteral("*.dat")), nullptr, false);
    } catch (...) {
        // Opened again before the exception goes on, or the program would be left running without
        // its data.
        Abrir_Bases_Datos(true);
        throw;
    }
    Abrir_Bases_Datos(true);
}

// Covers the datasets of this module, live twins included; those of the auxiliary module are in
// that module's own list and keep their setting.
void TFormModuloDatos::Quitar_Solo_Lectura() {
    for (tDataset* d : m_lista) d->ReadOnly = false;
}

// Turns the list of extensions, one per line, into a single line for the grid: "jpg", a line end
// and "bmp" become "jpg bmp". The pair of carriage return and line feed is replaced first; taken
// one by one, its two characters would leave two blanks.
void TFormModuloDatos::TblTiposFicheroCalcFields(tDataset& D) {
    QString e = D.FieldByName(QStringLiteral("mExtensiones")).AsString();
    e.replace(QLatin1String("\r\n"), QLatin1String(" "));
    // A list typed before it was posted still has the memo's bare line ends.
    e.replace(QLatin1Char('\n'), QLatin1Char(' '));
    e.replace(QLatin1Char('\r'), QLatin1Char(' '));
    // Writes to the calculated field only, so the stored memo keeps its line ends.
    D.FieldByName(QStringLiteral("sExtensionesStr")).SetValue(e);
}

// Turns the stored activities into readable text with the movies' list of activities. The text is
// worked out again whenever the fields are calculated, so it follows a change in sActividad.
void TFormModuloDatos::QryAgendaPeliculasCalcFields(tDataset& D) {
    D.FieldByName(QStringLiteral("sActividades"))
        .SetValue(Texto_Actividades(D.FieldByName(QStringLiteral("sActividad")).AsString(), Lista_Actividades_Peliculas));
}

// Same as for the movies but with the music list: exchanging the two lists would give the
// activities the wrong names.
void TFormModuloDatos::QryAgendaMusicaCalcFields(tDataset& D) {
    D.FieldByName(QStringLiteral("sActividades"))
        .SetValue(Texto_Actividades(D.FieldByName(QStringLiteral("sActividad")).AsString(), Lista_Actividades_Musica));
}
