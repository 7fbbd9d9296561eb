// The software module window.
#include "catalogues/software/Programas.h"

#include "catalogues/common/DefinicionModulo.h"
#include "base/Configuracion.h"

// Builds the definition afresh on each call and returns it by value. It is static because the
// constructor needs it before any window object exists. Field names are plain strings the compiler
// cannot check, so a renamed field has to be changed in each list below.
tDefinicionModulo TFormProgramas::Definicion_Programas() {
    tDefinicionModulo d;
    d.Clase = QStringLiteral("TFormProgramas");
    d.Funcion = 5;
    d.Contexto_Ayuda = 36010;
    d.Accion_Modulo = QStringLiteral("AccProgramas");
    d.Menu = QStringLiteral("&Programas");
    Textos_Acciones_Modulo(d, QStringLiteral("programa"), QStringLiteral("programas"));
    // Joined in this order: program type, group, manufacturer; the settings block keeps the
    // first bar's two lookups at 5 and 13 and the second bar's at 9.
    d.Filtros = {
        Filtro_Lookup_Modulo(QStringLiteral("TipoPrograma"), 34, QStringLiteral("Tipo programa "),
                             QStringLiteral("tipo de programa"), 1, 5),
        Filtro_Lookup_Modulo(QStringLiteral("Grupo"), 23, QStringLiteral("Grupo "), QStringLiteral("grupo"), 1, 13),
        Filtro_Lookup_Modulo(QStringLiteral("Fabricante"), 35, QStringLiteral("Fabricante "),
                             QStringLiteral("fabricante"), 2, 9),
    };
    d.Campo_Anio = QStringLiteral("Anio");
    d.Etiqueta_Titulo = QStringLiteral("Nombre ");
    // Software has no states of its own: the six common ones only.
    d.Bloque = reinterpret_cast<unsigned char*>(&Opciones.VentanaProgramas);
    // The registration key goes in the second list, apart from the 21 ordinary columns.
    d.Columnas = Columnas_Modulo_Items(
        QStringList{"Imagen", "sNombre", "sVersion", "Anio", "sNumSerie", "pPropiedad", "sCodigo", "sTipoPrograma",
                    "sFabricante", "sPlataforma", "sTipoLicencia", "sGrupo", "sTipoSoporte", "NumDiscos",
                    "FechaCompra", "PrecioCompra", "sCentroCompra", "sPropietario", "sIdioma", "ValoracionNum",
                    "sValoracion"},
        QStringList{"mClaveRegistro"});
    // fPrestado here, like VecesPrestado in the centred list, is named in neither list passed to
    // Columnas_Modulo_Items above.
    d.Columnas_Visibles = QStringList{"Imagen",       "sNombre",     "sVersion",    "Anio",
                                      "sTipoPrograma", "sFabricante", "sPlataforma", "sTipoSoporte",
                                      "FechaCompra",  "PrecioCompra", "ValoracionNum", "fPrestado"};
    d.Columnas_Centradas = QStringList{"NumDiscos", "ValoracionNum", "VecesPrestado"};
    // Each column listed above except Imagen belongs to exactly one category: 11 + 6 + 4 = 21, the
    // 20 remaining ordinary columns plus mClaveRegistro. A new column needs a place here to keep
    // that true.
    d.Categorias = {
        {QStringLiteral("Program"),
         {"sNombre", "sVersion", "Anio", "sNumSerie", "sCodigo", "pPropiedad", "sTipoPrograma", "sFabricante",
          "sPlataforma", "sTipoLicencia", "sGrupo"}},
        {QStringLiteral("Additional"),
         {"sTipoSoporte", "NumDiscos", "ValoracionNum", "sValoracion", "sIdioma", "mClaveRegistro"}},
        {QStringLiteral("Purchase"), {"FechaCompra", "PrecioCompra", "sCentroCompra", "sPropietario"}},
    };
    // Pairs of label and field; mClaveRegistro is in neither this list nor the initially visible
    // columns.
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
    };
    // Changes d in place, after the software's own values are set; an assignment moved below it
    // would overwrite its result.
    Completar_Definicion_Items(d);
    return d;
}

// Definicion_Programas is passed as a function, not called here, together with the caller's
// Funcion.
TFormProgramas::TFormProgramas(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal)
    : TFormModuloLista(Propietario, Definicion_Con_Funcion(Definicion_Programas, Funcion), Imagen, Modal) {
    // Runs once the base is built, so virtual calls made from it reach this class's overrides.
    Preparar_Modulo();
}

// The 5 repeats d.Funcion in the definition; the two must change together.
void Registrar_Ventana_Programas() { Registrar_Ventana_Modulo<TFormProgramas>(5); }
