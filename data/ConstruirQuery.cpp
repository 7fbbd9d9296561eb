// Browse SQL of the list windows: the filter-bar condition, the grid's filter and, in grid mode,
// the grid's sort turned into each browse query's SQL.
#include "data/EstructuraBd.h"
#include "data/ModuloDatos.h"
#include "data/ServiciosGrid.h"
#include "data/TextoSql.h"
#include "platform/db/Query.h"
#include "base/Avisos.h"
#include "base/Cursores.h"
#include "base/UtilTexto.h"

namespace {

// The order's text keys sorted without regard to case, through the collation the title and
// name indexes are built with, so those indexes serve the list's order (the first page is then
// read from the index instead of after a sort of the whole table).
QString Orden_Sin_Caso(const QString& Orden, const std::function<bool(const QString&)>& Es_Texto) {
    // The order is cut at commas, so a term must not contain one itself, as a call with two
    // arguments would. An empty order gives an empty text.
    QStringList partes;
    for (const QString& parte : Orden.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        QString p = parte.trimmed();
        // The field ends at the first space and the direction stays behind it: a text field in
        // "sTitulo desc" gives "sTitulo COLLATE TEVO_NOCASE desc". A term that already names a
        // collation is kept as it is.
        const QString campo = p.section(QLatin1Char(' '), 0, 0);
        if (Es_Texto(campo) && !p.contains(QLatin1String(" collate "), Qt::CaseInsensitive))
            p = campo + QStringLiteral(" COLLATE TEVO_NOCASE") + p.mid(campo.size());
        partes << p;
    }
    return partes.join(QLatin1String(", "));
}

// A lookup column a sorted grid may name: its text read from Tabla by the key field.
struct tLookupBrowse {
    // The name the grid sorts by, the name of the column in the result, and what Completo matches
    // rows on.
    const char* Columna;
    // Names the looked-up table inside its sub-select. It must not be "a", which stands for the
    // list's own table there.
    const char* Alias;
    const char* Tabla;  // null: the table the books list uses for the same column
    const char* Clave = nullptr;   // null: "p" + the column without its first letter
    const char* Campo = nullptr;   // null: sNombre
};

// Completo takes table, key and field from here where a list's row leaves them null; the alias is
// not taken, so it is empty. Key and field are written out where the defaults do not fit:
// sUbicacionNombre would otherwise look for pUbicacionNombre.
const tLookupBrowse kComunes[] = {
    {"sAutor", "", "BdAgenda"},          {"sCoAutor", "", "BdAgenda"},
    {"sEditorial", "", "BdAgenda"},      {"sIdioma", "", "BdIdiomas"},
    {"sIdiomaOriginal", "", "BdIdiomas"}, {"sUbicacionNombre", "", "BdUbicaciones", "pUbicacion", "sNombre"},
    {"sPath", "", "BdPaths", "pPath", "sPath"}, {"sTipoFichero", "", "BdTiposFichero"},
    {"sColeccion", "", "BdColecciones"}, {"sMateria", "", "BdMaterias"},
    {"sTema", "", "BdTemas"},            {"sNivel", "", "BdNiveles"},
    {"sValoracion", "", "BdValoraciones"}, {"sSoporte", "", "BdSoportes"},
    {"sFormato", "", "BdFormatos"},      {"sGrupo", "", "BdGrupos"},
    {"sTraductor", "", "BdAgenda"},      {"sPrologista", "", "BdAgenda"},
    {"sIlustrador", "", "BdAgenda"},     {"sEncuadernacion", "", "BdEncuadernacion"},
    {"sCentroCompra", "", "BdAgenda"},   {"sPropietario", "", "BdAgenda"},
    {"sPrestadoA", "", "BdAgenda"},      {"ValoracionNum", "", "BdValoraciones", "pValoracion", "Numero"},
    {"sUbicacionCodigo", "", "BdUbicaciones", "pUbicacion", "sCodigo"},
    {"sUbicacionCompleta", "", "BdUbicaciones", "pUbicacion", "sNombreCompleto"},
    {"sPropiedad", "", "BdPropiedad"},
};

// One list window's query: Query is compared with the dataset's name, Tabla is what it selects
// from, and Lookups are the columns it can be sorted by beyond the table's own.
struct tBrowse {
    const char* Query;
    // Used to ask Campo_Titulo for the title field, and just where Orden_Por_Titulo is set.
    quint8 Funcion;
    const char* Tabla;
    bool Orden_Por_Titulo;  // the catalogues and songs sort a card view by title; the people lists do not
    std::vector<tLookupBrowse> Lookups;
};

// The position in this list is the index that Construir_Query, the Construir_Query_ methods with
// their fixed numbers and Filtro_Externo share. A new list belongs at the end; one put in the
// middle would shift the numbers of those after it.
const std::vector<tBrowse>& Browses() {
    // Built on the first call and kept, so the references handed out stay valid.
    static const std::vector<tBrowse> b = {
        {"QryLibros", 1, "BdLibros", true,
         {{"sAutor", "b", "BdAgenda"}, {"sCoAutor", "c", "BdAgenda"}, {"sEditorial", "d", "BdAgenda"},
          {"sIdioma", "e", "BdIdiomas"}, {"sIdiomaOriginal", "ee", "BdIdiomas"}, {"sUbicacionNombre", "f", nullptr},
          {"sPath", "g", nullptr}, {"sTipoFichero", "h", "BdTiposFichero"}, {"sColeccion", "i", "BdColecciones"},
          {"sMateria", "j", "BdMaterias"}, {"sTema", "k", "BdTemas"}, {"sNivel", "l", "BdNiveles"},
          {"sValoracion", "m", "BdValoraciones"}, {"sSoporte", "n", "BdSoportes"}, {"sFormato", "o", "BdFormatos"},
          {"sGrupo", "p", "BdGrupos"}, {"sTraductor", "q", "BdAgenda"}, {"sPrologista", "r", "BdAgenda"},
          {"sIlustrador", "s", "BdAgenda"}, {"sEncuadernacion", "t", "BdEncuadernacion"},
          {"sCentroCompra", "u", "BdAgenda"}, {"sPropietario", "v", "BdAgenda"}, {"sPrestadoA", "w", "BdAgenda"},
          {"ValoracionNum", "x", "BdValoraciones"}, {"sUbicacionCodigo", "y", nullptr},
          {"sUbicacionCompleta", "z", nullptr}, {"sPropiedad", "aa", "BdPropiedad"}}},
        {"QryRevistas", 2, "BdRevistas", true,
         {{"sTipoRevista", "b", "BdTipoRevista"}, {"sMateria", "c", nullptr}, {"sTema", "d", nullptr},
          {"sGrupo", "e", nullptr}, {"sFormato", "f", nullptr}, {"sNivel", "g", nullptr}, {"sIdioma", "h", nullptr},
          {"sPropietario", "i", nullptr}, {"sCentroCompra", "j", nullptr}, {"sValoracion", "k", nullptr},
          {"sSoporte", "l", nullptr}, {"sUbicacionNombre", "m", nullptr}, {"sPath", "n", nullptr},
          {"sTipoFichero", "o", nullptr}, {"sPrestadoA", "p", nullptr}, {"ValoracionNum", "q", nullptr},
          {"sUbicacionCodigo", "r", nullptr}, {"sUbicacionCompleta", "s", nullptr}, {"sPropiedad", "aa", nullptr}}},
        {"QryPeliculas", 3, "BdPeliculas", true,
         {{"sTipo", "b", "BdGrupos"}, {"sClasificacion", "c", "BdGrupos"}, {"sFormatoVideo", "d", "BdGrupos"},
          {"sIdioma", "e", nullptr}, {"sUbicacionNombre", "f", nullptr}, {"sPath", "g", nullptr},
          {"sTipoFichero", "h", nullptr}, {"sIdiomaOriginal", "i", "BdIdiomas"}, {"sFormatoAudio", "j", "BdGrupos"},
          {"sColor", "k", "BdGrupos"}, {"sFuente", "l", "BdAgenda"}, {"sValoracion", "m", nullptr},
          {"sSoporte", "n", nullptr}, {"sTipoSoporte", "o", "BdTipoSoporte"}, {"sGrupo", "p", nullptr},
          {"sCentroCompra", "u", nullptr}, {"sPropietario", "v", nullptr}, {"sPrestadoA", "w", nullptr},
          {"ValoracionNum", "x", nullptr}, {"sUbicacionCodigo", "y", nullptr}, {"sUbicacionCompleta", "z", nullptr},
          {"sPropiedad", "aa", nullptr}}},
        {"QryAgendaPeliculas", 39, "BdAgendaPeliculas", false, {{"sPais", "b", "BdPaises"}}},
        {"QryMusica", 4, "BdMusica", true,
         {{"sColeccion", "e", "BdColeccionesMusica"}, {"sUbicacionNombre", "f", nullptr}, {"sPath", "g", nullptr},
          {"sTipoFichero", "h", nullptr}, {"sIdiomaOriginal", "i", nullptr}, {"sFuente", "l", "BdAgenda"},
          {"sValoracion", "m", nullptr}, {"sSoporte", "n", nullptr}, {"sTipoSoporte", "o", "BdTipoSoporte"},
          {"sGrupo", "p", nullptr}, {"sCentroCompra", "u", nullptr}, {"sPropietario", "v", nullptr},
          {"sPrestadoA", "w", nullptr}, {"ValoracionNum", "x", nullptr}, {"sUbicacionCodigo", "y", nullptr},
          {"sUbicacionCompleta", "z", nullptr}, {"sPropiedad", "aa", nullptr}, {"sTipo", "ab", "BdGrupos"},
          {"sIdioma", "af", "BdIdiomas"}}},
        {"QryMusicaCanciones", 48, "BdMusicaCanciones", true,
         {{"sAlbum", "f", "BdMusica", "pAlbum", "sTitulo"}, {"sPath", "g", nullptr}, {"sTipoFichero", "h", nullptr},
          {"sIdiomaOriginal", "i", nullptr}, {"sFormatoAudio", "j", "BdGrupos"}, {"sValoracion", "m", nullptr},
          {"sSoporte", "n", nullptr}, {"ValoracionNum", "x", nullptr}, {"sIdioma", "af", nullptr}}},
        {"QryAgendaMusica", 46, "BdAgendaMusica", false, {{"sPais", "b", "BdPaises"}}},
        {"QryProgramas", 5, "BdProgramas", true,
         {{"sFabricante", "b", "BdAgenda"}, {"sPlataforma", "c", "BdPlataformas"},
          {"sTipoPrograma", "d", "BdTipoPrograma"}, {"sIdioma", "e", nullptr}, {"sUbicacionNombre", "f", nullptr},
          {"sPath", "g", nullptr}, {"sTipoFichero", "h", nullptr}, {"sTipoSoporte", "i", "BdTipoSoporte"},
          {"sValoracion", "j", nullptr}, {"sGrupo", "k", nullptr}, {"sSoporte", "l", nullptr},
          {"sCentroCompra", "m", nullptr}, {"sPropietario", "n", nullptr}, {"sPrestadoA", "o", nullptr},
          {"ValoracionNum", "p", nullptr}, {"sUbicacionCodigo", "q", nullptr}, {"sUbicacionCompleta", "r", nullptr},
          {"sPropiedad", "aa", nullptr}, {"sTipoLicencia", "ab", "BdTipoLicencia"}}},
    };
    return b;
}

// Table, key and field of a lookup row, the common list filling what the row leaves out.
tLookupBrowse Completo(const tLookupBrowse& L) {
    // Works on a copy and fills nulls alone. In QryRevistas, sPath with alias "n" becomes BdPaths,
    // pPath and sPath, while sColeccion in QryMusica keeps its own BdColeccionesMusica. Key and
    // field can still be null afterwards; Construir_Query then applies the defaults. A column that
    // kComunes lacks, such as sPais, must bring its table itself.
    tLookupBrowse r = L;
    for (const tLookupBrowse& c : kComunes)
        if (qstrcmp(c.Columna, L.Columna) == 0) {
            if (!r.Tabla) r.Tabla = c.Tabla;
            if (!r.Clave) r.Clave = c.Clave;
            if (!r.Campo) r.Campo = c.Campo;
        }
    return r;
}

}  // namespace

// Goes by the dataset's exact name, case included; -1 means that it is none of the lists.
int TFormModuloDatos::Indice_Browse(const tDataset& D) const {
    const auto& b = Browses();
    for (size_t i = 0; i < b.size(); ++i)
        if (D.Name() == QLatin1String(b[i].Query)) return int(i);
    return -1;
}

// Gathers the grid's criteria, turns the sort into an order and the sub-selects it needs, joins
// the filters, and only then closes the query, replaces its SQL and opens it again if it was open.
// Without a grid, or without a Criterios service, a default tCriteriosGrid takes the place of the
// grid's. Indice must be a position in Browses(); at() throws on any other.
void TFormModuloDatos::Construir_Query(int Indice, tQuery& Q, tGrid* Grid) {
    const tBrowse& b = Browses().at(size_t(Indice));
    const QString tabla = QLatin1String(b.Tabla);
    tCursorEspera cursor;
    Q.DisableControls();
    // Runs on every way out, also when Open throws, so the controls do not stay disabled.
    // AfterScroll is then called for the record the list landed on, unless the query is closed or
    // an outer DisableControls still holds.
    auto fin = qScopeGuard([&]() {
        Q.EnableControls();
        if (Q.Active() && !Q.ControlsDisabled() && Q.AfterScroll) Q.AfterScroll(Q);
    });
    // Null when the table is not in the structure; es_columna then accepts no name at all.
    const TablaBd* estructura = Buscar_Tabla_Bd(tabla);
    // The names that may be written: the table's columns, and for the order the lookup columns
    // this list can bring along.
    const auto es_columna = [estructura](const QString& Campo) { return estructura && estructura->Campo(Campo); };
    // Lookup columns are accepted for the order but not for the filter: they exist just as output
    // names of the select, which a where clause cannot use in standard SQL.
    const auto es_ordenable = [&](const QString& Campo) {
        if (es_columna(Campo)) return true;
        for (const tLookupBrowse& l : b.Lookups)
            if (Campo == QLatin1String(l.Columna)) return true;
        return false;
    };
    // The order to fall back on, handed to the criteria: the title for catalogues and songs,
    // nothing for the people lists.
    const QString defecto = b.Orden_Por_Titulo ? Mayusculas(Campo_Titulo(b.Funcion)) : QString();
    const tServiciosGrid& servicios = Servicios_Grid();
    const tCriteriosGrid criterios =
        Grid && servicios.Criterios ? servicios.Criterios(Grid, defecto, es_ordenable, es_columna) : tCriteriosGrid();
    QString orden, seleccion;
    // Outside grid mode the order and the lookup columns stay empty, but the criteria's filter is
    // still applied further down.
    if (criterios.Modo_Grid) {
        // The list's own columns are judged by their type in the structure, lookup columns by the
        // field they read.
        orden = Orden_Sin_Caso(criterios.Orden, [&](const QString& Campo) {
            if (const CampoBd* c = estructura ? estructura->Campo(Campo) : nullptr) return c->Tipo == TipoCampoBd::Texto;
            // A looked-up number (the rating's) is no text: it has no case to ignore.
            for (const tLookupBrowse& fila : b.Lookups)
                if (Campo == QLatin1String(fila.Columna)) {
                    const tLookupBrowse l = Completo(fila);
                    // The first letter of the field tells: a null field means sNombre and is text,
                    // sCodigo is text, Numero is not.
                    return !l.Campo || l.Campo[0] == 's';
                }
            return false;
        });
        // A sorted lookup column brings its text along. A sub-select rather than a join, so
        // that the filter's unqualified columns can only mean the list's own table.
        QStringList traidas;
        for (const tLookupBrowse& fila : b.Lookups) {
            const tLookupBrowse l = Completo(fila);
            const QString col = QLatin1String(l.Columna);
            // The space closes the name, so sIdioma is not found in an order by sIdiomaOriginal.
            // Text columns have that space from the COLLATE added above; a numeric one relies on a
            // direction word after it.
            if (!orden.contains(col + QLatin1Char(' '))) continue;
            // The default key swaps the first letter: sAutor is read through pAutor.
            const QString clave = l.Clave ? QString::fromLatin1(l.Clave) : QString(QStringLiteral("p") + col.mid(1));
            const QString campo = l.Campo ? QString::fromLatin1(l.Campo) : QStringLiteral("sNombre");
            // In QryLibros, sAutor gives "(select b.sNombre from BdAgenda as b where b.Id =
            // a.pAutor) as sAutor". A key without a match gives null and the record stays in the
            // list, where an inner join would drop it.
            traidas << QStringLiteral("(select %1.%2 from %3 as %1 where %1.Id = a.%4) as %5")
                           .arg(QLatin1String(l.Alias), campo, QLatin1String(l.Tabla), clave, col);
        }
        seleccion = traidas.join(QLatin1String(", "));
    }
    QString filtro;
    // The filter-bar condition comes first and the grid's own filter is added to it, so both end
    // up in one where clause.
    Callback_Filtro_Externo(Q, filtro);
    Anadir_Filtro(criterios.Filtro, filtro);

    // A query that was closed just receives its new text and stays closed.
    const bool abierto = Q.Active();
    qint64 clave = -1;
    if (abierto) {
        // The key has to be read before Close, while there is still a current record. It stays -1
        // for an empty list, a query without an Id field or a null Id.
        if (!Q.IsEmpty())
            if (const tCampo* id = Q.FindField(QStringLiteral("Id")); id && !id->IsNull()) clave = id->AsInteger();
        Q.Close();
    }
    Q.SQL.clear();
    // The alias "a" is needed just when sub-selects refer to it; otherwise the plain table is
    // selected.
    Q.SQL << (seleccion.isEmpty() ? QStringLiteral("select * from ") + tabla
                                  : QStringLiteral("select a.*, %1 from %2 as a").arg(seleccion, tabla));
    if (!filtro.trimmed().isEmpty()) Q.SQL << QStringLiteral("where ") + filtro;
    if (!orden.isEmpty()) Q.SQL << QStringLiteral("order by ") + orden;
    if (abierto) {
        // Back on the record the list stood on: its page is the one read.
        if (clave > 0) Q.Open(clave);
        else Q.Open();
    }
}

// The numbers in this method and the seven after it are positions in Browses() and have to follow
// its order.
void TFormModuloDatos::Construir_Query_Libros(tQuery& Q, tGrid* Grid) { Construir_Query(0, Q, Grid); }
void TFormModuloDatos::Construir_Query_Revistas(tQuery& Q, tGrid* Grid) { Construir_Query(1, Q, Grid); }
void TFormModuloDatos::Construir_Query_Peliculas(tQuery& Q, tGrid* Grid) { Construir_Query(2, Q, Grid); }
void TFormModuloDatos::Construir_Query_Agenda_Peliculas(tQuery& Q, tGrid* Grid) { Construir_Query(3, Q, Grid); }
void TFormModuloDatos::Construir_Query_Musica(tQuery& Q, tGrid* Grid) { Construir_Query(4, Q, Grid); }
void TFormModuloDatos::Construir_Query_Musica_Canciones(tQuery& Q, tGrid* Grid) { Construir_Query(5, Q, Grid); }
void TFormModuloDatos::Construir_Query_Agenda_Musica(tQuery& Q, tGrid* Grid) { Construir_Query(6, Q, Grid); }
void TFormModuloDatos::Construir_Query_Programas(tQuery& Q, tGrid* Grid) { Construir_Query(7, Q, Grid); }

// For callers that may hold any dataset: one that is no browse list, or no tQuery, gives false
// without a message and is left untouched. Callback_Construir_Query warns in the same case.
bool TFormModuloDatos::Construir_Query_Browse(tDataset& D, tGrid* Grid) {
    const int i = Indice_Browse(D);
    auto* q = dynamic_cast<tQuery*>(&D);
    if (i < 0 || !q) return false;
    Construir_Query(i, *q, Grid);
    return true;
}

void TFormModuloDatos::Callback_Construir_Query(tDataset& D) {
    const int i = Indice_Browse(D);
    auto* q = dynamic_cast<tQuery*>(&D);
    if (i < 0 || !q) {
        Avisar(QStringLiteral("Error"), QStringLiteral("Callback_Construir_Query received a wrong query"), taAdvertencia);
        return;
    }
    // The people and song lists each have a grid of their own; the five catalogues share the
    // active module's. A provider that is not set gives a null grid, which Construir_Query
    // accepts.
    tGrid* grid = nullptr;
    if (q == QryAgendaPeliculas) grid = Grid_Agenda_Peliculas ? Grid_Agenda_Peliculas() : nullptr;
    else if (q == QryAgendaMusica) grid = Grid_Agenda_Musica ? Grid_Agenda_Musica() : nullptr;
    else if (q == QryMusicaCanciones) grid = Grid_Musica_Canciones ? Grid_Musica_Canciones() : nullptr;
    else grid = Grid_Modulo_Activo ? Grid_Modulo_Activo() : nullptr;
    Construir_Query(i, *q, grid);
}

// Hands over the stored condition of the list. After the warning for a wrong dataset, Texto keeps
// what the caller had in it.
void TFormModuloDatos::Callback_Filtro_Externo(tDataset& D, QString& Texto) {
    const int i = Indice_Browse(D);
    if (i < 0) {
        Avisar(QStringLiteral("Error"), QStringLiteral("Callback_Filtro_Externo received a wrong query"), taAdvertencia);
        return;
    }
    // Filtro_Externo is indexed like Browses(), so it needs an entry for each list there.
    Texto = Filtro_Externo[size_t(i)];
}
