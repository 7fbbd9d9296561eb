// The software module window.
#include "catalogues/software/Programas.h"

#include "shell/Configuracion.h"

tDefinicionModulo TFormProgramas::Definicion_Programas() {
    tDefinicionModulo d;
    d.Clase = QStringLiteral("TFormProgramas");
    d.Funcion = 5;
    d.Contexto_Ayuda = 36010;
    d.Accion_Modulo = QStringLiteral("AccProgramas");
    d.Menu = QStringLiteral("Programas");
    d.Ver = QStringLiteral("&Ver programas");
    d.Ver_Hint = QStringLiteral("Ver información de programas");
    d.Editar = QStringLiteral("&Editar programa");
    d.Editar_Hint = QStringLiteral("Editar el programa actual");
    d.Crear = QStringLiteral("&Añadir programa");
    d.Crear_Hint = QStringLiteral("Añadir un nuevo programa");
    d.Copiar = QStringLiteral("Copiar programa");
    d.Copiar_Hint = QStringLiteral("Añadir un nuevo programa con los datos del registro actual");
    d.Eliminar = QStringLiteral("E&liminar programa");
    d.Eliminar_Hint = QStringLiteral("Eliminar el programa actual");
    d.Informes_Hint = QStringLiteral("Presentar informes de programas");
    // Joined in this order: program type, group, manufacturer; the settings block keeps the
    // first bar's two lookups at 5 and 13 and the second bar's at 9.
    d.Filtros = {
        {QStringLiteral("TipoPrograma"), QStringLiteral("pTipoPrograma"), 34, QStringLiteral("Tipo programa "),
         QStringLiteral("Filtrar registros por tipo de programa"),
         QStringLiteral("Suprimir el filtro de tipo de programa"), 1, 5},
        {QStringLiteral("Grupo"), QStringLiteral("pGrupo"), 23, QStringLiteral("Grupo "),
         QStringLiteral("Filtrar registros por grupo"), QStringLiteral("Suprimir el filtro de grupo"), 1, 13},
        {QStringLiteral("Fabricante"), QStringLiteral("pFabricante"), 35, QStringLiteral("Fabricante "),
         QStringLiteral("Filtrar registros por fabricante"), QStringLiteral("Suprimir el filtro de fabricante"), 2, 9},
    };
    d.Campo_Anio = QStringLiteral("Anio");
    d.Etiqueta_Titulo = QStringLiteral("Nombre ");
    // Software has no states of its own: the six common ones only.
    d.Bloque = reinterpret_cast<unsigned char*>(&Opciones.VentanaProgramas);
    d.Columnas = QStringList{
        "Imagen", "sNombre", "sVersion", "Anio", "sNumSerie", "pPropiedad", "sCodigo", "sTipoPrograma", "sFabricante",
        "sPlataforma", "sTipoLicencia", "sGrupo", "sTipoSoporte", "NumDiscos", "FechaCompra", "PrecioCompra",
        "sCentroCompra", "sPropietario", "sIdioma", "ValoracionNum", "sValoracion", "sUbicacionNombre",
        "sUbicacionCodigo", "sUbicacionCompleta", "sUbicacionDetallada", "sSoporte", "sPath", "sFichero",
        "sTipoFichero", "sExtension", "fPrestado", "sPrestadoA", "FechaPrestamo", "FechaLimiteDevolucion",
        "VecesPrestado", "mClaveRegistro", "mDescripcion", "mNotas", "FechaModif", "FechaCreacion"};
    d.Columnas_Visibles = QStringList{"Imagen",       "sNombre",     "sVersion",    "Anio",
                                      "sTipoPrograma", "sFabricante", "sPlataforma", "sTipoSoporte",
                                      "FechaCompra",  "PrecioCompra", "ValoracionNum", "fPrestado"};
    d.Ocultas_Tarjetas = QStringList{"sUbicacionNombre", "sUbicacionCodigo"};
    d.Columnas_Centradas = QStringList{"NumDiscos", "ValoracionNum", "VecesPrestado"};
    d.Categorias = {
        {QStringLiteral("Program"),
         {"sNombre", "sVersion", "Anio", "sNumSerie", "sCodigo", "pPropiedad", "sTipoPrograma", "sFabricante",
          "sPlataforma", "sTipoLicencia", "sGrupo"}},
        {QStringLiteral("Additional"),
         {"sTipoSoporte", "NumDiscos", "ValoracionNum", "sValoracion", "sIdioma", "mClaveRegistro"}},
        {QStringLiteral("Purchase"), {"FechaCompra", "PrecioCompra", "sCentroCompra", "sPropietario"}},
        {QStringLiteral("Location"),
         {"sUbicacionNombre", "sUbicacionCodigo", "sUbicacionCompleta", "sUbicacionDetallada", "sPath", "sFichero",
          "sSoporte", "sExtension", "sTipoFichero"}},
        {QStringLiteral("Loan"), {"fPrestado", "sPrestadoA", "FechaPrestamo", "FechaLimiteDevolucion", "VecesPrestado"}},
        {QStringLiteral("Miscelaneous"), {"mDescripcion", "mNotas", "FechaModif", "FechaCreacion"}},
        {QStringLiteral("Image"), {"Imagen"}},
    };
    d.Campos_Info = {
        {QStringLiteral("Nombre"), "sNombre"},
        {QStringLiteral("Versión"), "sVersion"},
        {QStringLiteral("Código"), "sCodigo"},
        {QStringLiteral("Núm. serie"), "sNumSerie"},
        {QStringLiteral("Tipo programa"), "sTipoPrograma"},
        {QStringLiteral("Fabricante"), "sFabricante"},
        {QStringLiteral("Plataforma"), "sPlataforma"},
        {QStringLiteral("Tipo licencia"), "sTipoLicencia"},
        {QStringLiteral("Tipo soporte"), "sTipoSoporte"},
        {QStringLiteral("Núm. discos"), "NumDiscos"},
        {QStringLiteral("Idioma"), "sIdioma"},
        {QStringLiteral("Ubicación"), "sUbicacionCompleta"},
        {QStringLiteral("Soporte"), "sSoporte"},
    };
    return d;
}

TFormProgramas::TFormProgramas(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormModuloLista(Propietario, [Funcion] {
          tDefinicionModulo d = Definicion_Programas();
          d.Funcion = Funcion;
          return d;
      }(), Imagen, Modal) {
    Preparar_Modulo();
}

void Registrar_Ventana_Programas() {
    tFormMdi::Registrar(5, [](QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal) -> tFormMdi* {
        return new TFormProgramas(Propietario, Funcion, Imagen, Modal);
    });
}
