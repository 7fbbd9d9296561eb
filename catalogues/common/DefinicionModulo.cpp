// The item catalogues' shared definition parts.
#include "catalogues/common/DefinicionModulo.h"

// Builds the parts of a module window's definition that item catalogues have in common: the
// Spanish command texts, lookup filters, column order, categories and summary rows. The functions
// keep no state and work only on what they are given. Order matters for Completar_Definicion_Items
// alone: it appends to the definition's lists, so it comes after the item's own entries and once
// per definition, or its rows would appear twice.
void Textos_Acciones_Modulo(tDefinicionModulo& d, const QString& Singular, const QString& Plural, bool Femenino) {
    // Article and adjective follow the gender together: "libro" gives "Editar el libro actual" and
    // "Añadir un nuevo libro", "revista" with Femenino gives "Editar la revista actual" and
    // "Añadir una nueva revista".
    const QString el = Femenino ? QStringLiteral("la") : QStringLiteral("el");
    const QString un_nuevo = Femenino ? QStringLiteral("una nueva") : QStringLiteral("un nuevo");
    d.Ver = QStringLiteral("&Ver ") + Plural;
    d.Ver_Hint = QStringLiteral("Ver información de ") + Plural;
    d.Editar = QStringLiteral("&Editar ") + Singular;
    d.Editar_Hint = QStringLiteral("Editar %1 %2 actual").arg(el, Singular);
    d.Crear = QStringLiteral("&Añadir ") + Singular;
    d.Crear_Hint = QStringLiteral("Añadir %1 %2").arg(un_nuevo, Singular);
    d.Copiar = QStringLiteral("Copiar ") + Singular;
    d.Copiar_Hint = QStringLiteral("Añadir %1 %2 con los datos del registro actual").arg(un_nuevo, Singular);
    d.Eliminar = QStringLiteral("E&liminar ") + Singular;
    d.Eliminar_Hint = QStringLiteral("Eliminar %1 %2 actual").arg(el, Singular);
    d.Informes_Hint = QStringLiteral("Presentar informes de ") + Plural;
}

tFiltroLookupModulo Filtro_Lookup_Modulo(const QString& Tabla, quint8 Funcion_Lista, const QString& Etiqueta,
                                         const QString& Nombre_Filtro, int Barra, int Offset_Bloque) {
    tFiltroLookupModulo f;
    f.Nombre = Tabla;
    // Tabla is both the filter's name and the stem of its key field, so a table whose key field is
    // named otherwise needs Campo set afterwards.
    f.Campo = QStringLiteral("p") + Tabla;
    f.Funcion_Lista = Funcion_Lista;
    f.Etiqueta = Etiqueta;
    f.Hint = QStringLiteral("Filtrar registros por ") + Nombre_Filtro;
    f.Hint_Suprimir = QStringLiteral("Suprimir el filtro de ") + Nombre_Filtro;
    f.Barra = Barra;
    f.Offset_Bloque = Offset_Bloque;
    return f;
}

// The lists are joined as they are, with no check for duplicates: a shared column repeated in
// Propias would be listed twice.
QStringList Columnas_Modulo_Items(const QStringList& Propias, const QStringList& Propias_Final) {
    return Propias +
           QStringList{"sUbicacionNombre", "sUbicacionCodigo", "sUbicacionCompleta", "sUbicacionDetallada",
                       "sSoporte",         "sPath",            "sFichero",           "sTipoFichero",
                       "sExtension",       "fPrestado",        "sPrestadoA",         "FechaPrestamo",
                       "FechaLimiteDevolucion", "VecesPrestado"} +
           Propias_Final + QStringList{"mDescripcion", "mNotas", "FechaModif", "FechaCreacion"};
}

void Completar_Definicion_Items(tDefinicionModulo& d) {
    // Assigned, not appended: hidden card fields set earlier are replaced, while categories and
    // summary fields are added at the end.
    d.Ocultas_Tarjetas = QStringList{"sUbicacionNombre", "sUbicacionCodigo"};
    d.Categorias.push_back({QStringLiteral("Location"),
                            {"sUbicacionNombre", "sUbicacionCodigo", "sUbicacionCompleta", "sUbicacionDetallada",
                             "sPath", "sFichero", "sSoporte", "sExtension", "sTipoFichero"}});
    d.Categorias.push_back(
        {QStringLiteral("Loan"), {"fPrestado", "sPrestadoA", "FechaPrestamo", "FechaLimiteDevolucion", "VecesPrestado"}});
    d.Categorias.push_back({QStringLiteral("Miscellaneous"), {"mDescripcion", "mNotas", "FechaModif", "FechaCreacion"}});
    d.Categorias.push_back({QStringLiteral("Image"), {"Imagen"}});
    d.Campos_Info.emplace_back(QStringLiteral("Ubicación"), QStringLiteral("sUbicacionCompleta"));
    d.Campos_Info.emplace_back(QStringLiteral("Soporte"), QStringLiteral("sSoporte"));
}
