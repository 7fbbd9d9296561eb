// What the item catalogues' list windows share in their definitions: the record commands worded
// after the item, the lookup filters worded after what they filter on, and the location, loan
// and bookkeeping columns, rows and summary fields every item carries after its own.
#pragma once

#include "catalogues/common/ModuloLista.h"

// The record commands' captions and hints for an item named with a masculine noun ("libro",
// "libros") or, with Femenino, a feminine one ("revista": "la revista actual"), as the design
// words them.
void Textos_Acciones_Modulo(tDefinicionModulo& d, const QString& Singular, const QString& Plural,
                            bool Femenino = false);

// A lookup filter on the key field "p" + Tabla; Nombre_Filtro words its two hints ("autor":
// "Filtrar registros por autor", "Suprimir el filtro de autor").
tFiltroLookupModulo Filtro_Lookup_Modulo(const QString& Tabla, quint8 Funcion_Lista, const QString& Etiqueta,
                                         const QString& Nombre_Filtro, int Barra, int Offset_Bloque);

// The table view's columns: the item's own, then location, medium, file and loan, then Propias_Final
// (the item's own memos), then descriptions, notes and the two dates.
QStringList Columnas_Modulo_Items(const QStringList& Propias, const QStringList& Propias_Final = {});

// Completes a definition whose own columns, categories and summary fields are set: the card
// view hides the location's name and code, the information grid ends with the location, loan,
// miscellaneous and image rows, the summary with the location and the medium.
void Completar_Definicion_Items(tDefinicionModulo& d);

// The window's definition with the function the main window opened it for.
template <typename Definir>
tDefinicionModulo Definicion_Con_Funcion(Definir Definicion, quint8 Funcion) {
    tDefinicionModulo d = Definicion();
    d.Funcion = Funcion;
    return d;
}

// The main window opens a module window of class T for function Funcion.
template <typename T>
void Registrar_Ventana_Modulo(quint8 Funcion) {
    tFormMdi::Registrar(Funcion, [](QWidget* Propietario, quint8 F, int Imagen, bool Modal) -> tFormMdi* {
        return new T(Propietario, F, Imagen, Modal);
    });
}
