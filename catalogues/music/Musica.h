// The music module window (function 4): the module windows' frame with the albums' filters (two
// people filters, each on an activity or on all four, the style, the year, the listening and
// common states and the title), their columns, cards, information pages (the songs of the
// album among them) and settings block; its record commands run the album editor. Deleting the
// listed albums asks about the songs of the albums actually deleted.
#pragma once

#include "catalogues/common/ModuloLista.h"

#include <memory>

class QComboBox;
class tFuenteDatos;
class TFormMusicaCancionesAlbum;
class tTabla;

class TFormMusica : public TFormModuloLista {
    Q_OBJECT
   public:
    TFormMusica(QWidget* Propietario, quint8 Funcion, int Imagen, bool Modal);
    ~TFormMusica() override;
    // The music window's columns, pages, states and settings block.
    static tDefinicionModulo Definicion_Musica();

    // The activity combos' items: "All activities", then the four activities.
    static QStringList Actividades();

    // The settings block's own fields (offsets 5 to 21 of the music block).
    struct tAjustesPersonas {
        qint32 Actividad1 = -1, Persona1 = -1, Actividad2 = -1, Persona2 = -1, Estilo = -1;
    };
    static tAjustesPersonas Leer_Ajustes_Personas();
    static void Escribir_Ajustes_Personas(const tAjustesPersonas& A);

    // The activity of a people slot chosen (0 "All activities" ... 4 "Record label"): its list
    // shows the contacts with that activity; the slot's filter is applied again when its name
    // is still listed, removed otherwise.
    void Elegir_Actividad(int Slot, int Indice);
    // A person of a slot chosen by key (< 0: none).
    void Elegir_Persona(int Slot, qint64 Clave);
    // The style filter by key (< 0: none).
    void Elegir_Estilo(qint64 Clave);
    // The songs page follows the current album.
    void Filtrar_Canciones_Album();
    void Mensaje_Borrar_Disponibles() override;

    QComboBox *cbActividad1 = nullptr, *cbActividad2 = nullptr;
    tComboFiltroLookup *luActividad1 = nullptr, *luActividad2 = nullptr, *luEstilo = nullptr;
    QToolButton *BtnSupFiltroActividad1 = nullptr, *BtnSupFiltroActividad2 = nullptr, *BtnSupFiltroEstilo = nullptr;
    QToolButton* BtnCanciones = nullptr;
    QAction *OpcCanciones = nullptr, *OpcGridCanciones = nullptr;
    tTabla *TblActividad1 = nullptr, *TblActividad2 = nullptr;
    tFuenteDatos *DsActividad1 = nullptr, *DsActividad2 = nullptr;
    QWidget* tsCanciones = nullptr;
    // The songs page's list, made when the page first shows an album's songs (null before).
    TFormMusicaCancionesAlbum* FormMusicaCancionesAlbumInfo = nullptr;

   protected:
    QStringList Condiciones_Propias() const override;
    std::vector<QToolButton*> Botones_Filtro_Propios() const override;
    void Restaurar_Filtros_Propios(bool Recordar) override;
    void Guardar_Filtros_Propios() override;
    void Al_Desplazar_Propio() override;
    bool eventFilter(QObject* Objeto, QEvent* Evento) override;
    void Operacion_Registro(int Operacion) override;

   private:
    void Crear_Filtros_Personas();
    void Crear_Comandos_Canciones();
    void Persona_Cambiada(int Slot);
    void Quitar_Filtro_Propio(QToolButton* Boton);
    QComboBox* Combo_Actividad(int Slot) const { return Slot == 1 ? cbActividad1 : cbActividad2; }
    tComboFiltroLookup* Combo_Persona(int Slot) const { return Slot == 1 ? luActividad1 : luActividad2; }
    tTabla* Tabla_Persona(int Slot) const { return Slot == 1 ? TblActividad1 : TblActividad2; }
    QToolButton* Boton_Persona(int Slot) const { return Slot == 1 ? BtnSupFiltroActividad1 : BtnSupFiltroActividad2; }
    std::unique_ptr<tTabla> m_tabla1, m_tabla2;
};

// The main window opens TFormMusica for the music module; the album editor serves the window.
void Registrar_Musica();
