// The tables of the collection database and their DDL on both engines.
#include "data/EstructuraBd.h"

#include "data/EnlacesNombres.h"
#include "data/MantenimientoBd.h"

#include "platform/db/Dialecto.h"

namespace {

// Fluent construction of one table, so that the list below reads like the table itself.
class Def {
   public:
    explicit Def(const char* Nombre, int Version = 1) { t.Nombre = QLatin1String(Nombre); t.Version = Version; }

    Def& Auto(const char* n) { t.Clave = QLatin1String(n); return Campo(n, TipoCampoBd::Autoincremento, 0, true); }
    Def& Clave(const char* n) { t.Clave = QLatin1String(n); return Campo(n, TipoCampoBd::Entero, 0, true); }
    Def& Ent(const char* n) { return Campo(n, TipoCampoBd::Entero); }
    Def& Ref(const char* n, const char* Tabla) {
        Campo(n, TipoCampoBd::Entero);
        t.Campos.last().Tabla_Referencia = QLatin1String(Tabla);
        return *this;
    }
    Def& Txt(const char* n, int Tamano) { return Campo(n, TipoCampoBd::Texto, Tamano); }
    Def& Memo(const char* n) { return Campo(n, TipoCampoBd::Memo); }
    Def& Blob(const char* n) { return Campo(n, TipoCampoBd::Blob); }
    Def& Log(const char* n, const char* Defecto = nullptr) {
        Campo(n, TipoCampoBd::Logico);
        if (Defecto) t.Campos.last().Defecto = QLatin1String(Defecto);
        return *this;
    }
    Def& Fecha(const char* n) { return Campo(n, TipoCampoBd::Fecha); }
    Def& Hora(const char* n) { return Campo(n, TipoCampoBd::Hora); }
    Def& FechaHora(const char* n) { return Campo(n, TipoCampoBd::FechaHora); }
    Def& Real(const char* n) { return Campo(n, TipoCampoBd::Real); }
    Def& Moneda(const char* n) { return Campo(n, TipoCampoBd::Moneda); }
    // The two audit times that almost every table ends with.
    Def& Fechas() { return FechaHora("FechaModif").FechaHora("FechaCreacion"); }
    // Marks the sample records shipped with the data; they are deleted all at once by this flag.
    Def& Prueba() { return Log("fPrueba"); }

    Def& Indice(const char* Nombre, QStringList Campos, bool Unico, bool Sin_Mayusculas, const char* Condicion = nullptr) {
        t.Indices.append(IndiceBd{QLatin1String(Nombre), std::move(Campos), Unico, Sin_Mayusculas, QLatin1String(Condicion)});
        return *this;
    }
    // An index the server's planner needs where SQLite's is served by one of the others.
    Def& Indice_Servidor(const char* Nombre, QStringList Campos) {
        Indice(Nombre, std::move(Campos), false, false);
        t.Indices.last().Solo_Servidor = true;
        return *this;
    }
    // The name tables: a name is there once, whatever its case, and the list can follow Id order.
    Def& Nombre_Unico(const char* Campo = "sNombre") {
        return Indice("IndNombre", {QLatin1String(Campo)}, true, true).Indice("IndId", {QStringLiteral("Id")}, true, false);
    }

    TablaBd Fin() { return std::move(t); }

   private:
    Def& Campo(const char* n, TipoCampoBd Tipo, int Tamano = 0, bool Requerido = false) {
        CampoBd c;
        c.Nombre = QLatin1String(n);
        c.Tipo = Tipo;
        c.Tamano = Tamano;
        c.Requerido = Requerido;
        t.Campos.append(c);
        return *this;
    }
    TablaBd t;
};

// Where an item is kept, whether it is a file, and whether it is lent: the same block in every
// collection table.
Def& Ubicacion_Fichero_Prestamo(Def& d, bool Ubicacion_Detallada = true) {
    d.Ref("pSoporte", "BdSoportes").Ref("pUbicacion", "BdUbicaciones");
    if (Ubicacion_Detallada) d.Txt("sUbicacionDetallada", 50);
    return d.Ref("pPath", "BdPaths").Txt("sFichero", 250).Txt("sExtension", 10).Ref("pTipoFichero", "BdTiposFichero")
        .Log("fPrestado").Ref("pPrestamo", "BdPrestamos").Ref("pPrestadoA", "BdAgenda")
        .Fecha("FechaPrestamo").Fecha("FechaLimiteDevolucion").Ent("VecesPrestado");
}

// The address-book fields shared by the contacts and the movie and music people.
Def& Direccion(Def& d) {
    return d.Txt("sCodigoCliente", 30).Memo("mDireccion").Txt("sCodigo", 15).Txt("sPoblacion", 40).Txt("sProvincia", 30)
        .Ref("pPais", "BdPaises").Txt("sTelefono", 30).Txt("sMovil", 30).Txt("sFax", 30).Txt("sEmail", 50)
        .Txt("sWeb", 50).Txt("sContacto", 40).Txt("sId", 20).Memo("mNotas").Fechas();
}

QVector<TablaBd> Construir() {
    QVector<TablaBd> v;
    const QStringList Id{QStringLiteral("Id")};

    // Server tables: the administration program's users and the server's control record.
    // Version 2: pPrivilegios, the profile the rights were taken from (null: set by hand).
    v << Def("BdRedUsuarios", 2).Auto("IdRegistro").Txt("sUsuario", 15).Txt("sPassword", 15).Txt("sNombreCompleto", 50)
             .Log("fIpConexion").Txt("sIpConexion", 15).Memo("mNotas").Log("fAdmin").Log("fBdsAux").Log("fCrear")
             .Log("fModificar").Log("fEliminar").Log("fImprimir").Ent("pPrivilegios")
             .Indice("IndUsuario", {QStringLiteral("sUsuario")}, false, true).Fin();
    // The rights profiles the user editor offers; the standard ones come with the server's set-up.
    v << Def("BdRedPrivilegios").Auto("IdRegistro").Txt("sPerfil", 20).Log("fPerfilEstandar").Log("fAdmin")
             .Log("fBdsAux").Log("fCrear").Log("fModificar").Log("fEliminar").Log("fImportar").Log("fExportar")
             .Log("fImprimir").Memo("mNotas").Indice("IndPerfil", {QStringLiteral("sPerfil")}, true, true).Fin();
    v << Def("BdRedConfig").Auto("IdRegistro").Txt("sVersionAdmin", 4).Txt("sVersionMinPrograma", 4).Memo("mNotas").Fin();

    // Fixed lists written by the program itself: their Id is the code, not a counter.
    v << Def("BdFunciones").Clave("Id").Txt("sNombre", 25).Nombre_Unico().Fin();
    v << Def("BdPropiedad").Clave("Id").Txt("sNombre", 25).Nombre_Unico().Fin();
    v << Def("BdMeses").Auto("Id").Txt("sNombre", 20).Nombre_Unico().Fin();

    // Name tables.
    v << Def("BdPaises").Auto("Id").Txt("sNombre", 25).Fechas().Prueba().Nombre_Unico().Fin();
    v << Def("BdIdiomas").Auto("Id").Txt("sNombre", 50).Memo("mNotas").Fechas().Prueba().Nombre_Unico().Fin();
    v << Def("BdFormatos").Auto("Id").Txt("sNombre", 50).Memo("mNotas").Fechas().Prueba().Nombre_Unico().Fin();
    v << Def("BdTiposFichero").Auto("Id").Txt("sNombre", 50).Memo("mExtensiones").Memo("mNotas").Fechas().Prueba()
             .Nombre_Unico().Fin();
    v << Def("BdTipoSoporte").Auto("Id").Txt("sNombre", 50).Memo("mNotas").Fechas().Prueba().Nombre_Unico().Fin();
    v << Def("BdNiveles").Auto("Id").Txt("sNombre", 100).Memo("mNotas").Fechas().Prueba().Nombre_Unico().Fin();
    v << Def("BdValoraciones").Auto("Id").Txt("sNombre", 100).Ent("Numero").Memo("mNotas").Fechas().Prueba()
             .Nombre_Unico().Indice("IndNumero", {QStringLiteral("Numero")}, false, false).Fin();
    v << Def("BdEncuadernacion").Auto("Id").Txt("sNombre", 100).Memo("mNotas").Fechas().Prueba().Nombre_Unico().Fin();
    v << Def("BdPlataformas").Auto("Id").Txt("sNombre", 50).Memo("mNotas").Fechas().Prueba().Nombre_Unico().Fin();
    v << Def("BdTipoPrograma").Auto("Id").Txt("sNombre", 50).Memo("mNotas").Fechas().Prueba().Nombre_Unico().Fin();
    v << Def("BdTipoLicencia").Auto("Id").Txt("sNombre", 50).Memo("mNotas").Fechas().Prueba().Nombre_Unico().Fin();
    // Folder names are case-sensitive on Linux: /x/Libros and /x/libros are two folders, so the
    // unique index compares them exactly.
    v << Def("BdPaths").Auto("Id").Txt("sPath", 250).Prueba()
             .Indice("IndPath", {QStringLiteral("sPath")}, true, false).Indice("IndId", Id, true, false).Fin();

    // Subjects and their topics.
    v << Def("BdMaterias").Auto("Id").Txt("sNombre", 100).Memo("mNotas").Fechas().Prueba()
             .Indice("IndNombre", {QStringLiteral("sNombre")}, false, true).Fin();
    v << Def("BdTemas").Auto("Id").Txt("sNombre", 100).Ref("pMateria", "BdMaterias").Memo("mNotas").Fechas().Prueba()
             .Indice("IndMateria", {QStringLiteral("pMateria"), QStringLiteral("sNombre")}, false, true).Fin();

    // Groups, genres, types, formats...: one table, each kind filtered by its function number.
    // A name is refused only when it already exists for the same function.
    v << Def("BdGrupos").Auto("Id").Ent("pFuncion").Txt("sNombre", 100).Memo("mNotas").Fechas().Prueba()
             .Indice("IndFuncion", {QStringLiteral("pFuncion"), QStringLiteral("sNombre")}, true, true).Fin();

    // Address book: authors, publishers, contacts, shops and manufacturers, by function number.
    {
        Def d("BdAgenda");
        d.Auto("Id").Ent("pFuncion").Txt("sNombre", 100);
        Direccion(d).Prueba().Indice("IndFuncion", {QStringLiteral("pFuncion"), QStringLiteral("sNombre")}, false, true);
        v << d.Fin();
    }
    // Movie and music people: one row per person, whatever their activities (a bit set).
    for (const char* Tabla : {"BdAgendaPeliculas", "BdAgendaMusica"}) {
        Def d(Tabla);
        d.Auto("Id").Ent("pFuncion").Txt("sNombre", 100).Ent("Actividad").Txt("sActividad", 32);
        Direccion(d).Prueba().Indice("IndNombre", {QStringLiteral("sNombre")}, true, true);
        v << d.Fin();
    }

    v << Def("BdColecciones").Auto("Id").Txt("sNombre", 100).Ref("pEditorial", "BdAgenda").Memo("mNotas").Fechas()
             .Prueba().Nombre_Unico().Fin();
    v << Def("BdColeccionesMusica").Auto("Id").Txt("sNombre", 100).Fecha("FechaEdicion").Txt("sEstilo", 75)
             .Txt("sDiscografica", 75).Ent("NumDiscos").Moneda("Precio").Memo("mNotas").Fechas().Prueba()
             .Indice("IndNombre", {QStringLiteral("sNombre")}, false, true).Fin();

    // Locations form a tree through pPadre; sNombreCompleto is written on every post.
    v << Def("BdUbicaciones").Auto("Id").Ref("pPadre", "BdUbicaciones").Txt("sCodigo", 20).Txt("sNombre", 100)
             .Txt("sNombreCompleto", 123).Memo("mCodigoId").Memo("mNotas").Fechas().Prueba().Nombre_Unico().Fin();
    v << Def("BdSoportes").Auto("Id").Txt("sNombre", 50).Ref("pTipoSoporte", "BdTipoSoporte").Txt("sIdentificacion", 40)
             .Ref("pUbicacion", "BdUbicaciones").Txt("sUbicacionDetallada", 50).Memo("mEtiqueta").Ent("NumCopias")
             .Memo("mNotas").Fechas().Prueba().Nombre_Unico().Fin();

    // Loans. sNombre is the lent item's title: the same item lent twice gives two rows with the
    // same title, so that index only speeds up searches. The item is pFuncion + pRegistro.
    v << Def("BdPrestamos").Auto("Id").Ref("pFuncion", "BdFunciones").Ent("pRegistro").Txt("sNombre", 70)
             .Ref("pPrestadoA", "BdAgenda").Fecha("FechaPrestamo").Fecha("FechaLimiteDevolucion")
             .Fecha("FechaDevolucion").Memo("mNotas").Fechas().Prueba()
             .Indice("IndNombre", {QStringLiteral("sNombre")}, false, true)
             .Indice("IndRegistro", {QStringLiteral("pFuncion"), QStringLiteral("pRegistro")}, false, false)
             .Indice("IndFecha", {QStringLiteral("FechaPrestamo")}, false, false).Fin();

    {
        Def d("BdLibros", 3);
        d.Auto("Id").Txt("sISBN", 17).Txt("sCodigo", 30).Txt("sTitulo", 70).Txt("sSubtitulo", 70)
            .Ref("pPropiedad", "BdPropiedad").Ref("pGrupo", "BdGrupos").Ref("pAutor", "BdAgenda")
            .Ref("pCoAutor", "BdAgenda").Ref("pTraductor", "BdAgenda").Ref("pPrologista", "BdAgenda")
            .Ref("pIlustrador", "BdAgenda").Ref("pEditorial", "BdAgenda").Ent("NumEdicion").Ent("AnioEdicion")
            .Txt("sLugarEdicion", 50).Ref("pColeccion", "BdColecciones").Ref("pEncuadernacion", "BdEncuadernacion")
            .Ent("NumPaginas").Ent("NumVolumenes").Ent("NumEjemplares").Ref("pFormato", "BdFormatos")
            .Ref("pNivel", "BdNiveles").Ref("pValoracion", "BdValoraciones").Fecha("FechaCompra")
            .Moneda("PrecioCompra").Ref("pCentroCompra", "BdAgenda").Ref("pPropietario", "BdAgenda")
            .Fecha("FechaInicioLectura").Fecha("FechaFinLectura").Ref("pIdioma", "BdIdiomas")
            // An Id of BdIdiomas like pIdioma (joined to it by the books list), hence an integer.
            .Ref("pIdiomaOriginal", "BdIdiomas")
            .Txt("sTituloOriginal", 70).Txt("sSubtituloOriginal", 70).Ref("pMateria", "BdMaterias")
            .Ref("pTema", "BdTemas");
        Ubicacion_Fichero_Prestamo(d).Memo("mDescripcion").Memo("mNotas").Memo("mDocRtf").Blob("Imagen").Fechas()
            .Prueba()
            .Indice("IndTitulo", {QStringLiteral("sTitulo")}, false, true)
            .Indice("IndAutor", {QStringLiteral("pAutor")}, false, false)
            // The list's footer sums the price, over every book or those the title box matches:
            // read from this index, not from the rows (a tenth of their size).
            .Indice("IndTituloPrecio", {QStringLiteral("sTitulo"), QStringLiteral("PrecioCompra")}, false, false)
            // An author's books in the list's order, read from the index rather than sorted.
            .Indice("IndAutorTitulo", {QStringLiteral("pAutor"), QStringLiteral("sTitulo"), QStringLiteral("Id")}, false, true);
        v << d.Fin();
    }

    v << Def("BdTipoRevista", 2).Auto("Id").Txt("sISSN", 15).Txt("sNombre", 70).Txt("sCodigo", 30)
             .Ref("pMateria", "BdMaterias").Ref("pTema", "BdTemas").Ref("pGrupo", "BdGrupos")
             .Ref("pFormato", "BdFormatos").Ref("pNivel", "BdNiveles").Ref("pIdioma", "BdIdiomas")
             .Ref("pValoracion", "BdValoraciones").Ref("pEditorial", "BdAgenda").Ref("pDirector", "BdAgenda")
             .Ref("pCentroCompra", "BdAgenda").Moneda("PrecioCompra").Log("fSuscripcion")
             .Fecha("FechaInicioSuscripcion").Fecha("FechaFinSuscripcion").Memo("mDescripcion").Memo("mNotas")
             .Fechas().Prueba().Indice("IndNombre", {QStringLiteral("sNombre")}, false, true).Fin();
    {
        Def d("BdRevistas", 3);
        d.Auto("Id").Ref("pTipoRevista", "BdTipoRevista").Txt("sISSN", 15).Ent("IdNumero")
            .Ref("pPropiedad", "BdPropiedad").Ref("pMes", "BdMeses").Ent("IdAnio").Txt("sIdRevista", 30)
            .Txt("sCodigo", 30).Txt("sTitulo", 70).Txt("sSubtitulo", 70).Ref("pMateria", "BdMaterias")
            .Ref("pTema", "BdTemas").Ref("pGrupo", "BdGrupos").Ref("pFormato", "BdFormatos")
            .Ref("pNivel", "BdNiveles").Ref("pIdioma", "BdIdiomas").Ent("NumEjemplares").Ent("NumPaginas")
            .Ref("pPropietario", "BdAgenda").Ref("pCentroCompra", "BdAgenda").Fecha("FechaCompra")
            .Moneda("PrecioCompra").Ref("pValoracion", "BdValoraciones").Fecha("FechaInicioLectura")
            .Fecha("FechaFinLectura");
        Ubicacion_Fichero_Prestamo(d).Memo("mDescripcion").Memo("mNotas").Memo("mDocRtf").Blob("Imagen").Fechas()
            // A type's issues in the list's order (title, then Id) straight from the index, and
            // the footer's sum of their prices from it too.
            .Prueba().Indice("IndTipoTitulo", {QStringLiteral("pTipoRevista"), QStringLiteral("sTitulo"), QStringLiteral("Id"),
                                               QStringLiteral("PrecioCompra")}, false, true)
            .Indice("IndTitulo", {QStringLiteral("sTitulo")}, false, true)
            .Indice("IndTituloPrecio", {QStringLiteral("sTitulo"), QStringLiteral("PrecioCompra")}, false, false);
        v << d.Fin();
    }
    v << Def("BdArticulos").Auto("Id").Ref("pRevista", "BdRevistas").Ref("pTipoRevista", "BdTipoRevista")
             .Txt("sTitulo", 70).Txt("sSubtitulo", 70).Txt("sCodigo", 30).Ent("Pagina").Ent("NumPaginas")
             .Ref("pAutor", "BdAgenda").Ref("pMateria", "BdMaterias").Ref("pTema", "BdTemas")
             .Ref("pGrupo", "BdGrupos").Ref("pNivel", "BdNiveles").Ref("pIdioma", "BdIdiomas")
             .Ref("pValoracion", "BdValoraciones").Fecha("FechaInicioLectura").Fecha("FechaFinLectura")
             .Memo("mDescripcion").Memo("mNotas").Fechas().Prueba()
             // An issue's articles in the list's order (title, then Id) straight from the index;
             // it serves every look-up by issue too.
             .Indice("IndRevistaTitulo", {QStringLiteral("pRevista"), QStringLiteral("sTitulo"), QStringLiteral("Id")}, false, true)
             .Indice("IndTitulo", {QStringLiteral("sTitulo")}, false, true).Fin();

    {
        Def d("BdPeliculas", 2);
        d.Auto("Id").Txt("sTitulo", 75).Txt("sTituloOriginal", 75).Ref("pPropiedad", "BdPropiedad")
            .Txt("sCodigo", 30).Ref("pTipo", "BdGrupos").Ref("pGrupo", "BdGrupos").Ent("Anio")
            .Ent("DuracionMinutos").Log("fVersionOriginal", "FALSE").Txt("sGenero", 75).Txt("sPais", 75)
            .Ref("pClasificacion", "BdGrupos").Log("fOriginal").Ref("pTipoSoporte", "BdTipoSoporte")
            .Ent("NumDiscos").Ent("NumCopias").Ref("pFormatoVideo", "BdGrupos").Ref("pFormatoAudio", "BdGrupos")
            .Ref("pFuente", "BdAgenda").Ref("pColor", "BdGrupos").Real("Puntuacion").Txt("sWeb", 100)
            .Txt("sDirector", 75).Memo("mReparto").Txt("sProductor", 150).Txt("sMusica", 150).Txt("sGuion", 150)
            .Txt("sFotografia", 75).Txt("sEfectosEspeciales", 75).Txt("sVestuario", 75).Txt("sMontaje", 75)
            .Txt("sDireccionArtistica", 75).Txt("sEstudio", 75).Txt("sDistribuidora", 75).Txt("sIdiomas", 75)
            .Txt("sSubtitulos", 125).Memo("mEtiqueta").Memo("mSinopsis").Ref("pValoracion", "BdValoraciones")
            .Fecha("FechaCompra").Moneda("PrecioCompra").Ref("pCentroCompra", "BdAgenda")
            .Ref("pPropietario", "BdAgenda").Ent("VecesVista").Fecha("FechaVista").Ref("pIdioma", "BdIdiomas")
            .Ref("pIdiomaOriginal", "BdIdiomas");
        // The footer's sum of the prices read from an index, not from the whole table. The
        // server's planner prices an index's pages above the table's (read out of order): over
        // rows as narrow as these it would rather scan the table than the title-and-price
        // index, not the price alone, a small part of it.
        Ubicacion_Fichero_Prestamo(d).Memo("mNotas").Memo("mDocRtf").Blob("Imagen").Fechas().Prueba()
            .Indice("IndTitulo", {QStringLiteral("sTitulo")}, false, true)
            .Indice("IndTituloPrecio", {QStringLiteral("sTitulo"), QStringLiteral("PrecioCompra")}, false, false)
            .Indice_Servidor("IndPrecio", {QStringLiteral("PrecioCompra")});
        v << d.Fin();
    }

    {
        Def d("BdMusica");
        d.Auto("Id").Txt("sTitulo", 75).Txt("sTituloOriginal", 75).Ref("pPropiedad", "BdPropiedad")
            .Txt("sCodigo", 30).Ref("pColeccion", "BdColeccionesMusica").Ref("pTipo", "BdGrupos")
            .Ref("pGrupo", "BdGrupos").Ent("Anio").Ent("DuracionMinutos").Txt("sInterprete", 150)
            .Txt("sCompositor", 75).Txt("sDirector", 75).Txt("sDiscografica", 75).Txt("sEstilo", 75)
            .Txt("sPais", 75).Log("fOriginal").Ref("pTipoSoporte", "BdTipoSoporte").Ent("NumDiscos")
            .Ent("NumOrdenDisco").Ent("NumCopias").Ent("NumCanciones").Fecha("FechaEscucha")
            .Ref("pValoracion", "BdValoraciones").Fecha("FechaCompra").Moneda("PrecioCompra")
            .Ref("pCentroCompra", "BdAgenda").Ref("pPropietario", "BdAgenda").Ref("pFuente", "BdAgenda")
            .Real("Puntuacion").Txt("sWeb", 100).Ref("pIdioma", "BdIdiomas").Ref("pIdiomaOriginal", "BdIdiomas")
            .Memo("mEtiqueta");
        // The footer's sum of the prices read from an index, not from the whole table. The
        // server's planner prices an index's pages above the table's (read out of order): over
        // rows as narrow as these it would rather scan the table than the title-and-price
        // index, not the price alone, a small part of it.
        Ubicacion_Fichero_Prestamo(d).Memo("mNotas").Memo("mDocRtf").Blob("Imagen").Fechas().Prueba()
            .Indice("IndTitulo", {QStringLiteral("sTitulo")}, false, true)
            .Indice("IndTituloPrecio", {QStringLiteral("sTitulo"), QStringLiteral("PrecioCompra")}, false, false)
            .Indice_Servidor("IndPrecio", {QStringLiteral("PrecioCompra")});
        v << d.Fin();
    }
    v << Def("BdMusicaCanciones").Auto("Id").Ent("pUsuario").Txt("sCodigo", 30).Ent("Pista").Txt("sTitulo", 75)
             .Txt("sTituloOriginal", 75).Ref("pAlbum", "BdMusica").Txt("sInterprete", 150).Txt("sCompositor", 75)
             .Txt("sDirector", 75).Ent("Anio").Hora("Duracion").Txt("sEstilo", 75)
             .Ref("pValoracion", "BdValoraciones").Txt("sPais", 75).Ref("pIdioma", "BdIdiomas")
             .Ref("pIdiomaOriginal", "BdIdiomas").Ent("BitRate").Ent("Frecuencia").Ref("pFormatoAudio", "BdGrupos")
             .Ref("pSoporte", "BdSoportes").Ref("pPath", "BdPaths").Txt("sFichero", 250).Txt("sExtension", 10)
             .Ref("pTipoFichero", "BdTiposFichero").Memo("mLetra").Memo("mNotas").Fechas().Prueba()
             .Indice("IndAlbum", {QStringLiteral("pAlbum"), QStringLiteral("Pista"), QStringLiteral("sTitulo")}, false, true)
             .Indice("IndTitulo", {QStringLiteral("sTitulo")}, false, true)
             // The songs window's "Don't belong to an album": a fortieth of the songs, which
             // the album index finds only out of the list's order (every one of them sorted
             // before the first page), read here in title order.
             .Indice("IndSinAlbum", {QStringLiteral("sTitulo")}, false, true, CONDICION_CANCIONES_SIN_ALBUM)
             .Fin();

    {
        Def d("BdProgramas", 3);
        d.Auto("Id").Txt("sCodigo", 30).Txt("sNombre", 100).Txt("sVersion", 15).Txt("sNumSerie", 50).Ent("Anio")
            .Ref("pPropiedad", "BdPropiedad").Ref("pTipoPrograma", "BdTipoPrograma").Ref("pFabricante", "BdAgenda")
            .Ref("pPlataforma", "BdPlataformas").Ref("pTipoLicencia", "BdTipoLicencia")
            .Ref("pTipoSoporte", "BdTipoSoporte").Ent("NumDiscos").Ref("pGrupo", "BdGrupos")
            .Ref("pValoracion", "BdValoraciones").Fecha("FechaCompra").Moneda("PrecioCompra")
            .Ref("pCentroCompra", "BdAgenda").Ref("pPropietario", "BdAgenda").Ref("pIdioma", "BdIdiomas");
        Ubicacion_Fichero_Prestamo(d).Memo("mClaveRegistro").Memo("mDescripcion").Memo("mNotas").Memo("mDocRtf")
            .Blob("Imagen").Fechas().Prueba().Indice("IndNombre", {QStringLiteral("sNombre")}, false, true);
        v << d.Fin();
    }

    // Attachments of any record: pFuncion + pRegistro name the owner.
    v << Def("BdBlobs").Auto("Id").Ent("TipoBlob").Ent("pFuncion").Ent("pRegistro").Txt("sNombre", 100).Blob("Blob")
             .Fechas().Txt("sCreadoPor", 15).Txt("sModificadoPor", 15).Prueba()
             .Indice("IndRegistro", {QStringLiteral("pFuncion"), QStringLiteral("pRegistro")}, false, false).Fin();

    // Saved grid and toolbar layouts, per user, window and component.
    v << Def("BdConfig").Auto("Id").Ent("pUsuario").Txt("sForm", 50).Txt("sComponente", 50).Log("fUsuario")
             .Log("fBorrar").Txt("sNombre", 100).Ent("NumCampos").Memo("mNotas").Blob("bConfig").Fechas()
             .Indice("IndNombre", {QStringLiteral("sNombre")}, false, true)
             .Indice("IndClave",
                     {QStringLiteral("pUsuario"), QStringLiteral("sForm"), QStringLiteral("fUsuario"),
                      QStringLiteral("sComponente"), QStringLiteral("sNombre")},
                     false, true)
             .Fin();

    v << Def(TABLA_VERSIONES_BD).Auto("Id").Txt("sTabla", 30).Ent("Version")
             .Indice("IndTabla", {QStringLiteral("sTabla")}, true, true).Fin();
    return v;
}

QString Valor_Sql(const QString& Texto) {
    QString r = Texto;
    r.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + r + QLatin1Char('\'');
}

}  // namespace

const CampoBd* TablaBd::Campo(const QString& Nombre_Campo) const {
    for (const CampoBd& c : Campos)
        if (c.Nombre.compare(Nombre_Campo, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

const QVector<TablaBd>& Tablas_Bd() {
    static const QVector<TablaBd> Tablas = Construir();
    return Tablas;
}

const TablaBd* Buscar_Tabla_Bd(const QString& Nombre) {
    for (const TablaBd& t : Tablas_Bd())
        if (t.Nombre.compare(Nombre, Qt::CaseInsensitive) == 0) return &t;
    return nullptr;
}

bool Motor_Bd_De_Texto(const QString& Texto, MotorBd* Motor) {
    const QString t = Texto.trimmed().toLower();
    if (t == QLatin1String("sqlite")) {
        *Motor = MotorBd::SQLite;
        return true;
    }
    if (t == QLatin1String("postgresql")) {
        *Motor = MotorBd::PostgreSQL;
        return true;
    }
    return false;
}

QString Tipo_Sql_Campo(const CampoBd& Campo, MotorBd Motor) {
    const bool pg = Motor == MotorBd::PostgreSQL;
    switch (Campo.Tipo) {
        case TipoCampoBd::Autoincremento:
            // SQLite: AUTOINCREMENT so that a deleted last key is never handed out again.
            return pg ? QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY")
                      : QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
        case TipoCampoBd::Entero: return QStringLiteral("INTEGER");
        case TipoCampoBd::Texto: return QStringLiteral("VARCHAR(%1)").arg(Campo.Tamano);
        case TipoCampoBd::Memo: return QStringLiteral("TEXT");
        case TipoCampoBd::Blob: return pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
        case TipoCampoBd::Logico: return QStringLiteral("BOOLEAN");
        case TipoCampoBd::Fecha: return QStringLiteral("DATE");
        case TipoCampoBd::Hora: return QStringLiteral("TIME");
        case TipoCampoBd::FechaHora: return QStringLiteral("TIMESTAMP");
        case TipoCampoBd::Real: return QStringLiteral("DOUBLE PRECISION");
        case TipoCampoBd::Moneda: return QStringLiteral("NUMERIC(19,4)");
    }
    return QString();
}

QString Nombre_Indice_Sql(const TablaBd& Tabla, const IndiceBd& Indice) {
    return Tabla.Nombre + QLatin1Char('_') + Indice.Nombre;
}

QStringList Sentencias_Crear_Tabla(const TablaBd& Tabla, MotorBd Motor) {
    const bool pg = Motor == MotorBd::PostgreSQL;
    QStringList columnas;
    for (const CampoBd& c : Tabla.Campos) {
        QString col = c.Nombre + QLatin1Char(' ') + Tipo_Sql_Campo(c, Motor);
        const bool Es_Clave = c.Nombre == Tabla.Clave;
        // SQLite's AUTOINCREMENT type text already holds the key.
        if (Es_Clave && !(c.Tipo == TipoCampoBd::Autoincremento && !pg)) col += QLatin1String(" PRIMARY KEY");
        if (c.Requerido && !Es_Clave) col += QLatin1String(" NOT NULL");
        if (!c.Defecto.isEmpty()) col += QLatin1String(" DEFAULT ") + c.Defecto;
        columnas << col;
    }
    QStringList r;
    r << QStringLiteral("CREATE TABLE %1 (\n  %2\n)").arg(Tabla.Nombre, columnas.join(QLatin1String(",\n  ")));

    for (const IndiceBd& i : Tabla.Indices) {
        if (i.Campos == QStringList{Tabla.Clave}) continue;
        if (i.Solo_Servidor && !pg) continue;
        QStringList partes;
        for (const QString& n : i.Campos) {
            const CampoBd* c = Tabla.Campo(n);
            const bool Texto = c && (c->Tipo == TipoCampoBd::Texto || c->Tipo == TipoCampoBd::Memo);
            // PostgreSQL's indexes hold the key expression the dialect adapter sorts by, with
            // NULLs first as it sorts them ascending (a descending order reads them backwards).
            if (i.Sin_Mayusculas && Texto)
                partes << (pg ? QString(Dialecto::Clave_Sin_Caso_Postgres(n) + QLatin1String(" NULLS FIRST"))
                              : QString(n + QLatin1String(" COLLATE ") + QLatin1String(NOMBRE_COLACION_BD)));
            else
                partes << (pg ? QString(n + QLatin1String(" NULLS FIRST")) : n);
        }
        QString sql = QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)")
                          .arg(i.Unico ? QStringLiteral("UNIQUE ") : QString(), Nombre_Indice_Sql(Tabla, i), Tabla.Nombre,
                               partes.join(QLatin1String(", ")));
        // The condition as the dialect gives a list's filter to the engine: the planner uses a
        // partial index only for a query whose condition holds the index's own.
        if (!i.Condicion.isEmpty())
            sql += QStringLiteral(" WHERE ") +
                   Dialecto::Traducir(QLatin1Char('(') + i.Condicion + QLatin1Char(')'), pg ? tMotor::Postgres : tMotor::Sqlite).Sql;
        r << sql;
    }
    return r;
}

QStringList Sentencias_Crear_Bd(MotorBd Motor) {
    QStringList r;
    for (const TablaBd& t : Tablas_Bd()) r += Sentencias_Crear_Tabla(t, Motor);
    for (const TablaBd& t : Tablas_Bd())
        r << QStringLiteral("INSERT INTO %1 (sTabla, Version) VALUES (%2, %3)")
                 .arg(QLatin1String(TABLA_VERSIONES_BD), Valor_Sql(t.Nombre))
                 .arg(t.Version);
    // The server records the version of the index set just made (PRAGMA user_version on SQLite
    // is set by whoever makes the file), and serves the name filters from trigram indexes; a
    // SQLite file gets its name links when it is first opened (Poner_Al_Dia_Enlaces_Nombres).
    if (Motor == MotorBd::PostgreSQL) r << Sentencia_Version_Indices_Postgres() << Sentencia_Trigramas_Postgres();
    return r;
}

QString Ddl_Bd(MotorBd Motor) {
    QString r;
    for (const QString& s : Sentencias_Crear_Bd(Motor)) r += s + QLatin1String(";\n");
    return r;
}
