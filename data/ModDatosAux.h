// The auxiliary data module: the kinds of record that share one table and are told apart by
// their function number in pFuncion. BdGrupos holds the groups of the five catalogues and the
// short lists of the movies and music catalogues; BdAgenda the publishers, authors, contacts,
// shops and manufacturers. Each kind is a view of its shared table narrowed to its number, with
// the fields and handlers of one of the two templates. The main data module makes this module
// right after its database and completes the views (Completar_Vistas) before anything opens them.
#pragma once

#include "platform/db/Dataset.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class tBaseDatos;
class tTabla;
class tFuenteDatos;

class TFormModDatosAux : public QObject {
    Q_OBJECT
   public:
    explicit TFormModDatosAux(tBaseDatos& Bd, QObject* Padre = nullptr);
    ~TFormModDatosAux() override;

    // The templates: never opened by the windows, they only define the fields.
    tTabla *TblGrupos, *TblAgenda;
    // The views on BdGrupos.
    tTabla *TblGruposLibros, *TblGruposRevistas, *TblGruposPeliculas, *TblGruposMusica, *TblGruposProgramas,
        *TblFormatosVideo, *TblFormatosAudio, *TblGenerosPeliculas, *TblTiposPeliculas, *TblColorPeliculas,
        *TblClasificacionPeliculas, *TblTiposMusica, *TblEstilosMusica;
    // The views on BdAgenda.
    tTabla *TblEditoriales, *TblAutores, *TblContactos, *TblCentrosCompra, *TblFabricantes;

    struct tVista {
        tTabla* Tabla;
        quint8 Funcion;
        tTabla* Plantilla;
    };
    const std::vector<tVista>& Vistas() const { return m_vistas; }
    // The function number of a view, 0 for anything else (the templates included).
    quint8 Funcion_De_Vista(const tDataset* D) const;

    // By component name (exact), null when none.
    tDataset* Dataset(const QString& Nombre) const;
    tFuenteDatos* Fuente_Datos(const QString& Nombre) const;
    const std::vector<tDataset*>& Datasets() const { return m_lista; }

    // Gives every view a clone of its template's fields and handlers and narrows it to its
    // function: it shows only the rows of its number, and every row posted through it carries
    // that number, whatever the caller put in pFuncion.
    void Completar_Vistas();

    // The templates' handlers; they hand the work to the main data module's routines of the same
    // name, through these links (unset links do nothing).
    void BeforePost_Comun(tDataset& D);
    void Rutina_EditError(tDataset& D, const tExcepcionBd& E, tAccionError& Accion);
    void Rutina_DeleteError(tDataset& D, const tExcepcionBd& E, tAccionError& Accion);
    tDataset::tEvento Enlace_BeforePost_Comun;
    tDataset::tEventoError Enlace_Rutina_EditError, Enlace_Rutina_DeleteError;

   private:
    tTabla* Tabla(const char* Nombre, const QString& Tabla_Bd);
    tTabla* Vista(const char* Nombre, quint8 Funcion, tTabla* Plantilla);

    std::vector<std::unique_ptr<tDataset>> m_datasets;
    std::vector<tDataset*> m_lista;
    std::vector<tVista> m_vistas;
    std::vector<tFuenteDatos*> m_fuentes;
};

// The one instance, made by the main data module and living as long as it.
extern TFormModDatosAux* FormModDatosAux;
