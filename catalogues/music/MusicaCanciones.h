// The songs window: every song of every album (function 48) in a grid with a table and a card
// view, narrowed by two people rows (an activity and a music contact whose name the song's field
// holds), the style, the year, whether the song belongs to an album and the title; the record
// commands run the shared song editor. Opened modally by the main window's "Canciones"; when it
// closes the music window reads its people lists and its albums again on the album it stood on,
// since song counts and music contacts may have changed. Its filters are kept in the window's
// settings block.
#pragma once

#include "catalogues/common/VigilanteListas.h"
#include "catalogues/music/EditarCancion.h"
#include "shell/FormMdi.h"

#include <QElapsedTimer>

#include <memory>
#include <vector>

class QAction;
class QComboBox;
class QLineEdit;
class QTimer;
class QToolBar;
class QToolButton;
class TImgComboBox;
class tComboFiltroLookup;
class tGanchoGrid;
class tTabla;

// What the filter bar holds, for its condition.
struct tFiltrosCanciones {
    int Actividad1 = -1, Actividad2 = -1;  // 0 all, 1 artist, 2 composer, 3 conductor
    QString Nombre1, Nombre2;              // the contact each row shows (empty: none)
    QString Estilo;                        // the style's name (empty: none)
    QString Anio;                          // the year entry's text (empty: none)
    int Estado = -1;                       // 0 belongs to an album, 1 does not, -1 none
    QString Titulo;
    bool Enlaces_Nombres = false;          // the database keeps the name links (EnlacesNombres)
};

class TFormMusicaCanciones : public tFormMdi {
    Q_OBJECT
   public:
    explicit TFormMusicaCanciones(QWidget* Propietario, quint8 Funcion = 48, int Imagen = 0, bool Modal = true);
    ~TFormMusicaCanciones() override;

    // The condition of the filters: each part in parentheses, joined by " and ", in the order
    // people (first row, second row), style, year, state, title. Names and the title are matched
    // as contained text through the one quoting routine of the music filters.
    static QString Condicion_Canciones(const tFiltrosCanciones& F);
    tFiltrosCanciones Filtros() const;
    void Aplicar_Filtros();
    // A row's activity chosen (1 or 2): its contacts narrowed to the activity, and the songs
    // filtered again when a contact is shown (or that row's filter removed when none is).
    void Filtrar_Lista_Actividad(int Fila);
    // Every filter removed, asking once, with one rebuild.
    void Suprimir_Filtros();
    void Habilitar_Acciones(int Num_Registros) override;

    bool Filtrar_Al_Cambiar = true;
    QToolBar *tbPpal = nullptr, *ToolBarFiltros1 = nullptr, *ToolBarFiltros2 = nullptr;
    QComboBox *cbActividad1 = nullptr, *cbActividad2 = nullptr, *cbFiltroAnio = nullptr;
    tComboFiltroLookup *luActividad1 = nullptr, *luActividad2 = nullptr, *luEstilo = nullptr;
    TImgComboBox* cbEstado = nullptr;
    QLineEdit* edFiltroTitulo = nullptr;
    // The title filter applied half a second after the last key typed.
    QTimer* TimerFiltro = nullptr;
    QToolButton *BtnSupFiltroActividad1 = nullptr, *BtnSupFiltroActividad2 = nullptr, *BtnSupFiltroEstilo = nullptr,
                *BtnSupFiltroAnio = nullptr, *BtnSupFiltroEstado = nullptr, *BtnSupFiltroTitulo = nullptr;
    QAction *AccVer = nullptr, *AccEditar = nullptr, *AccCrear = nullptr, *AccCopiar = nullptr, *AccEliminar = nullptr,
            *AccInformes = nullptr, *AccAbrirDoc = nullptr, *AccSupFiltrosCategorias = nullptr,
            *AccVerBarraFiltros = nullptr, *AccCerrarFuncion = nullptr;
    // The contacts each people row lists.
    tTabla *TblActividad1 = nullptr, *TblActividad2 = nullptr;

   protected:
    void Operacion_Registro(int Operacion) override;
    void Mensaje_Borrar_Disponibles() override;
    void FormShow() override;
    void FormClose() override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;

   private:
    QToolBar* Crear_Barra_Filtros(int Fila);
    void Quitar_Filtro(QToolButton* Boton);
    void Ejecutar(int Modo, bool Copiar);
    // True when the keys Enter and Delete are not the grid's (the focus elsewhere, a drop-down open).
    bool Foco_Fuera_Grid() const;
    void Actualizar_Accion_Fichero();
    void Refrescar_Musica();
    std::vector<std::unique_ptr<tTabla>> m_tablas;
    std::unique_ptr<tUsoEditorCancion> m_editor;
    // The shared query's AfterScroll is this window's own (set at show, taken at close).
    bool m_al_desplazar = false;
    std::unique_ptr<tGanchoGrid> m_gancho_grid;
    // The filter whose key is being handled: a name typed into a filter chooses its entry and
    // applies it at each key, while the focus stays there for the keys still to come.
    QObject* m_filtro_tecleado = nullptr;
    // When Enter was last pressed in a filter or its drop-down: the Enter that settles a filter
    // (its entry chosen, the list then focused on its rows) must not go on to edit the song the
    // list then shows.
    QElapsedTimer m_intro_filtro;
    // The filter combos and their drop-down lists, heard once there.
    tVigilanteListas m_listas_filtro{this};
};

// The main window's "Canciones" opens this window.
void Registrar_Musica_Canciones();
